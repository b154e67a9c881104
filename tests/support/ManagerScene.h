#pragma once

#include <chrono>
#include <memory>

#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/base/ConsumableManager.h"
#include "platform/Engine.h"
#include "platform/MemoryKeyValueStore.h"

namespace nw::test {

/// An engine with a memory store and a wall clock the test moves by hand.
struct TestEngine {
    std::chrono::system_clock::time_point now =
        std::chrono::system_clock::time_point(std::chrono::hours(500000));
    MemoryKeyValueStore* store = nullptr;
    std::unique_ptr<Engine> engine;

    TestEngine() { Open(std::make_unique<MemoryKeyValueStore>()); }

    /// Closes the game and opens it again: only what was flushed survives.
    void Restart() { Open(store->CommittedCopy()); }

    void Open(std::unique_ptr<MemoryKeyValueStore> nextStore) {
        engine.reset();
        store = nextStore.get();
        Engine::Options options;
        options.store = std::move(nextStore);
        options.wallClock = [this] { return now; };
        engine = std::make_unique<Engine>(std::move(options));
    }
};

/// The managers of the main scene built in code: currencies, game manager with three areas, data manager.
struct ManagerScene {
    ConsumableManager* money = nullptr;
    GameManager* game = nullptr;
    DataManager* data = nullptr;
    std::vector<AreaManager*> areas;

    explicit ManagerScene(Engine& engine, int areaCount = 3) {
        Scene& scene = engine.CreateScene("Game", 0);
        engine.SetActiveScene(scene);
        std::vector<GameObject*> built;
        GameObject& managers = engine.CreateDormant(scene, "Managers", nullptr);
        built.push_back(&managers);
        // The data manager is added first on purpose: its load must still run after the others.
        data = &managers.AddComponent<DataManager>();
        money = &managers.AddComponent<ConsumableManager>();
        game = &managers.AddComponent<GameManager>();
        data->gameManager = Ref<GameManager>(game);
        game->data = Ref<DataManager>(data);
        for (int i = 0; i < areaCount; ++i) {
            GameObject& object = engine.CreateDormant(scene, "Area" + std::to_string(i), nullptr);
            built.push_back(&object);
            AreaManager& manager = object.AddComponent<AreaManager>();
            Area& area = object.AddComponent<Area>();
            manager.area = Ref<Area>(&area);
            game->areaManagers.emplace_back(&manager);
            areas.push_back(&manager);
        }
        engine.Awaken(built);
    }
};

}  // namespace nw::test
