/*
 * Builds tweens for transforms, materials, UI components and plain values, and steps them once a
 * frame. The DO methods wrap a getter and setter, or a purpose-built player, and pass it to Add,
 * which stores the shared state and returns a weak handle. Players read their start value when the
 * tween first runs, not when it is created, so a delayed tween continues from wherever the value
 * is by then. Killing only clears a flag; AfterUpdate erases stopped entries at the end of its
 * pass, which keeps indexes valid while callbacks append.
 */
#include "Tweens.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include <fmt/format.h>
#include <glm/geometric.hpp>

#include "CanvasGroup.h"
#include "Debug.h"
#include "Engine.h"
#include "GameObject.h"
#include "Image.h"
#include "Material.h"
#include "RectTransform.h"
#include "Ref.h"
#include "Renderer.h"
#include "TextLabel.h"
#include "Transform.h"

namespace nw {

namespace {

using detail::TweenPlayer;
using detail::TweenState;

// Written so that t = 0 gives exactly a and t = 1 exactly b.
template <class V>
V Lerp(const V& a, const V& b, float t) {
    return a * (1.0f - t) + b * t;
}

// Channels are not clamped, so an ease that overshoots goes past the ends: from 0 to 1 at an eased
// 1.1 gives 1.1.
Color Lerp(const Color& a, const Color& b, float t) {
    return Color{Lerp(a.r, b.r, t), Lerp(a.g, b.g, t), Lerp(a.b, b.b, t), Lerp(a.a, b.a, t)};
}

// Zero passes without a warning. A duration of 0 lets a tween with a finite loop count end at its
// first step after the delay.
float SanitizeSeconds(float seconds, std::string_view what) {
    if (std::isfinite(seconds) && seconds >= 0.0f) return seconds;
    Debug::LogWarning(fmt::format("Tween {} {} is not a duration; using 0", what, seconds));
    return 0.0f;
}

// Interpolates any value type through a pair of functions, so it needs to know nothing of the
// object behind them. Either function may be empty: without a getter the start is a
// value-initialized V, and without a setter the tween only spends its time and runs its callbacks.
template <class V>
class LerpPlayer final : public TweenPlayer {
public:
    LerpPlayer(std::function<V()> getter, std::function<void(V)> setter, V to)
        : getter_(std::move(getter)), setter_(std::move(setter)), to_(to) {}
    void Start() override {
        if (getter_) from_ = getter_();
    }
    void Apply(float eased, float /*linear*/, const TweenState& /*state*/) override {
        if (setter_) setter_(Lerp(from_, to_, eased));
    }

private:
    std::function<V()> getter_;
    std::function<void(V)> setter_;
    V from_{};
    V to_;
};

// Turns a transform from the rotation it has at the first step to a fixed one. The local flag
// governs both the read and the write; if the two used different spaces, a parented object would
// jump at the first step.
class RotationPlayer final : public TweenPlayer {
public:
    RotationPlayer(Ref<Transform> transform, Quaternion to, bool local)
        : transform_(std::move(transform)), to_(to), local_(local) {}
    void Start() override {
        if (Transform* t = transform_.Get()) from_ = local_ ? t->LocalRotation() : t->Rotation();
    }
    void Apply(float eased, float /*linear*/, const TweenState& /*state*/) override {
        Transform* t = transform_.Get();
        if (t == nullptr) return;
        // The ends bypass slerp, so the tween starts and lands on the given quaternions without
        // rounding.
        const Quaternion q = eased == 0.0f ? from_ : eased == 1.0f ? to_ : glm::slerp(from_, to_, eased);
        if (local_) {
            t->SetLocalRotation(q);
        } else {
            t->SetRotation(q);
        }
    }

private:
    Ref<Transform> transform_;
    Quaternion from_{1.0f, 0.0f, 0.0f, 0.0f};
    Quaternion to_;
    bool local_;
};

// Moves a transform along straight lines or a Catmull-Rom curve through the given points. Start
// puts the current position in front as node 0, and Measure tabulates the length along the path.
// At turns a progress fraction into a distance, looks it up in that table and has Segment compute
// the point. Until Start has found a live transform nodes_ is empty, which is why Apply tests it.
class PathPlayer final : public TweenPlayer {
public:
    // A straight segment is already run at even speed, so one length sample is enough; curves take
    // between 1 and 100 per segment.
    PathPlayer(Ref<Transform> transform, std::vector<Vector3> points, PathType type, int resolution,
               bool local)
        : transform_(std::move(transform)),
          points_(std::move(points)),
          type_(type),
          resolution_(type == PathType::Linear ? 1 : std::clamp(resolution, 1, 100)),
          local_(local) {}

