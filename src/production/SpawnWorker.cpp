/*
 * Dresses a client and swaps its props and animations as it delivers and returns. The delivered
 * flag links the steps: OnDeliveryPoint sets it, the walking and idle hooks read it to drop the
 * cart poses, and starting home or being disabled clears it. The walking and idle hooks run the
 * base step first and then correct the animation, while the return hook does its own work without
 * the base one.
 */
#include "SpawnWorker.h"

#include "Character.h"
#include "CharacterLooks.h"
#include "Resource.h"
#include "Waypoints.h"
#include "WorkSpot.h"
#include "platform/Animator.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

namespace nw {

namespace {
void Show(const Ref<GameObject>& object, bool shown) {
    if (GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

void SpawnWorker::VisitFields(FieldVisitor& v) {
    Worker::VisitFields(v);
    v("deliverObject", deliverObject);
    v("retrieveObject", retrieveObject);
}

void SpawnWorker::SetupCharacterVisual() {
    Character* look = character.Get();
    CharacterLooks* looks = CharacterLooks::Current();
    if (look != nullptr && looks != nullptr) looks->ChangeClientAppearance(*look);
}

void SpawnWorker::OnDisable() {
    // A client disabled midway is reset too: it next appears with its load shown, the product
    // hidden and nothing delivered.
    Show(deliverObject, true);
    Show(retrieveObject, false);
    delivered = false;
}

void SpawnWorker::Carry(std::shared_ptr<Resource> resource) {
    // A null argument keeps the resource already held and just attaches it again; with neither,
    // nothing happens.
    if (resource) carriedResource = std::move(resource);
    if (carriedResource)
        carriedResource->ChangeState(Resource::BodyState::Layed, carriageSocket.Get(), this, 1.0f);
}

void SpawnWorker::OnDeliveryPoint() {
    Worker::OnDeliveryPoint();
    delivered = true;
}

void SpawnWorker::OnStartWalkingToLine(bool resetIndex) {
    Worker::OnStartWalkingToLine(resetIndex);
    if (!delivered) return;
    // Its hands are empty now: it walks, it no longer pushes the cart.
    if (Animator* animator = anim.Get()) {
        // The base step may leave the cart trigger set, so it is cleared before the empty-handed
        // one is set.
        animator->ResetTrigger("WalkDeliver");
        animator->SetTrigger("Walk");
    }
}

void SpawnWorker::OnStartIdleInLine(bool resetIndex) {
    Worker::OnStartIdleInLine(resetIndex);
    if (!delivered) return;
    if (Animator* animator = anim.Get()) {
        animator->ResetTrigger("IdleDeliver");
        animator->ResetTrigger("Walk");
        animator->SetTrigger("Idle");
    }
}

void SpawnWorker::OnStartReturnToWorkspot(bool resetIndex) {
    Show(deliverObject, false);
    Show(retrieveObject, true);
    if (Animator* animator = anim.Get()) animator->SetTrigger("WalkDeliver");
    TakeReturnPath(resetIndex);
    delivered = false;
}

}  // namespace nw
