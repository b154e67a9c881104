#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/EngineSystem.h"
#include "platform/EnumNames.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace nw {

class CanvasGroup;
class Image;
class Material;
class RectTransform;
class Renderer;
class TextLabel;
class Transform;

/// The curve a path tween follows through its points.
enum class PathType { CatmullRom, Linear };

template <>
struct EnumNames<PathType> {
    static constexpr std::array<std::string_view, 2> names{"CatmullRom", "Linear"};
};

/// Runs every tween of the engine, after the frame's updates and timed tasks, on game (scaled) or
/// unscaled time. Reach it with engine.System<Tweens>().
///
/// A tween reads its start value when it starts (after its delay) and writes exactly its end value on
/// its last step. A tween started while a component's hook, task or tween callback runs belongs to
/// that component and stops silently, without OnComplete, once it is destroyed (unless
/// TweenHandle::Unlink); its callbacks run on that component's behalf. Tweens of a transform or
/// renderer also stop once that object is destroyed, and any tween once an owner linked with
/// TweenHandle::SetLink is. Tweens started from callbacks during a step join the next frame. Durations that
/// are NaN or negative count as 0 (with a log line): such a tween ends on its first step.
class Tweens : public EngineSystem {
public:
    explicit Tweens(Engine& engine) : EngineSystem(engine) {}

    /// The ease of new tweens.
    Ease defaultEase = Ease::OutQuad;

    void AfterUpdate() override;

    // Transforms. The target of KillTweensOf is the transform.
    TweenHandle DOMove(Transform& transform, Vector3 to, float duration);
    TweenHandle DOLocalMove(Transform& transform, Vector3 to, float duration);
    TweenHandle DOMoveY(Transform& transform, float to, float duration);
    TweenHandle DOLocalMoveY(Transform& transform, float to, float duration);
    /// Turns along the shortest way to the world rotation given in Euler degrees.
    TweenHandle DORotate(Transform& transform, Vector3 eulerTo, float duration);
    TweenHandle DOLocalRotate(Transform& transform, Vector3 eulerTo, float duration);
    TweenHandle DORotateQuaternion(Transform& transform, Quaternion to, float duration);
    TweenHandle DOLocalRotateQuaternion(Transform& transform, Quaternion to, float duration);
    /// Local scale.
    TweenHandle DOScale(Transform& transform, Vector3 to, float duration);
    TweenHandle DOScale(Transform& transform, float to, float duration);
    /// Moves from the current world position through `points` at a steady speed; each curved
    /// segment is measured in `resolution` pieces.
    TweenHandle DOPath(Transform& transform, std::vector<Vector3> points, float duration,
                       PathType type = PathType::CatmullRom, int resolution = 10);
    /// As DOPath with points in the parent's space.
    TweenHandle DOLocalPath(Transform& transform, std::vector<Vector3> points, float duration,
                            PathType type = PathType::CatmullRom, int resolution = 10);
    /// Shakes the local scale around its start and returns to it: offset = punch x (1 - p) x
    /// sin(pi x vibrato x p) at progress p, the backward swings scaled by `elasticity` (0..1). Punches
    /// and shakes start with a linear ease, their shape being their own.
    TweenHandle DOPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato = 10,
                             float elasticity = 1.0f);
    /// Jitters the local position by up to `strength` per axis, fading out, and returns to the start.
    /// The jitter is drawn from the engine's random source when the tween is created.
    TweenHandle DOShakePosition(Transform& transform, float duration, Vector3 strength = Vector3(1.0f),
                                int vibrato = 10);
    TweenHandle DOShakePosition(Transform& transform, float duration, float strength, int vibrato = 10);

    // Materials. The renderer forms animate the renderer's own copy (Renderer::GetMaterial); the
    // others animate `material` as given and stop with `owner`. The target of KillTweensOf is the
    // material.
    TweenHandle DOColor(Renderer& renderer, Color to, float duration, std::string property = "_BaseColor");
    /// Only the alpha of the colour property.
    TweenHandle DOFade(Renderer& renderer, float alpha, float duration, std::string property = "_BaseColor");
    TweenHandle DOFloat(Renderer& renderer, std::string property, float to, float duration);
    TweenHandle DOColor(const Component& owner, std::shared_ptr<Material> material, std::string property,
                        Color to, float duration);
    TweenHandle DOFade(const Component& owner, std::shared_ptr<Material> material, std::string property,
                       float alpha, float duration);
    TweenHandle DOFloat(const Component& owner, std::shared_ptr<Material> material, std::string property,
                        float to, float duration);

    // Interface. Each stops with its component, which is also the target of KillTweensOf.
    /// Only the alpha of the image's colour.
    TweenHandle DOFade(Image& image, float alpha, float duration);
    TweenHandle DOColor(Image& image, Color to, float duration);
    TweenHandle DOFillAmount(Image& image, float to, float duration);
    TweenHandle DOFade(TextLabel& label, float alpha, float duration);
    TweenHandle DOFade(CanvasGroup& group, float alpha, float duration);
    TweenHandle DOAnchorPos(RectTransform& rect, Vector2 to, float duration);

    // Values. These have no target and no owner: link one (SetLink) when the setter touches a component.
    TweenHandle DOValue(float from, float to, float duration, std::function<void(float)> setter);
    /// Reads the start through `getter` when the tween starts.
    TweenHandle To(std::function<float()> getter, std::function<void(float)> setter, float to,
                   float duration);
    TweenHandle To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                   float duration);
    TweenHandle To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                   float duration);
    TweenHandle To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                   float duration);
    /// A tween that only waits; use its OnComplete.
    TweenHandle Delay(float seconds);

    /// Kills every active tween whose target is `target`; returns how many.
    int KillTweensOf(const void* target, bool complete = false);
    bool IsTweening(const void* target) const;
    void KillAll(bool complete = false);

private:
    TweenHandle Add(std::unique_ptr<detail::TweenPlayer> player, float duration, const void* target);
    TweenHandle TransformTween(Transform& transform, std::unique_ptr<detail::TweenPlayer> player,
                               float duration);
    TweenHandle PathTween(Transform& transform, std::vector<Vector3> points, float duration, PathType type,
                          int resolution, bool local);
    TweenHandle MaterialTween(const Component& owner, std::shared_ptr<Material> material,
                              std::unique_ptr<detail::TweenPlayer> player, float duration);
    TweenHandle ComponentTween(const Component& component, const void* target,
                               std::unique_ptr<detail::TweenPlayer> player, float duration);

    std::vector<std::shared_ptr<detail::TweenState>> tweens_;
};

}  // namespace nw