    void Start() override {
        Transform* t = transform_.Get();
        if (t == nullptr) return;
        nodes_.clear();
        nodes_.push_back(local_ ? t->LocalPosition() : t->Position());
        nodes_.insert(nodes_.end(), points_.begin(), points_.end());
        Measure();
    }

    void Apply(float eased, float /*linear*/, const TweenState& state) override {
        Transform* t = transform_.Get();
        if (t == nullptr || nodes_.empty()) return;
        // An ease that overshoots is held at the ends of the path, since there is no path beyond
        // them.
        const float f = std::clamp(eased, 0.0f, 1.0f);
        const Vector3 position = At(f);
        if (local_) {
            t->SetLocalPosition(position);
        } else {
            t->SetPosition(position);
        }
        if (state.lookAhead < 0.0f) return;
        // Capped at the end of the path: at f = 0.95 with a look-ahead of 0.1, the point to face
        // is the last node.
        Vector3 ahead = At(std::min(1.0f, f + state.lookAhead));
        if (glm::dot(ahead - position, ahead - position) < 1e-10f) {
            // At the end nothing lies ahead: keep facing the way the path arrives.
            ahead = position + (position - At(std::max(0.0f, f - state.lookAhead)));
        }
        // LookAt takes a world point, but in local mode the nodes are in the parent's space and
        // must be mapped through it. A root's local space is the world already.
        const Transform* parent = t->Parent();
        t->LookAt(local_ && parent != nullptr ? parent->TransformPoint(ahead) : ahead);
    }

private:
    // Gives the point at fraction u between nodes i and i + 1, so i + 1 must be a valid index. The
    // neighbours p0 and p3 bend the curve. Where the path has no neighbour, one is made by
    // mirroring: p1 at 0 and p2 at 4 put p0 at -4.
    Vector3 Segment(std::size_t i, float u) const {
        const Vector3& p1 = nodes_[i];
        const Vector3& p2 = nodes_[i + 1];
        if (type_ == PathType::Linear) return Lerp(p1, p2, u);
        const Vector3 p0 = i > 0 ? nodes_[i - 1] : p1 * 2.0f - p2;
        const Vector3 p3 = i + 2 < nodes_.size() ? nodes_[i + 2] : p2 * 2.0f - p1;
        // The curve meets its nodes without the rounding of the polynomial.
        if (u == 0.0f) return p1;
        if (u == 1.0f) return p2;
        const float u2 = u * u;
        const float u3 = u2 * u;
        // The slope is (p2 - p0) / 2 at p1 and (p3 - p1) / 2 at p2. The next segment begins with
        // that same slope, so the joints have no kink.
        return 0.5f * (2.0f * p1 + (p2 - p0) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                       (3.0f * p1 - p0 - 3.0f * p2 + p3) * u3);
    }

    // Cumulative lengths at every sample so that progress moves at a steady speed along the curve.
    void Measure() {
        // The table has a leading 0 and then one entry per sample: 3 nodes at resolution 10 give 2
        // * 10 + 1 = 21. Entry k belongs to sample k % resolution_ of segment k / resolution_, a
        // layout that At depends on.
        samples_.clear();
        samples_.push_back(0.0f);
        for (std::size_t i = 0; i + 1 < nodes_.size(); ++i) {
            Vector3 previous = nodes_[i];
            for (int j = 1; j <= resolution_; ++j) {
                const Vector3 point = Segment(i, static_cast<float>(j) / static_cast<float>(resolution_));
                // Straight distances between samples stand in for the length of the curve, so a
                // higher resolution gives a steadier speed.
                samples_.push_back(samples_.back() + glm::distance(previous, point));
                previous = point;
            }
        }
    }

