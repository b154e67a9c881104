#pragma once

#include <cstddef>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace nw {

/// JSON laid out as the data files are: a value that fits in `width` columns where it starts stays on
/// one line ({"x": 1.0, "z": -2.5}), a longer one opens with one member per line, indented by 4.
/// Ends with a newline.
std::string DataFileText(const nlohmann::ordered_json& json, std::size_t width = 120);

}  // namespace nw
