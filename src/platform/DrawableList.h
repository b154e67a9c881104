#pragma once

#include <vector>

#include "platform/EngineSystem.h"

namespace nw {

class Canvas;
class ParticleSystem;
class Renderer;

/// The enabled renderers, particle effects and canvases, kept as they enable and disable, so the front end
/// draws a frame without searching the scenes. Entries leave in OnDisable, before their memory goes.
class DrawableList final : public EngineSystem {
public:
    explicit DrawableList(Engine& engine) : EngineSystem(engine) {}

    const std::vector<Renderer*>& Renderers() const { return renderers_; }
    const std::vector<ParticleSystem*>& ParticleSystems() const { return particles_; }
    /// In the order they were enabled.
    const std::vector<Canvas*>& Canvases() const { return canvases_; }

    void Add(Renderer& renderer, int& slot);
    void Remove(Renderer& renderer, int& slot);
    void Add(ParticleSystem& particles, int& slot);
    void Remove(ParticleSystem& particles, int& slot);
    void Add(Canvas& canvas, int& slot);
    void Remove(Canvas& canvas, int& slot);

private:
    // Each entry knows its slot, so leaving is a swap with the last entry instead of a search.
    template <class T>
    static void Add(std::vector<T*>& list, T* item, int& slot) {
        if (slot >= 0) return;
        slot = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item, int& slot) {
        if (slot < 0 || slot >= static_cast<int>(list.size()) ||
            list[static_cast<std::size_t>(slot)] != item) {
            slot = -1;
            return;
        }
        T* last = list.back();
        list[static_cast<std::size_t>(slot)] = last;
        list.pop_back();
        if (last != item) last->drawableSlot_ = slot;
        slot = -1;
    }

    std::vector<Renderer*> renderers_;
    std::vector<ParticleSystem*> particles_;
    std::vector<Canvas*> canvases_;
};

}  // namespace nw