    // Finds a point by distance travelled and not by node count. Two straight segments of lengths
    // 1 and 3 give the samples 0, 1, 4; f = 0.5 wants distance 2, which lies in the interval from
    // sample 1 to sample 2, a third of the way through the second segment.
    Vector3 At(float f) const {
        if (nodes_.size() == 1 || f >= 1.0f) return nodes_.back();
        const float total = samples_.back();
        // When all nodes coincide there is no length to divide, so the path counts as finished.
        // The negation catches a NaN length as well.
        if (!(total > 0.0f)) return nodes_.back();
        if (f <= 0.0f) return nodes_.front();
        const float wanted = f * total;
        // The first sample beyond the wanted distance closes the interval, so the one before it,
        // k, opens it.
        const auto upper = std::upper_bound(samples_.begin(), samples_.end(), wanted);
        const auto k = static_cast<std::size_t>(std::max<std::ptrdiff_t>(1, upper - samples_.begin())) - 1;
        // Rounding can bring the wanted distance up to the total, and then no sample lies beyond
        // it.
        if (k + 1 >= samples_.size()) return nodes_.back();
        const float span = samples_[k + 1] - samples_[k];
        const float within = span > 0.0f ? (wanted - samples_[k]) / span : 0.0f;
        const auto steps = static_cast<std::size_t>(resolution_);
        // At resolution 10, k = 23 with within = 0.5 is segment 2, sample 3, so u = 3.5 / 10 =
        // 0.35.
        const std::size_t segment = k / steps;
        const float u = (static_cast<float>(k % steps) + within) / static_cast<float>(resolution_);
        return Segment(segment, std::clamp(u, 0.0f, 1.0f));
    }

