#pragma once

namespace nw {

class TypeRegistry;

/// Registers the interface components (canvases, rect transforms, groups, images, labels, buttons,
/// sliders) so that scene files can name them.
void RegisterUiTypes(TypeRegistry& types);

}  // namespace nw
