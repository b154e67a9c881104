#pragma once

#include "Component.h"

namespace nw {

/// A particle effect: the front end draws it while it plays.
class ParticleSystem : public Component {
    NW_COMPONENT(ParticleSystem)
public:
    void Play() {
        playing = true;
        ++plays;
    }
    void Stop() { playing = false; }
    bool IsPlaying() const { return playing; }
    int Plays() const { return plays; }

private:
    bool playing = false;
    int plays = 0;
};

}  // namespace nw