    Ref<Transform> transform_;
    std::vector<Vector3> points_;
    PathType type_;
    int resolution_;
    bool local_;
    std::vector<Vector3> nodes_;
    std::vector<float> samples_;
};

// Swings the local scale around its starting value along a sine that fades out. Vibrato is the
// number of half waves, at least 1: the first goes along the punch, the second against it, and so
// on. Elasticity, from 0 to 1, shrinks the swings against the punch, and 0 removes them.
class PunchPlayer final : public TweenPlayer {
public:
    PunchPlayer(Ref<Transform> transform, Vector3 punch, int vibrato, float elasticity)
        : transform_(std::move(transform)),
          punch_(punch),
          vibrato_(static_cast<float>(std::max(1, vibrato))),
          elasticity_(std::isfinite(elasticity) ? std::clamp(elasticity, 0.0f, 1.0f) : 1.0f) {}
    void Start() override {
        // The scale found here is both the centre of the swing and the value restored at the end.
        if (Transform* t = transform_.Get()) from_ = t->LocalScale();
    }
    void Apply(float eased, float /*linear*/, const TweenState& /*state*/) override {
        Transform* t = transform_.Get();
        if (t == nullptr) return;
        const float p = std::clamp(eased, 0.0f, 1.0f);
        if (p >= 1.0f) {
            t->SetLocalScale(from_);
            return;
        }
        // With vibrato 2, p = 0.25 gives sin(pi / 2) * 0.75 = 0.75 of the punch, and p = 0.75
        // gives -0.25 of it before elasticity.
        float swing = std::sin(std::numbers::pi_v<float> * vibrato_ * p) * (1.0f - p);
        if (swing < 0.0f) swing *= elasticity_;
        t->SetLocalScale(from_ + punch_ * swing);
    }

private:
    Ref<Transform> transform_;
    Vector3 punch_;
    float vibrato_;
    float elasticity_;
    Vector3 from_{1.0f};
};

// Moves the local position through a fixed list of offsets, in straight lines from one to the
// next. The list must not be empty, because the segment count is its size minus 1; DOShakePosition
// passes at least three entries.
class ShakePlayer final : public TweenPlayer {
public:
    ShakePlayer(Ref<Transform> transform, std::vector<Vector3> offsets)
        : transform_(std::move(transform)), offsets_(std::move(offsets)) {}
    void Start() override {
        if (Transform* t = transform_.Get()) from_ = t->LocalPosition();
    }
    void Apply(float eased, float /*linear*/, const TweenState& /*state*/) override {
        Transform* t = transform_.Get();
        if (t == nullptr) return;
        const float p = std::clamp(eased, 0.0f, 1.0f);
        const std::size_t segments = offsets_.size() - 1;
        if (p >= 1.0f || segments == 0) {
            t->SetLocalPosition(from_);
            return;
        }
        // With 4 segments, p = 0.6 gives 2.4: 0.4 of the way from offset 2 to offset 3. The min
        // below keeps k + 1 inside the list if rounding brings the product up to the segment
        // count.
        const float scaled = p * static_cast<float>(segments);
        const auto k = std::min(static_cast<std::size_t>(scaled), segments - 1);
        t->SetLocalPosition(from_ + Lerp(offsets_[k], offsets_[k + 1], scaled - static_cast<float>(k)));
    }

private:
    Ref<Transform> transform_;
    std::vector<Vector3> offsets_;  // first and last are zero
    Vector3 from_{0.0f};
};

// V is deduced from std::function arguments, so a bare lambda does not match unless V is named, as
// DOValue does.
template <class V>
std::unique_ptr<TweenPlayer> MakeLerp(std::function<V()> getter, std::function<void(V)> setter, V to) {
    return std::make_unique<LerpPlayer<V>>(std::move(getter), std::move(setter), to);
}

// The lambda keeps a Ref and not a raw pointer, since the tween can outlast the transform; a dead
// one reads as zero.
std::function<Vector3()> PositionGetter(Ref<Transform> ref, bool local) {
    return [ref, local] {
        const Transform* t = ref.Get();
        return t == nullptr ? Vector3(0.0f) : (local ? t->LocalPosition() : t->Position());
    };
}

std::function<void(Vector3)> PositionSetter(Ref<Transform> ref, bool local) {
    return [ref, local](Vector3 p) {
        if (Transform* t = ref.Get()) {
            if (local) {
                t->SetLocalPosition(p);
            } else {
                t->SetPosition(p);
            }
        }
    };
}

}  // namespace

// Steps the tweens that were present when the pass began, then removes the inactive ones. Erasing
// has to wait until after the loop, because the callbacks inside it may append to the list or kill
// other entries while the index is in use.
void Tweens::AfterUpdate() {
    const FrameTime& time = GetEngine().Time();
    // Tweens started by callbacks during this pass are appended and wait for the next frame.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // A copy of the shared pointer, not a reference: a callback that starts a tween can make
        // the vector reallocate.
        const std::shared_ptr<TweenState> state = tweens_[i];
        // Callbacks run on behalf of the component that started the tween, so what they start is its.
        Engine::HookScope scope(GetEngine(), state->starter.Get());
        state->Step(state->unscaled ? time.unscaledDeltaTime : time.deltaTime);
    }
    std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return !s->active; });
}

// Creates the state, fills in what is common to all kinds of tween and puts it in the list. A null
// player is allowed and makes a pure wait.
TweenHandle Tweens::Add(std::unique_ptr<TweenPlayer> player, float duration, const void* target) {
    auto state = std::make_shared<TweenState>();
    state->player = std::move(player);
    state->duration = SanitizeSeconds(duration, "duration");
    // Copied now, so a later change of the default does not reach tweens that already exist.
    state->ease = defaultEase;
    state->target = target;
    // Outside any component's hook there is no starter, and the tween's life then depends on its
    // links alone.
    if (const Component* starter = GetEngine().RunningComponent())
        state->starter = Ref<const Component>(starter);
    // The list owns the tween and the handle only refers to it, so a caller may discard the handle
    // without stopping anything.
    tweens_.push_back(state);
    return TweenHandle(state);
}

// Shared ending of the transform tweens. The target is the address of the transform, which is what
// KillTweensOf must be given to find them, and the link to the game object stops the tween when
// that object is destroyed.
TweenHandle Tweens::TransformTween(Transform& transform, std::unique_ptr<TweenPlayer> player,
                                   float duration) {
    TweenHandle handle = Add(std::move(player), duration, &transform);
    handle.SetLink(transform.GetGameObject());
    return handle;
}

