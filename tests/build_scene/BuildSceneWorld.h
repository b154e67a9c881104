#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "build_scene/BuildManager.h"
#include "build_scene/Dragger.h"
#include "build_scene/GridManager.h"
#include "build_scene/LevelGridSetupSO.h"
#include "build_scene/Pieces.h"
#include "build_scene/PiecesManagerSO.h"
#include "build_scene/RandomSpawn.h"
#include "core/GameTypes.h"
#include "platform/Camera.h"
#include "platform/Canvas.h"
#include "platform/Collider.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/Outline.h"
#include "platform/Transform.h"
#include "support/ManagerScene.h"

namespace nw::test {

/// What the saved record holds when the build scene opens.
struct BuildRecord {
    std::vector<int> blocksPerLevel{3, 0, 0, 0, 0};
    std::vector<bool> gridFilledBlocks;
    int lastBuiltIndex = 0;

    static BuildRecord Blocks(std::vector<int> counts) {
        BuildRecord record;
        record.blocksPerLevel = std::move(counts);
        return record;
    }
};

/// The main scene's managers and an open build scene built in code from the templates under
/// tests/build_scene/fixtures. The camera stands at (0, 1, -10) looking along +z; the ground's top is
/// at y = -0.5, so a unit piece rests at y = 0; the grid stands at z = 5 with cells at y = 2:
/// C0 level 1 at x = -3, C1 level 1 at x = 0, C2 level 2 at x = 1.2, C3 level 3 at x = 4 (TestGrid,
/// building 0), or TestGridFlawed as building 1.
struct BuildSceneWorld {
    std::unique_ptr<Engine> engine;
    std::unique_ptr<ManagerScene> main;
    std::shared_ptr<PiecesManagerSO> piecesSO = std::make_shared<PiecesManagerSO>();
    BuildManager* build = nullptr;
    Dragger* dragger = nullptr;
    Camera* cam = nullptr;
    Canvas* canvas = nullptr;
    GameObject* ground = nullptr;

    /// With `open` false the build scene is left for Open().
    explicit BuildSceneWorld(const BuildRecord& record = {}, bool open = true) {
        Engine::Options options;
        options.assetDirectory = std::filesystem::path(NW_SOURCE_DIR) / "tests/build_scene/fixtures";
        engine = std::make_unique<Engine>(std::move(options));
        RegisterGameTypes(engine->Types());
        main = std::make_unique<ManagerScene>(*engine);
        PlayerData& data = main->data->Player_Data();
        data.blocksPerLevel = record.blocksPerLevel;
        data.gridFilledBlocks = record.gridFilledBlocks;
        data.lastBuiltIndex = record.lastBuiltIndex;

        piecesSO->name = "TestPieces";
        for (int level = 1; level <= 5; ++level)
            piecesSO->pieces.push_back({"TestPiece" + std::to_string(level)});
        AddRecipe({1, 1}, "TestPiece2");
        AddRecipe({1, 2}, "TestPiece3");
        AddRecipe({2, 3}, "NoSuchPiece");
        AddRecipe({3, 3}, "TestPiece4");
        AddRecipe({4, 4}, "TestPiece5");
        piecesSO->OnLoaded();
        if (open) Open();
    }

    void AddRecipe(std::vector<int> levels, std::string result) {
        piecesSO->recipes.push_back({"", std::move(levels), {std::move(result)}});
    }

    /// Opens the build scene over the main one.
    void Open() {
        Scene& scene = engine->CreateScene("BuildScene");
        engine->SetActiveScene(scene);
        std::vector<GameObject*> built;
        const auto make = [&](std::string name, Vector3 position) -> GameObject& {
            GameObject& object = engine->CreateDormant(scene, std::move(name), nullptr);
            object.GetTransform().SetPosition(position);
            built.push_back(&object);
            return object;
        };
        GameObject& cameraObject = make("BuildCamera", Vector3(0, 1, -10));
        cam = &cameraObject.AddComponent<Camera>();
        ground = &make("Ground", Vector3(0, -1, 0));
        ground->tag = "Droppable";
        ground->AddComponent<BoxCollider>().size = Vector3(40, 1, 40);
        GameObject& spawn = make("Spawn", Vector3(0, 3, 0));
        RandomSpawn& point = spawn.AddComponent<RandomSpawn>();
        GameObject& gridParent = make("GridParent", Vector3(0, 0, 5));
        GameObject& piecesParent = make("PiecesParent", Vector3(0));
        GameObject& canvasObject = make("BuildCanvas", Vector3(0));
        canvas = &canvasObject.AddComponent<Canvas>();
        GameObject& manager = make("BuildManager", Vector3(0));
        dragger = &manager.AddComponent<Dragger>();
        dragger->cam = cam;
        build = &manager.AddComponent<BuildManager>();
        build->piecesManagerSO = piecesSO;
        build->gridSetupSO = std::make_shared<LevelGridSetupSO>();
        build->gridSetupSO->name = "TestGrids";
        build->gridSetupSO->levelInfos.push_back({{{"TestGrid"}, {"TestGridFlawed"}}});
        build->gridParent = &gridParent;
        build->piecesParent = &piecesParent;
        build->spawnPoints.emplace_back(&point);
        build->buildCam = cam;
        build->buildCanvas = canvas;
        engine->Awaken(built);
    }

    PlayerData& Record() { return main->data->Player_Data(); }
    GridManager& Grid() { return *build->currentGrid; }
    Pieces& Cell(int index) { return *Grid().gridPoints[static_cast<std::size_t>(index)]; }
    Pieces& Piece(int index) { return *build->piecesInScene[static_cast<std::size_t>(index)]; }

    /// A piece of the scene moved to a place on the ground (resting at y = 0).
    Pieces& PieceAt(int index, float x, float z) {
        Pieces& piece = Piece(index);
        piece.GetTransform().SetPosition(Vector3(x, 0, z));
        return piece;
    }

    /// Gives every piece in the scene a highlight, off, as the piece templates of the game have.
    void AddOutlines() {
        for (const Ref<Pieces>& piece : build->piecesInScene) {
            Outline& outline = piece->GetGameObject().AddComponent<Outline>();
            outline.SetEnabled(false);
            piece->outline = &outline;
        }
    }

    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 screen = cam->WorldToScreenPoint(world);
        return Vector2(screen.x, screen.y);
    }

    void Frame() { engine->Frame(1.0f / 60.0f); }
    void Play(double seconds) {
        for (double t = 0.0; t < seconds - 1e-9; t += 1.0 / 60.0) Frame();
    }

    /// A finger pressed at `from`, moved to `to` over a few frames and lifted there.
    void Drag(Vector2 from, Vector2 to, int moveFrames = 4) {
        Input& input = engine->System<Input>();
        input.PressTouch(0, from);
        Frame();
        for (int i = 1; i <= moveFrames; ++i) {
            input.MoveTouch(0, from + (to - from) * (static_cast<float>(i) / static_cast<float>(moveFrames)));
            Frame();
        }
        input.ReleaseTouch(0, to);
        Frame();
    }

    void Close() {
        engine->UnloadSceneAsync("BuildScene");
        Frame();
    }
};

}  // namespace nw::test
