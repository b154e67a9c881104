#pragma once

#include <initializer_list>
#include <string_view>

namespace nw {

/// The render and physics layers by name (0..31). The surface and underground floors are "Floor1"
/// and "Floor0".
int LayerFromName(std::string_view name);
/// A mask with the named layers' bits set.
int LayerMaskOf(std::initializer_list<std::string_view> names);

}  // namespace nw