TweenHandle Tweens::DOMove(Transform& transform, Vector3 to, float duration) {
    Ref<Transform> ref(&transform);
    return TransformTween(transform, MakeLerp(PositionGetter(ref, false), PositionSetter(ref, false), to),
                          duration);
}

TweenHandle Tweens::DOLocalMove(Transform& transform, Vector3 to, float duration) {
    Ref<Transform> ref(&transform);
    return TransformTween(transform, MakeLerp(PositionGetter(ref, true), PositionSetter(ref, true), to),
                          duration);
}

TweenHandle Tweens::DOMoveY(Transform& transform, float to, float duration) {
    Ref<Transform> ref(&transform);
    std::function<float()> getter = [ref] { return ref ? ref->Position().y : 0.0f; };
    std::function<void(float)> setter = [ref](float y) {
        if (Transform* t = ref.Get()) {
            // The whole position is read again at each step and only y replaced, so other code may
            // move x and z meanwhile.
            Vector3 p = t->Position();
            p.y = y;
            t->SetPosition(p);
        }
    };
    return TransformTween(transform, MakeLerp(std::move(getter), std::move(setter), to), duration);
}

TweenHandle Tweens::DOLocalMoveY(Transform& transform, float to, float duration) {
    Ref<Transform> ref(&transform);
    std::function<float()> getter = [ref] { return ref ? ref->LocalPosition().y : 0.0f; };
    std::function<void(float)> setter = [ref](float y) {
        if (Transform* t = ref.Get()) {
            Vector3 p = t->LocalPosition();
            p.y = y;
            t->SetLocalPosition(p);
        }
    };
    return TransformTween(transform, MakeLerp(std::move(getter), std::move(setter), to), duration);
}

// Takes degrees. The angles become a single quaternion, and slerp goes the shorter way: from 0, a
// target of 270 about one axis turns 90 the other way, and a target of 360 shows no turn.
TweenHandle Tweens::DORotate(Transform& transform, Vector3 eulerTo, float duration) {
    return DORotateQuaternion(transform, Quaternion(glm::radians(eulerTo)), duration);
}

TweenHandle Tweens::DOLocalRotate(Transform& transform, Vector3 eulerTo, float duration) {
    return DOLocalRotateQuaternion(transform, Quaternion(glm::radians(eulerTo)), duration);
}

TweenHandle Tweens::DORotateQuaternion(Transform& transform, Quaternion to, float duration) {
    return TransformTween(transform, std::make_unique<RotationPlayer>(Ref<Transform>(&transform), to, false),
                          duration);
}

TweenHandle Tweens::DOLocalRotateQuaternion(Transform& transform, Quaternion to, float duration) {
    return TransformTween(transform, std::make_unique<RotationPlayer>(Ref<Transform>(&transform), to, true),
                          duration);
}

TweenHandle Tweens::DOScale(Transform& transform, Vector3 to, float duration) {
    Ref<Transform> ref(&transform);
    std::function<Vector3()> getter = [ref] { return ref ? ref->LocalScale() : Vector3(1.0f); };
    std::function<void(Vector3)> setter = [ref](Vector3 s) {
        if (Transform* t = ref.Get()) t->SetLocalScale(s);
    };
    return TransformTween(transform, MakeLerp(std::move(getter), std::move(setter), to), duration);
}

TweenHandle Tweens::DOScale(Transform& transform, float to, float duration) {
    return DOScale(transform, Vector3(to), duration);
}

TweenHandle Tweens::PathTween(Transform& transform, std::vector<Vector3> points, float duration,
                              PathType type, int resolution, bool local) {
    // With no points the starting position is the only node, and At returns it at each step. The
    // tween still takes its time and runs its callbacks.
    if (points.empty()) {
        Debug::LogWarning(
            fmt::format("Path tween of '{}' has no points; it stays put", transform.GetGameObject().name));
    }
    return TransformTween(
        transform,
        std::make_unique<PathPlayer>(Ref<Transform>(&transform), std::move(points), type, resolution, local),
        duration);
}

