#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/EnumNames.h"
#include "platform/Math.h"

namespace nw {

/// Bounds a reader enforces on a field; writers ignore them. On an array, min/max bound each element
/// and maxLength the number of elements; on a string, maxLength bounds its bytes.
struct FieldLimits {
    double min = -std::numeric_limits<double>::infinity();
    double max = std::numeric_limits<double>::infinity();
    std::size_t maxLength = 100000;
};

/// A field that names another object, component or asset. Only the layer that resolves such names
/// knows more about it.
class ReferenceField {
public:
    virtual ~ReferenceField();
    virtual bool IsEmpty() const = 0;
    virtual void Clear() = 0;
};

/// What a visitor may know of an enum field: its names (values 0..N-1), or without names the range of
/// its underlying type.
struct EnumInfo {
    std::span<const std::string_view> names;
    std::int64_t min = 0;
    std::int64_t max = 0;
};

class FieldVisitor;

/// Lets a visitor walk a std::vector or std::array without knowing the element type.
class ArrayAccess {
public:
    virtual std::size_t Size() const = 0;
    virtual bool IsFixedSize() const = 0;
    /// Replaces the contents by `size` default elements; a fixed-size array stays as it is.
    virtual void Reset(std::size_t size) = 0;
    /// Visits element `index` under an empty name.
    virtual void VisitElement(FieldVisitor& visitor, std::size_t index) = 0;

protected:
    ~ArrayAccess() = default;
};

/// Walks the fields a record lists in its VisitFields. The call operator sorts each field into one of
/// the primitives below, so a record adds a field with one line and a visitor implements only the
/// primitives. Vectors, quaternions and colours arrive as records of float fields.
///
/// Supported fields: bool, int, std::int64_t, float, double, std::string, enums, Vector2/3/4,
/// Quaternion, Color, records (any type with `void VisitFields(FieldVisitor&)`), std::vector and
/// std::array of any of these, and any type T with a free function found by argument-dependent lookup:
///     void VisitField(FieldVisitor&, std::string_view name, T& field, const FieldLimits&);
class FieldVisitor {
public:
    FieldVisitor() = default;
    FieldVisitor(const FieldVisitor&) = delete;
    FieldVisitor& operator=(const FieldVisitor&) = delete;
    virtual ~FieldVisitor();

    template <class T>
    void operator()(std::string_view name, T& field, const FieldLimits& limits = {});

