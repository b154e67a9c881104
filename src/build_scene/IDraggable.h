#pragma once

namespace nw {

class Camera;

/// What the dragger does with a thing it can hold.
class IDraggable {
public:
    virtual void OnTouch() = 0;
    virtual void OnMove(Camera& camera) = 0;
    virtual void OnRelease(Camera& camera) = 0;

protected:
    ~IDraggable() = default;
};

/// A thing that is used up by a merge.
class IMergeable {
public:
    virtual void OnMerge() = 0;

protected:
    ~IMergeable() = default;
};

}  // namespace nw