TweenHandle Tweens::DOPath(Transform& transform, std::vector<Vector3> points, float duration, PathType type,
                           int resolution) {
    return PathTween(transform, std::move(points), duration, type, resolution, false);
}

TweenHandle Tweens::DOLocalPath(Transform& transform, std::vector<Vector3> points, float duration,
                                PathType type, int resolution) {
    return PathTween(transform, std::move(points), duration, type, resolution, true);
}

TweenHandle Tweens::DOPunchScale(Transform& transform, Vector3 punch, float duration, int vibrato,
                                 float elasticity) {
    TweenHandle handle = TransformTween(
        transform, std::make_unique<PunchPlayer>(Ref<Transform>(&transform), punch, vibrato, elasticity),
        duration);
    // The player shapes the swing itself, so progress must reach it evenly; the default ease would
    // crowd the half waves together at one end. A caller can still set another ease on the handle.
    return handle.SetEase(Ease::Linear);
}

// Draws all the random offsets now, when the tween is created, and leaves only the interpolation
// to the player. The rest position, in contrast, is read at the first step.
TweenHandle Tweens::DOShakePosition(Transform& transform, float duration, Vector3 strength, int vibrato) {
    // Needed here because the duration is used before Add checks it. Add receives the raw value
    // below and logs the warning.
    const float seconds = std::isfinite(duration) && duration > 0.0f ? duration : 0.0f;
    const float shakes = static_cast<float>(std::max(1, vibrato)) * seconds;
    // Vibrato counts offsets per second: 10 over 0.5 seconds gives 5 segments. At least 2 are
    // made, so that one moving offset lies between the two resting ends, and at most 1000, which
    // bounds the list for long shakes.
    const auto segments = static_cast<std::size_t>(std::clamp(std::round(shakes), 2.0f, 1000.0f));
    Random& random = GetEngine().GetRandom();
    // Starts out as zeros, and the loop skips the first and last entry, so the shake leaves from
    // the rest position and comes back to it.
    std::vector<Vector3> offsets(segments + 1, Vector3(0.0f));
    for (std::size_t k = 1; k < segments; ++k) {
        // The strength falls along the list: with 5 segments it is 0.8, 0.6, 0.4 and 0.2.
        const float fade = 1.0f - static_cast<float>(k) / static_cast<float>(segments);
        // Separate statements fix the order of the draws. As arguments of one call they could be
        // evaluated in another order, and the same random sequence would give a different shake.
        const float x = random.Range(-1.0f, 1.0f);
        const float y = random.Range(-1.0f, 1.0f);
        const float z = random.Range(-1.0f, 1.0f);
        offsets[k] = Vector3(x, y, z) * strength * fade;
    }
    TweenHandle handle = TransformTween(
        transform, std::make_unique<ShakePlayer>(Ref<Transform>(&transform), std::move(offsets)), duration);
    return handle.SetEase(Ease::Linear);
}

TweenHandle Tweens::DOShakePosition(Transform& transform, float duration, float strength, int vibrato) {
    return DOShakePosition(transform, duration, Vector3(strength), vibrato);
}

// The target is the material and not the owner, so KillTweensOf needs the material's address. The
// owner only decides how long the tween may live. Without a material the target is null, which
// KillTweensOf does not match.
TweenHandle Tweens::MaterialTween(const Component& owner, std::shared_ptr<Material> material,
                                  std::unique_ptr<TweenPlayer> player, float duration) {
    if (!material) Debug::LogWarning("Material tween without a material; it only waits");
    TweenHandle handle = Add(std::move(player), duration, material.get());
    handle.SetLink(owner);
    return handle;
}

TweenHandle Tweens::DOColor(Renderer& renderer, Color to, float duration, std::string property) {
    // The material is fetched once, here; the tween stays with it even if the renderer is given
    // another one later.
    return DOColor(renderer, renderer.GetMaterialPointer(), std::move(property), to, duration);
}

TweenHandle Tweens::DOFade(Renderer& renderer, float alpha, float duration, std::string property) {
    return DOFade(renderer, renderer.GetMaterialPointer(), std::move(property), alpha, duration);
}

TweenHandle Tweens::DOFloat(Renderer& renderer, std::string property, float to, float duration) {
    return DOFloat(renderer, renderer.GetMaterialPointer(), std::move(property), to, duration);
}

