#pragma once

#include <memory>
#include <vector>

#include "platform/Component.h"
#include "platform/FieldVisitor.h"
#include "platform/Math.h"
#include "platform/Ref.h"

namespace nw {

class Animator;
class GameObject;
class Material;
class MeshRenderer;
class Resource;
class ResourceFueledFacility;
class WorkSpot;

/// The finished product on display; a tap or the facility ends its cycle once.
class FinalResourceForm : public Component {
    NW_COMPONENT(FinalResourceForm)
public:
    std::shared_ptr<Resource> resource;
    Ref<Animator> anim;
    std::vector<Ref<MeshRenderer>> finalFormRenderers;

    bool hasTriggered() const { return triggered; }
    void SetupMaterial(const std::shared_ptr<Material>& mat);
    void TriggerEndCycle();
    /// The end of the "Click" animation.
    void EndCycle();
    void OnAnimationEvent(std::string_view eventName) override;
    void VisitFields(FieldVisitor& v) override;

private:
    bool triggered = false;
};

/// The tap target of a final form.
class ClickResource : public Component {
    NW_COMPONENT(ClickResource)
public:
    Ref<FinalResourceForm> resourceForm;
    void OnTap() override;
    void VisitFields(FieldVisitor& v) override;
};

/// A tap target that ends its spot's work.
class TapToFinishWork : public Component {
    NW_COMPONENT(TapToFinishWork)
public:
    Ref<WorkSpot> workSpot;
    void OnTap() override;
    void VisitFields(FieldVisitor& v) override;
};

/// A heap of finished pieces beside a fuelled facility, collected by a tap.
class ResourcePile : public Component {
    NW_COMPONENT(ResourcePile)
public:
    int Pile_Amount() const { return pileAmount; }
    void AssignFacility(ResourceFueledFacility& facility);
    void AddToPile(int amount);
    void CollectAll();
    void Awake() override;
    void OnTap() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void RefreshVisual();

    std::vector<Ref<GameObject>> objects;
    Ref<ResourceFueledFacility> parentFacility;
    int pileAmount = 0;
};

/// Drives a dissolve effect through the shared material's "_DissolveOffset".
class DissolveMaterialController : public Component {
    NW_COMPONENT(DissolveMaterialController)
public:
    Ref<MeshRenderer> dissolveRend;
    Vector3 dissolveOffsetValue{0.0f};

    void Awake() override;
    void FixedUpdate() override;
    void LateUpdate() override;
    void VisitFields(FieldVisitor& v) override;

private:
    void Apply();
    std::shared_ptr<Material> dissolveMat;
};

/// Shows one garment at random on every activation.
class IroningClothes : public Component {
    NW_COMPONENT(IroningClothes)
public:
    void OnEnable() override;
    void VisitFields(FieldVisitor& v) override;

private:
    std::vector<Ref<GameObject>> clothesArray;
};

}  // namespace nw
