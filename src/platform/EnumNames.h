#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <type_traits>

namespace nw {

/// Specialise for an enum whose values run from 0 without gaps, so that readers reject unknown values
/// and scene files may give a value by name:
///     template <> struct EnumNames<FloorType> {
///         static constexpr std::array<std::string_view, 2> names{"Surface", "Underground"};
///     };
template <class E>
struct EnumNames {};

template <class E>
concept NamedEnum = std::is_enum_v<E> && requires {
    EnumNames<E>::names.size();
    EnumNames<E>::names[0];
};

/// The value's name, or "" for a value outside the names.
template <NamedEnum E>
constexpr std::string_view EnumName(E value) {
    const auto index = static_cast<std::int64_t>(value);
    const auto& names = EnumNames<E>::names;
    if (index < 0 || static_cast<std::size_t>(index) >= names.size()) return {};
    return names[static_cast<std::size_t>(index)];
}

/// The value with that exact (case-sensitive) name, if any.
template <NamedEnum E>
constexpr std::optional<E> EnumFromName(std::string_view name) {
    const auto& names = EnumNames<E>::names;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == name) return static_cast<E>(i);
    }
    return std::nullopt;
}

}  // namespace nw