TweenHandle Tweens::DOColor(const Component& owner, std::shared_ptr<Material> material, std::string property,
                            Color to, float duration) {
    // The null player turns this into a wait that still reports completion, so code chained to
    // OnComplete goes on.
    if (!material) return MaterialTween(owner, nullptr, nullptr, duration);
    // Both lambdas share ownership of the material, so it stays valid as long as the tween holds
    // them.
    std::function<Color()> getter = [material, property] { return material->GetColor(property); };
    std::function<void(Color)> setter = [material, property](Color c) { material->SetColor(property, c); };
    return MaterialTween(owner, material, MakeLerp(std::move(getter), std::move(setter), to), duration);
}

TweenHandle Tweens::DOFade(const Component& owner, std::shared_ptr<Material> material, std::string property,
                           float alpha, float duration) {
    if (!material) return MaterialTween(owner, nullptr, nullptr, duration);
    std::function<float()> getter = [material, property] { return material->GetColor(property).a; };
    std::function<void(float)> setter = [material, property](float a) {
        // Reads the colour afresh and replaces only alpha, so changes to red, green and blue made
        // during the fade are kept.
        Color c = material->GetColor(property);
        c.a = a;
        material->SetColor(property, c);
    };
    return MaterialTween(owner, material, MakeLerp(std::move(getter), std::move(setter), alpha), duration);
}

TweenHandle Tweens::DOFloat(const Component& owner, std::shared_ptr<Material> material, std::string property,
                            float to, float duration) {
    if (!material) return MaterialTween(owner, nullptr, nullptr, duration);
    std::function<float()> getter = [material, property] { return material->GetFloat(property); };
    std::function<void(float)> setter = [material, property](float v) { material->SetFloat(property, v); };
    return MaterialTween(owner, material, MakeLerp(std::move(getter), std::move(setter), to), duration);
}

// The target is passed apart from the component because KillTweensOf compares plain addresses.
// Callers form it from the concrete type; a pointer to the base class need not have the same
// address.
TweenHandle Tweens::ComponentTween(const Component& component, const void* target,
                                   std::unique_ptr<TweenPlayer> player, float duration) {
    TweenHandle handle = Add(std::move(player), duration, target);
    handle.SetLink(component);
    return handle;
}

TweenHandle Tweens::DOFade(Image& image, float alpha, float duration) {
    Ref<Image> ref(&image);
    std::function<float()> getter = [ref] { return ref ? ref->color.a : 0.0f; };
    std::function<void(float)> setter = [ref](float a) {
        // Writes alpha alone, which leaves the other channels to whatever else sets them during
        // the fade.
        if (Image* i = ref.Get()) i->color.a = a;
    };
    return ComponentTween(image, &image, MakeLerp(std::move(getter), std::move(setter), alpha), duration);
}

TweenHandle Tweens::DOColor(Image& image, Color to, float duration) {
    Ref<Image> ref(&image);
    std::function<Color()> getter = [ref] { return ref ? ref->color : Color{}; };
    std::function<void(Color)> setter = [ref](Color c) {
        if (Image* i = ref.Get()) i->color = c;
    };
    return ComponentTween(image, &image, MakeLerp(std::move(getter), std::move(setter), to), duration);
}

TweenHandle Tweens::DOFillAmount(Image& image, float to, float duration) {
    Ref<Image> ref(&image);
    std::function<float()> getter = [ref] { return ref ? ref->FillAmount() : 0.0f; };
    std::function<void(float)> setter = [ref](float amount) {
        if (Image* i = ref.Get()) i->SetFillAmount(amount);
    };
    return ComponentTween(image, &image, MakeLerp(std::move(getter), std::move(setter), to), duration);
}

TweenHandle Tweens::DOFade(TextLabel& label, float alpha, float duration) {
    Ref<TextLabel> ref(&label);
    std::function<float()> getter = [ref] { return ref ? ref->color.a : 0.0f; };
    std::function<void(float)> setter = [ref](float a) {
        if (TextLabel* l = ref.Get()) l->color.a = a;
    };
    return ComponentTween(label, &label, MakeLerp(std::move(getter), std::move(setter), alpha), duration);
}

