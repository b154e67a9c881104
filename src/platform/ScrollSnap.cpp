/*
 * Moves a column of pages by finger, wheel or direct call. The content's vertical offset is the
 * shared state: page index times page height, so 0 shows the first page. Update lays the pages
 * out, then reads touches, then the wheel. A drag writes the offset directly, while its release, a
 * wheel notch and GoToScreen go through SnapTo, which clamps the page, starts the tween and raises
 * the event. GoToScreenImmediate bypasses both tween and event.
 */
#include "ScrollSnap.h"

#include <algorithm>
#include <cmath>

#include "Engine.h"
#include "FieldVisitor.h"
#include "GameObject.h"
#include "Graphic.h"
#include "Input.h"
#include "RectTransform.h"
#include "Tweens.h"
#include "UiEventSystem.h"

namespace nw {

void ScrollSnap::VisitFields(FieldVisitor& v) {
    v("content", content);
    v("snapDuration", snapDuration, {.min = 0.0f, .max = 10.0f});
    v("flickSpeed", flickSpeed, {.min = 0.0f, .max = 100000.0f});
}

int ScrollSnap::PageCount() const {
    const RectTransform* pages = content.Get();
    if (pages == nullptr) return 0;
    int count = 0;
    for (const Transform* child : pages->GetTransform().Children()) {
        if (child->GetGameObject().ActiveInHierarchy()) ++count;
    }
    return count;
}

float ScrollSnap::PageHeight() const {
    const RectTransform* viewport = GetGameObject().GetComponent<RectTransform>();
    if (viewport == nullptr) return 0.0f;
    const float height = viewport->Rect().height;
    // An unusable height becomes 0, the one value callers have to test before they divide by it.
    return std::isfinite(height) && height > 0.0f ? height : 0.0f;
}

int ScrollSnap::ClampPage(int page) const {
    // The inner max keeps the upper bound at 0 when there are no pages, as std::clamp needs bounds
    // in order. With three pages, 5 becomes 2 and -1 becomes 0.
    return std::clamp(page, 0, std::max(PageCount() - 1, 0));
}

float ScrollSnap::Offset() const {
    const RectTransform* pages = content.Get();
    return pages != nullptr ? pages->anchoredPosition.y : 0.0f;
}

void ScrollSnap::SetOffset(float offset) {
    if (RectTransform* pages = content.Get()) pages->anchoredPosition.y = offset;
}

void ScrollSnap::LayoutPages() {
    RectTransform* pages = content.Get();
    if (pages == nullptr) return;
    const float height = PageHeight();
    int index = 0;
    for (const Transform* child : pages->GetTransform().Children()) {
        GameObject& page = child->GetGameObject();
        RectTransform* rect = page.GetComponent<RectTransform>();
        if (rect == nullptr || !page.ActiveInHierarchy()) continue;
        // Anchored across the parent's top edge, so a sizeDelta of 0 in x means full width and y
        // is the height itself.
        rect->anchorMin = Vector2(0.0f, 1.0f);
        rect->anchorMax = Vector2(1.0f, 1.0f);
        rect->pivot = Vector2(0.5f, 1.0f);
        rect->sizeDelta = Vector2(0.0f, height);
        // The index advances only for pages laid out, so a hidden page leaves no gap. With a
        // height of 400 the pages sit at 0, -400 and -800, and the content becomes 1200 tall.
        rect->anchoredPosition = Vector2(0.0f, -height * static_cast<float>(index++));
    }
    // The content's anchoredPosition is left alone, so a new layout does not disturb a drag or a
    // running snap.
    pages->anchorMin = Vector2(0.0f, 1.0f);
    pages->anchorMax = Vector2(1.0f, 1.0f);
    pages->pivot = Vector2(0.5f, 1.0f);
    pages->sizeDelta = Vector2(0.0f, height * static_cast<float>(index));
}

float ScrollSnap::PixelsPerUnit() const {
    const RectTransform* viewport = GetGameObject().GetComponent<RectTransform>();
    const float height = PageHeight();
    if (viewport == nullptr || height <= 0.0f) return 0.0f;
    const ScreenQuad quad = viewport->ScreenCorners();
    if (!quad.visible) return 0.0f;
    // A list 400 units high that covers 600 pixels gives 1.5, so 30 pixels of finger travel move
    // the content 20 units.
    const float pixels = std::abs(quad.corners[1].y - quad.corners[0].y);
    const float perUnit = pixels / height;
    return std::isfinite(perUnit) ? perUnit : 0.0f;
}

bool ScrollSnap::IsOver(Vector2 screen) const {
    const Graphic* target = GetEngine().System<UiEventSystem>().RaycastTargetAt(screen);
    // Walks up from the graphic that was hit: a button on a page counts as the list, but something
    // drawn over the list from elsewhere in the hierarchy does not.
    for (const Transform* t = target != nullptr ? &target->GetTransform() : nullptr; t != nullptr;
         t = t->Parent()) {
        if (t == &GetTransform()) return true;
    }
    return false;
}

void ScrollSnap::Update() {
    // Pages are laid out whenever the list moves; with no finger and no wheel there is nothing to do.
    const Input& input = GetEngine().System<Input>();
    // The fingerId_ test matters when the touch count drops to 0 while a finger is held:
    // ReadTouches must still run to let go of it.
    if (fingerId_ < 0 && input.TouchCount() == 0 && input.MouseScrollDelta() == Vector2(0.0f)) return;
    LayoutPages();
    // Pages may have been hidden since the last pass. If page 4 is current and three pages remain,
    // the list jumps to page 2 without an event.
    if (currentPage_ != ClampPage(currentPage_)) GoToScreenImmediate(currentPage_);
    ReadTouches();
    ReadWheel();
}

void ScrollSnap::ReadTouches() {
    const Input& input = GetEngine().System<Input>();
    bool fingerSeen = false;
    for (int i = 0; i < input.TouchCount(); ++i) {
        const Touch touch = input.GetTouch(i);
        if (fingerId_ < 0) {
            // Only a touch that begins on the list can take it; a finger that slides in from
            // outside is ignored, as are further fingers while one is held.
            if (touch.phase != TouchPhase::Began || !IsOver(touch.position)) continue;
            fingerId_ = touch.fingerId;
            pressPosition_ = touch.position;
            pressOffset_ = Offset();
            dragVelocity_ = 0.0f;
            fingerSeen = true;
            continue;
        }
        if (touch.fingerId != fingerId_) continue;
        fingerSeen = true;
        const float travel = touch.position.y - pressPosition_.y;
        if (!dragging_ && std::abs(travel) > GetEngine().System<UiEventSystem>().DragThreshold()) {
            // The pages follow from here, so they do not jump by the threshold.
            dragging_ = true;
            // Otherwise the tween and the finger would both write the offset. The snap runs on
            // until the threshold is passed, hence the fresh pressOffset_ below.
            snap_.Kill();
            pressPosition_ = touch.position;
            pressOffset_ = Offset();
        }
        const float perUnit = PixelsPerUnit();
        if (dragging_ && perUnit > 0.0f) {
            const float top = PageHeight() * static_cast<float>(std::max(PageCount() - 1, 0));
            const float before = Offset();
            SetOffset(std::clamp(pressOffset_ + (touch.position.y - pressPosition_.y) / perUnit, 0.0f, top));
            // A finger held still slows the flick down; the lift itself says nothing of speed.
            const float dt = GetEngine().Time().unscaledDeltaTime;
            if (touch.phase == TouchPhase::Moved && dt > 0.0f) {
                // Averages the old speed with this frame's. Moving 10 units in 0.02 seconds is 500
                // per second, so from rest the value goes to 250, then 375. It uses the clamped
                // offset, so pushing against either end adds no speed.
                dragVelocity_ = 0.5f * dragVelocity_ + 0.5f * (Offset() - before) / dt;
            } else if (touch.phase == TouchPhase::Stationary) {
                dragVelocity_ *= 0.5f;
            }
        }
        if (touch.phase == TouchPhase::Ended || touch.phase == TouchPhase::Canceled) EndDrag();
    }
    // A finger that vanished without an end (the input was reset) lets go of the list too.
    if (fingerId_ >= 0 && !fingerSeen) EndDrag();
}

void ScrollSnap::ReadWheel() {
    const float delta = GetEngine().System<Input>().MouseScrollDelta().y;
    if (dragging_ || !std::isfinite(delta) || delta == 0.0f) return;
    if (!IsOver(GetEngine().System<Input>().MousePosition())) return;
    // Wheel up shows the page above; a burst of notches still stops at the first or last page.
    const int pages = PageCount();
    // A fraction of a notch, such as 0.2, still counts as one page, and 2.6 as three. The clamp
    // comes before the cast because a huge float would not fit an int.
    const int notches = std::abs(delta) < 1.0f
                            ? (delta > 0.0f ? 1 : -1)
                            : static_cast<int>(std::clamp(std::round(delta), -static_cast<float>(pages),
                                                          static_cast<float>(pages)));
    // Counts from the page being snapped to, so notches during a running snap add up.
    SnapTo(currentPage_ - notches);
}

void ScrollSnap::EndDrag() {
    const bool wasDragging = dragging_;
    dragging_ = false;
    fingerId_ = -1;
    if (!wasDragging) return;
    const float height = PageHeight();
    // With a height of 400, an offset of 650 rounds to page 2. A release at 100 rounds back to
    // page 0, but a speed of 900 exceeds the default flickSpeed and moves it on to page 1. The
    // flick counts only when rounding stayed on the current page, so it never adds to a page
    // already gained.
    int page = height > 0.0f ? static_cast<int>(std::round(Offset() / height)) : currentPage_;
    if (page == currentPage_ && std::abs(dragVelocity_) > flickSpeed) page += dragVelocity_ > 0.0f ? 1 : -1;
    SnapTo(page);
}

void ScrollSnap::GoToScreen(int page) {
    // A call from the game wins over the finger: the rest of that touch is ignored.
    dragging_ = false;
    fingerId_ = -1;
    SnapTo(page);
}

void ScrollSnap::GoToScreenImmediate(int page) {
    snap_.Kill();
    dragging_ = false;
    fingerId_ = -1;
    // Update skips the layout while there is no input, so it is done here for callers that set the
    // list up.
    LayoutPages();
    currentPage_ = ClampPage(page);
    SetOffset(PageHeight() * static_cast<float>(currentPage_));
}

void ScrollSnap::SnapTo(int page) {
    snap_.Kill();
    LayoutPages();
    const int target = ClampPage(page);
    const bool changed = target != currentPage_;
    currentPage_ = target;
    RectTransform* pages = content.Get();
    const float offset = PageHeight() * static_cast<float>(target);
    if (pages != nullptr && Offset() != offset) {
        // Unscaled: the list is scrolled while a tutorial holds the game's time still.
        snap_ = GetEngine()
                    .System<Tweens>()
                    .DOAnchorPos(*pages, Vector2(pages->anchoredPosition.x, offset), snapDuration)
                    .SetEase(Ease::OutQuad)
                    .SetUpdate(true)
                    .SetLink(*this);
    }
    // Raised last, as the snap starts and not when it arrives, so a handler that calls GoToScreen
    // replaces a tween already stored in snap_.
    if (changed) OnSelectionPageChangedEvent.Raise(currentPage_);
}

void ScrollSnap::OnDisable() {
    // A locked or hidden list lets go of the finger and settles on its page.
    const bool wasDragging = dragging_;
    dragging_ = false;
    fingerId_ = -1;
    // A drag does not change currentPage_, so the list returns to the page the drag began on, not
    // the nearest one as in EndDrag.
    if (wasDragging) SnapTo(currentPage_);
}

}  // namespace nw
