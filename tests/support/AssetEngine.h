#pragma once

#include <filesystem>
#include <list>
#include <memory>
#include <string_view>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "core/GameTypes.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/SceneBuilder.h"
#include "platform/SceneLoader.h"
#include "support/ManagerScene.h"

namespace nw::test {

/// An engine that reads the game's own assets, so tests build the templates the game uses, on the
/// managers of ManagerScene.
struct AssetEngine {
    std::unique_ptr<Engine> engine;
    ManagerScene* managers = nullptr;

    AssetEngine() {
        Engine::Options options;
        options.assetDirectory = std::filesystem::path(NW_SOURCE_DIR) / "assets";
        engine = std::make_unique<Engine>(std::move(options));
        RegisterGameTypes(engine->Types());
        scene_ = std::make_unique<ManagerScene>(*engine);
        managers = scene_.get();
    }

    /// A live instance of assets/templates/<name>.json.
    GameObject& Instantiate(std::string_view name, Transform* parent = nullptr) {
        GameObject* object = SceneLoader::Instantiate(*engine, name, parent);
        EXPECT_NE(object, nullptr) << name;
        if (object == nullptr) return engine->CreateGameObject("missing " + std::string(name));
        return *object;
    }

    /// The component on the object at `path` below `root`.
    template <class T>
    T& At(GameObject& root, std::string_view path) {
        Transform* found = root.GetTransform().Find(path);
        T* component = found != nullptr ? found->GetGameObject().GetComponent<T>() : nullptr;
        EXPECT_NE(component, nullptr) << path;
        if (component == nullptr) return root.AddComponent<T>();
        return *component;
    }

    /// The object at `path` below `root` (`root` itself when it is missing, after a failure).
    GameObject& Child(GameObject& root, std::string_view path) {
        Transform* found = root.GetTransform().Find(path);
        EXPECT_NE(found, nullptr) << path;
        return found != nullptr ? found->GetGameObject() : root;
    }

    /// Objects built from scene text (with the template files at hand), awake; the first is returned.
    GameObject& Build(nlohmann::ordered_json objects) {
        SceneBuilder builder(*engine, engine->ActiveScene(), "test scene");
        // The builder reads the fields from the text itself, so the text stays with the test.
        texts_.push_back(std::move(objects));
        builder.BuildScene(texts_.back(), nullptr);
        builder.ReadFields();
        EXPECT_TRUE(builder.Ok()) << builder.Errors();
        std::vector<GameObject*> built = builder.Built();
        if (built.empty()) return engine->CreateGameObject("nothing built");
        engine->Awaken(built);
        return *built.front();
    }

    /// Plays `seconds` of game time in 60 frames a second.
    void Play(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) engine->Frame(1.0f / 60.0f);
    }

private:
    std::unique_ptr<ManagerScene> scene_;
    std::list<nlohmann::ordered_json> texts_;
};

}  // namespace nw::test
