#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace nw {

/// Where a value sits inside a record, for messages: "savedAreaData[2].areaStats.upgradesInfo".
class FieldPath {
public:
    /// An empty name adds nothing to the text (array elements are named by their index).
    void PushName(std::string_view name);
    void PushIndex(std::size_t index);
    void Pop();
    /// The path, with `name` appended when it is not empty.
    std::string ToString(std::string_view name = {}) const;

private:
    struct Segment {
        std::string name;
        std::size_t index = 0;
        bool isIndex = false;
    };
    std::vector<Segment> segments_;
};

}  // namespace nw
