#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Ref.h"

namespace nw {

/// Base of a scene-wide manager: the one active T in the loaded scenes, found on first use.
template <class T>
class Singleton : public Component {
public:
    /// The scene's T, or null when there is none.
    static T* Instance() {
        if (T* cached = instance_.Get()) return cached;
        Engine* engine = Engine::Current();
        if (engine == nullptr) return nullptr;
        const std::vector<T*> found = engine->FindObjectsOfType<T>();
        if (found.empty()) return nullptr;
        if (found.size() > 1) {
            Debug::LogError("There is more than one " + std::string(T::kTypeName) + " in the scene.");
        }
        instance_ = Ref<T>(found.front());
        return found.front();
    }

    void OnDestroy() override {
        if (instance_.Refers(this)) instance_.Reset();
    }

private:
    static inline Ref<T> instance_;
};

}  // namespace nw
