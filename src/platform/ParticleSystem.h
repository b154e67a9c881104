#pragma once

#include "Component.h"
#include "FieldVisitor.h"
#include "Math.h"

namespace nw {

/// A particle effect: the front end draws a burst of `burstCount` specks of `startColor` spreading
/// `radius` from the object over `duration` seconds, repeated while it plays.
class ParticleSystem : public Component {
    NW_COMPONENT(ParticleSystem)
public:
    Color startColor{1.0f, 0.85f, 0.35f, 1.0f};
    float startSize = 0.15f;
    float radius = 0.8f;
    float duration = 0.6f;
    int burstCount = 12;

    void Play() {
        playing = true;
        ++plays;
    }
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }
    int Plays() const { return plays; }

    void OnEnable() override;
    void OnDisable() override;
    void VisitFields(FieldVisitor& v) override {
        v("startColor", startColor);
        v("startSize", startSize, {.min = 0.0, .max = 100.0});
        v("radius", radius, {.min = 0.0, .max = 100.0});
        v("duration", duration, {.min = 0.01, .max = 60.0});
        v("burstCount", burstCount, {.min = 0, .max = 256});
    }

private:
    friend class DrawableList;
    int drawableSlot_ = -1;
    bool playing = false;
    int plays = 0;
};

}  // namespace nw
