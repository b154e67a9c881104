#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>

#include "platform/FieldVisitor.h"

namespace nw {

/// A configuration asset: designer data shared read-only by the components that reference it.
class Asset {
public:
    Asset() = default;
    Asset(const Asset&) = delete;
    Asset& operator=(const Asset&) = delete;
    virtual ~Asset() = default;

    virtual std::string_view TypeName() const = 0;
    virtual void VisitFields(FieldVisitor& /*visitor*/) {}
    /// Runs once after the asset's fields were read.
    virtual void OnLoaded() {}

    /// The asset's name: its file name under assets/config without ".json".
    std::string name;
};

/// Declares an asset's type name (used in asset files and diagnostics).
#define NW_ASSET(TypeName_)                                   \
public:                                                       \
    static constexpr std::string_view kTypeName = #TypeName_; \
    std::string_view TypeName() const override {              \
        return kTypeName;                                     \
    }                                                         \
                                                              \
private:

/// A reference field that a loader points at a configuration asset.
class AssetReference : public ReferenceField {
public:
    /// Points the field at `asset`; false when the asset is of another type.
    virtual bool Assign(const std::shared_ptr<Asset>& asset, std::string& error) = 0;
    /// The asset the field points at; null when it is empty.
    virtual const Asset* Target() const = 0;
};

namespace detail {
template <class T>
class AssetPointerReference final : public AssetReference {
public:
    explicit AssetPointerReference(std::shared_ptr<T>& field) : field_(field) {}
    bool IsEmpty() const override { return !field_; }
    void Clear() override { field_.reset(); }
    bool Assign(const std::shared_ptr<Asset>& asset, std::string& error) override {
        auto typed = std::dynamic_pointer_cast<T>(asset);
        if (!typed) {
            error = "asset '" + asset->name + "' is a " + std::string(asset->TypeName()) + ", not a " +
                    std::string(T::kTypeName);
            return false;
        }
        field_ = std::move(typed);
        return true;
    }
    const Asset* Target() const override { return field_.get(); }

private:
    std::shared_ptr<T>& field_;
};
}  // namespace detail

template <class T>
requires std::is_base_of_v<Asset, T>
void VisitField(FieldVisitor& visitor, std::string_view name, std::shared_ptr<T>& field, const FieldLimits&) {
    detail::AssetPointerReference<T> reference(field);
    visitor.Reference(name, reference);
}

}  // namespace nw
