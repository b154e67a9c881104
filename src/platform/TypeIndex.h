#pragma once

#include <cstddef>

namespace nw {

namespace detail {
std::size_t NextTypeIndex();
}  // namespace detail

/// A small number for the type T, the same in every engine of the process, given the first time it is
/// asked for. Engines index their per-type tables (component groups, systems) with it instead of hashing
/// a type name.
template <class T>
std::size_t TypeIndexOf() {
    static const std::size_t index = detail::NextTypeIndex();
    return index;
}

}  // namespace nw
