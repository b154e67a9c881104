#pragma once

#include <memory>

#include "core/base/Singleton.h"
#include "platform/Engine.h"
#include "platform/Event.h"
#include "platform/FieldVisitor.h"
#include "platform/GameObject.h"
#include "platform/Ref.h"
#include "platform/Transform.h"
#include "platform/Tween.h"

namespace nw {

/// The building site of the main scene: opens the build scene over it and closes it again, switching
/// the main scene's cameras, camera control, global-upgrade panel and light off and on.
class BuildLoader : public Singleton<BuildLoader> {
    NW_COMPONENT(BuildLoader)
public:
    static constexpr const char* kSceneName = "BuildScene";

    /// The main scene's light; off while the build scene is open.
    Ref<GameObject> sceneLight;
    /// The marker that bobs over the site.
    Ref<Transform> hammerTrans;

    void LoadBuildScene();
    void CloseBuildScene();
    bool IsBuildSceneOpen() const;
    /// Whatever scene has just finished loading becomes the active one, so objects made without a
    /// parent while the build scene is open belong to it and go with it.
    void OnSceneLoaded(Scene& scene);
    /// A finished building always lets the player out, tutorial or not: its grid is gone, so no step
    /// of the introduction can be played in the scene any more. A step still running there is moved on.
    void CloseAfterBuilding();

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTapDown() override { LoadBuildScene(); }

private:
    /// Switches the main scene back on and unloads the build scene, if it is open.
    void Close();

    TweenHandle hammerTween;
    Subscription sceneLoaded;
    Subscription buildingRevealed;
    std::shared_ptr<AsyncOperation> opening;
    std::shared_ptr<AsyncOperation> closing;
};

}  // namespace nw