    virtual void Bool(std::string_view name, bool& field) = 0;
    virtual void Int32(std::string_view name, std::int32_t& field, const FieldLimits& limits) = 0;
    virtual void Int64(std::string_view name, std::int64_t& field, const FieldLimits& limits) = 0;
    virtual void Float(std::string_view name, float& field, const FieldLimits& limits) = 0;
    virtual void Double(std::string_view name, double& field, const FieldLimits& limits) = 0;
    virtual void String(std::string_view name, std::string& field, const FieldLimits& limits) = 0;
    /// The value travels as its integer; a reader stores only values `info` allows.
    virtual void Enum(std::string_view name, std::int64_t& value, const EnumInfo& info) = 0;
    /// When this returns true the caller visits the record's fields and then calls EndRecord.
    virtual bool BeginRecord(std::string_view name) = 0;
    virtual void EndRecord() = 0;
    virtual void Array(std::string_view name, ArrayAccess& elements, const FieldLimits& limits) = 0;
    virtual void Reference(std::string_view name, ReferenceField& field) = 0;
};

namespace detail {

template <class T>
struct IsStdVector : std::false_type {};
template <class T, class A>
struct IsStdVector<std::vector<T, A>> : std::true_type {};

template <class T>
struct IsStdArray : std::false_type {};
template <class T, std::size_t N>
struct IsStdArray<std::array<T, N>> : std::true_type {};

template <class T>
concept HasVisitFields = requires(T& record, FieldVisitor& visitor) {
    record.VisitFields(visitor);
};

// Found only by argument-dependent lookup: declare the overload in T's namespace, in a header that is
// included wherever a T field is visited.
template <class T>
concept HasVisitField = requires(FieldVisitor& visitor, std::string_view name, T& field,
                                 const FieldLimits& limits) {
    VisitField(visitor, name, field, limits);
};

template <class T, class A>
class VectorElements final : public ArrayAccess {
public:
    VectorElements(std::vector<T, A>& elements, const FieldLimits& limits)
        : elements_(elements), limits_(limits) {}
    std::size_t Size() const override { return elements_.size(); }
    bool IsFixedSize() const override { return false; }
    void Reset(std::size_t size) override {
        // Cleared first so that every element read starts from its defaults, not from stale values.
        elements_.clear();
        elements_.resize(size);
    }
    void VisitElement(FieldVisitor& visitor, std::size_t index) override {
        if constexpr (std::is_same_v<T, bool>) {
            // std::vector<bool> hands out proxies, not bool&.
            bool value = elements_[index];
            visitor(std::string_view{}, value, limits_);
            elements_[index] = value;
        } else {
            visitor(std::string_view{}, elements_[index], limits_);
        }
    }

private:
    std::vector<T, A>& elements_;
    const FieldLimits& limits_;
};

template <class T, std::size_t N>
class FixedElements final : public ArrayAccess {
public:
    FixedElements(std::array<T, N>& elements, const FieldLimits& limits)
        : elements_(elements), limits_(limits) {}
    std::size_t Size() const override { return N; }
    bool IsFixedSize() const override { return true; }
    void Reset(std::size_t /*size*/) override {}
    void VisitElement(FieldVisitor& visitor, std::size_t index) override {
        visitor(std::string_view{}, elements_[index], limits_);
    }

private:
    std::array<T, N>& elements_;
    const FieldLimits& limits_;
};

inline void VisitFloats(FieldVisitor& visitor, std::string_view name,
                        std::initializer_list<std::pair<std::string_view, float*>> components,
                        const FieldLimits& limits) {
    if (!visitor.BeginRecord(name)) return;
    for (const auto& [key, component] : components) visitor.Float(key, *component, limits);
    visitor.EndRecord();
}

template <class E>
void VisitEnum(FieldVisitor& visitor, std::string_view name, E& field) {
    using Underlying = std::underlying_type_t<E>;
    static_assert(sizeof(Underlying) < sizeof(std::int64_t) || std::is_signed_v<Underlying>,
                  "enum values must fit std::int64_t");
    EnumInfo info;
    if constexpr (NamedEnum<E>) {
        info.names = EnumNames<E>::names;
        info.max = static_cast<std::int64_t>(EnumNames<E>::names.size()) - 1;
    } else {
        info.min = std::numeric_limits<Underlying>::min();
        info.max = std::numeric_limits<Underlying>::max();
    }
    auto value = static_cast<std::int64_t>(field);
    visitor.Enum(name, value, info);
    if (value >= info.min && value <= info.max) field = static_cast<E>(value);
}

template <class T>
void Visit(FieldVisitor& visitor, std::string_view name, T& field, const FieldLimits& limits) {
    if constexpr (HasVisitField<T>) {
        VisitField(visitor, name, field, limits);
    } else if constexpr (std::is_same_v<T, bool>) {
        visitor.Bool(name, field);
    } else if constexpr (std::is_same_v<T, std::int32_t>) {
        visitor.Int32(name, field, limits);
    } else if constexpr (std::is_same_v<T, std::int64_t>) {
        visitor.Int64(name, field, limits);
    } else if constexpr (std::is_same_v<T, float>) {
        visitor.Float(name, field, limits);
    } else if constexpr (std::is_same_v<T, double>) {
        visitor.Double(name, field, limits);
    } else if constexpr (std::is_same_v<T, std::string>) {
        visitor.String(name, field, limits);
    } else if constexpr (std::is_enum_v<T>) {
        VisitEnum(visitor, name, field);
    } else if constexpr (std::is_same_v<T, Vector2>) {
        VisitFloats(visitor, name, {{"x", &field.x}, {"y", &field.y}}, limits);
    } else if constexpr (std::is_same_v<T, Vector3>) {
        VisitFloats(visitor, name, {{"x", &field.x}, {"y", &field.y}, {"z", &field.z}}, limits);
    } else if constexpr (std::is_same_v<T, Vector4>) {
        VisitFloats(visitor, name, {{"x", &field.x}, {"y", &field.y}, {"z", &field.z}, {"w", &field.w}},
                    limits);
    } else if constexpr (std::is_same_v<T, Quaternion>) {
        VisitFloats(visitor, name, {{"x", &field.x}, {"y", &field.y}, {"z", &field.z}, {"w", &field.w}},
                    limits);
    } else if constexpr (std::is_same_v<T, Color>) {
        VisitFloats(visitor, name, {{"r", &field.r}, {"g", &field.g}, {"b", &field.b}, {"a", &field.a}},
                    limits);
    } else if constexpr (HasVisitFields<T>) {
        if (visitor.BeginRecord(name)) {
            field.VisitFields(visitor);
            visitor.EndRecord();
        }
    } else if constexpr (IsStdVector<T>::value) {
        VectorElements elements(field, limits);
        visitor.Array(name, elements, limits);
    } else if constexpr (IsStdArray<T>::value) {
        FixedElements elements(field, limits);
        visitor.Array(name, elements, limits);
    } else {
        static_assert(sizeof(T) == 0, "unsupported field type: give it VisitFields or a VisitField overload");
    }
}

}  // namespace detail

template <class T>
void FieldVisitor::operator()(std::string_view name, T& field, const FieldLimits& limits) {
    detail::Visit(*this, name, field, limits);
}

}  // namespace nw
