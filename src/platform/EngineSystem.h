#pragma once

namespace nw {

class Engine;

/// A piece of the engine that runs at fixed moments of every frame (physics, tweens, input).
/// Systems are created on first use through Engine::System<T>() and live as long as the engine.
class EngineSystem {
public:
    explicit EngineSystem(Engine& engine) : engine_(engine) {}
    EngineSystem(const EngineSystem&) = delete;
    EngineSystem& operator=(const EngineSystem&) = delete;
    virtual ~EngineSystem() = default;

    /// Start of a frame, before any fixed step (the input of the frame is in place).
    virtual void BeginFrame() {}
    /// After every component's fixed-step hook, once per fixed step.
    virtual void AfterFixedUpdate(float /*step*/) {}
    /// After the frame's updates and timed tasks, before the late updates.
    virtual void AfterUpdate() {}
    /// After everything else of the frame, before destroyed objects go away.
    virtual void EndFrame() {}

protected:
    Engine& GetEngine() const { return engine_; }

private:
    Engine& engine_;
};

}  // namespace nw