TweenHandle Tweens::DOFade(CanvasGroup& group, float alpha, float duration) {
    Ref<CanvasGroup> ref(&group);
    std::function<float()> getter = [ref] { return ref ? ref->alpha : 0.0f; };
    std::function<void(float)> setter = [ref](float a) {
        if (CanvasGroup* g = ref.Get()) g->alpha = a;
    };
    return ComponentTween(group, &group, MakeLerp(std::move(getter), std::move(setter), alpha), duration);
}

TweenHandle Tweens::DOAnchorPos(RectTransform& rect, Vector2 to, float duration) {
    Ref<RectTransform> ref(&rect);
    std::function<Vector2()> getter = [ref] { return ref ? ref->anchoredPosition : Vector2(0.0f); };
    std::function<void(Vector2)> setter = [ref](Vector2 p) {
        if (RectTransform* r = ref.Get()) r->anchoredPosition = p;
    };
    return ComponentTween(rect, &rect, MakeLerp(std::move(getter), std::move(setter), to), duration);
}

// Has no target and no link, so KillTweensOf cannot find it until SetTarget is called on the
// handle. Started outside a component's hook, it runs until it ends or is killed through its
// handle or KillAll.
TweenHandle Tweens::DOValue(float from, float to, float duration, std::function<void(float)> setter) {
    return Add(MakeLerp<float>([from] { return from; }, std::move(setter), to), duration, nullptr);
}

// The getter runs once, at the first step after the delay, and not here. Whatever the two
// functions capture must stay valid until then and for the whole run; SetLink ties the tween to an
// owner.
TweenHandle Tweens::To(std::function<float()> getter, std::function<void(float)> setter, float to,
                       float duration) {
    return Add(MakeLerp(std::move(getter), std::move(setter), to), duration, nullptr);
}

TweenHandle Tweens::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 to,
                       float duration) {
    return Add(MakeLerp(std::move(getter), std::move(setter), to), duration, nullptr);
}

TweenHandle Tweens::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 to,
                       float duration) {
    return Add(MakeLerp(std::move(getter), std::move(setter), to), duration, nullptr);
}

TweenHandle Tweens::To(std::function<Color()> getter, std::function<void(Color)> setter, Color to,
                       float duration) {
    return Add(MakeLerp(std::move(getter), std::move(setter), to), duration, nullptr);
}

// The wait is the duration of a tween that has no player, so OnComplete is where the delayed work
// goes.
TweenHandle Tweens::Delay(float seconds) {
    return Add(nullptr, seconds, nullptr);
}

// Gives the number of tweens stopped. One whose owner is already gone but which has not been
// stepped since is counted too, though Complete then ends it without applying a value or running
// its callback.
int Tweens::KillTweensOf(const void* target, bool complete) {
    // Null is the target of value tweens and waits, so matching it would stop tweens that have
    // nothing to do with each other.
    if (target == nullptr) return 0;
    int killed = 0;
    // Completion callbacks may start tweens of the same target; those are not killed.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        // Held by value, since a completion callback can grow the vector under the loop.
        const std::shared_ptr<TweenState> state = tweens_[i];
        if (!state->active || state->target != target) continue;
        ++killed;
        if (complete) {
            state->Complete();
        } else {
            state->active = false;
        }
    }
    return killed;
}

bool Tweens::IsTweening(const void* target) const {
    if (target == nullptr) return false;
    return std::any_of(tweens_.begin(), tweens_.end(), [target](const std::shared_ptr<TweenState>& s) {
        // A tween whose owner was destroyed keeps its active flag until its next step, so the
        // links are tested as well.
        return s->active && s->target == target && s->LinksAlive();
    });
}

void Tweens::KillAll(bool complete) {
    // Taken before the loop, so tweens that completion callbacks start are left running.
    const std::size_t count = tweens_.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::shared_ptr<TweenState> state = tweens_[i];
        if (!state->active) continue;
        if (complete) {
            state->Complete();
        } else {
            // No callback runs and the value stays where the last step put it.
            state->active = false;
        }
    }
}

}  // namespace nw
