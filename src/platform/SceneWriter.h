#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

namespace nw {

class Engine;
class GameObject;

/// Writes built objects back in the plain scene form, without templates: every key and every field
/// spelled out, enums by name, references as paths from the scene's roots. Loading the result builds
/// the same objects again (a reference to the second of two same-named siblings would find the first;
/// a turned object's rotation passes through Euler angles), so it shows what a scene written with
/// templates amounts to, and two scene files that write the same text build the same world.
namespace SceneWriter {

/// The scene form of each object and everything below it, in order.
nlohmann::ordered_json PlainObjects(const std::vector<GameObject*>& roots);

/// A whole scene file: {"name", "buildIndex", "objects"}, laid out as DataFileText lays it out.
std::string PlainSceneText(const std::string& name, int buildIndex, const std::vector<GameObject*>& roots);

/// Builds a scene file into a scene of its own in `engine`, dormant (no component wakes), and writes it
/// plain. False with `error` set when the file does not load.
bool PlainSceneFileText(Engine& engine, const std::filesystem::path& file, std::string& text,
                        std::string& error);

}  // namespace SceneWriter
}  // namespace nw
