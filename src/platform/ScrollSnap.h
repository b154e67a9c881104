#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Math.h"
#include "platform/Ref.h"
#include "platform/Tween.h"

namespace nw {

class RectTransform;

/// A vertical list that shows one page at a time: every active child of `content` is a page as tall as
/// this element. A finger that goes down over the list and moves up or down past the interface's drag
/// threshold carries the pages with it; on release they snap to the nearest page, or to the next one
/// when flicked. Each wheel notch over the list moves one page. Disabling the component locks the list
/// (no drag, no wheel) while GoToScreen still moves it.
class ScrollSnap : public Component {
    NW_COMPONENT(ScrollSnap)
public:
    /// The pages' parent; it moves up by one page height per page.
    Ref<RectTransform> content;
    /// Seconds the snap to a page takes, on unscaled time.
    float snapDuration = 0.25f;
    /// Canvas units per second past which a release moves on to the next page.
    float flickSpeed = 600.0f;
    /// Raised once each time the current page changes, with the new page.
    Event<int> OnSelectionPageChangedEvent;

    /// The page the list shows, or is snapping to.
    int CurrentPage() const { return currentPage_; }
    int PageCount() const;
    /// Snaps to the page (clamped to the pages there are).
    void GoToScreen(int page);
    /// Jumps to the page at once and raises no event; for setting a list up.
    void GoToScreenImmediate(int page);
    bool IsDragging() const { return dragging_; }

    void VisitFields(FieldVisitor& v) override;
    void Update() override;
    void OnDisable() override;

private:
    /// Stacks the pages top-down and sizes the content to hold them.
    void LayoutPages();
    float PageHeight() const;
    /// Whether the topmost tap target under the point is this list or something on it.
    bool IsOver(Vector2 screen) const;
    /// Screen pixels per canvas unit at this element.
    float PixelsPerUnit() const;
    void ReadTouches();
    void ReadWheel();
    void EndDrag();
    void SnapTo(int page);
    void SetOffset(float offset);
    float Offset() const;
    int ClampPage(int page) const;

    int currentPage_ = 0;
    int fingerId_ = -1;
    bool dragging_ = false;
    Vector2 pressPosition_{0.0f};
    float pressOffset_ = 0.0f;
    /// Canvas units per second of the content while dragged, up positive.
    float dragVelocity_ = 0.0f;
    TweenHandle snap_;
};

}  // namespace nw
