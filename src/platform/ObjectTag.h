#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace nw {

/// A scene object's tag. Every write is counted in its engine, so that a look-up by tag (the main
/// camera) can keep its answer until some tag changes.
class ObjectTag {
public:
    explicit ObjectTag(std::uint64_t& writes) : writes_(&writes) {}
    ObjectTag(const ObjectTag&) = delete;
    ObjectTag& operator=(const ObjectTag& other) { return *this = other.value_; }
    ObjectTag& operator=(std::string value) {
        value_ = std::move(value);
        ++*writes_;
        return *this;
    }

    const std::string& Value() const { return value_; }
    operator const std::string&() const { return value_; }
    bool operator==(std::string_view other) const { return value_ == other; }

private:
    std::string value_ = "Untagged";
    std::uint64_t* writes_;
};

}  // namespace nw
