#pragma once

#include <array>
#include <type_traits>

namespace nw {

class Engine;

/// The moments of a frame at which systems run.
enum class SystemHook { BeginFrame, AfterFixedUpdate, AfterUpdate, EndFrame };
inline constexpr int kSystemHookCount = 4;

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

/// Which hooks the system type T overrides, seen at compile time: the engine calls a system only at
/// the moments it uses.
template <class T>
constexpr std::array<bool, kSystemHookCount> SystemHooksOf() {
    return {!std::is_same_v<decltype(&T::BeginFrame), decltype(&EngineSystem::BeginFrame)>,
            !std::is_same_v<decltype(&T::AfterFixedUpdate), decltype(&EngineSystem::AfterFixedUpdate)>,
            !std::is_same_v<decltype(&T::AfterUpdate), decltype(&EngineSystem::AfterUpdate)>,
            !std::is_same_v<decltype(&T::EndFrame), decltype(&EngineSystem::EndFrame)>};
}

}  // namespace nw
