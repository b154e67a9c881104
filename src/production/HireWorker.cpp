/*
 * Creates harvesting workers from templates and places them at the hire point. SpawnLumber and
 * SpawnExplorer both go through Spawn, which returns null if the template is empty or cannot be
 * instantiated.
 */
#include "HireWorker.h"

#include <fmt/core.h>

#include "platform/Debug.h"
#include "platform/GameObject.h"
#include "platform/SceneLoader.h"
#include "platform/Transform.h"

namespace nw {

void HireWorker::VisitFields(FieldVisitor& v) {
    v("lumber", lumber);
    v("explorer", explorer);
}

GameObject* HireWorker::Spawn(const TemplateRef& workerTemplate, const char* kind) {
    if (workerTemplate.IsEmpty()) {
        Debug::LogWarning(
            fmt::format("Hire point '{}' has no {} template; nobody is hired.", GetGameObject().name, kind));
        return nullptr;
    }
    GameObject* made = SceneLoader::Instantiate(GetEngine(), workerTemplate.name, nullptr);
    if (made == nullptr) return nullptr;
    // The worker is made without a parent, so it takes the hire point's position and rotation
    // explicitly.
    made->GetTransform().SetPosition(GetTransform().Position());
    made->GetTransform().SetRotation(GetTransform().Rotation());
    return made;
}

GameObject* HireWorker::SpawnLumber() {
    GameObject* made = Spawn(lumber, "lumber");
    // Only a worker that was really made counts.
    if (made != nullptr) ++lumberSpawned;
    return made;
}

GameObject* HireWorker::SpawnExplorer() {
    return Spawn(explorer, "explorer");
}

}  // namespace nw
