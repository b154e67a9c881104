#include "GameSession.h"

#include <cstdlib>

#include <fmt/core.h>

#include "core/ConsumableManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "platform/DataPaths.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SqliteKeyValueStore.h"
#include "platform/TapRouter.h"
#include "platform/TypeRegistry.h"

namespace nw {

GameSession::GameSession(SessionOptions options) : options_(std::move(options)) {}

GameSession::~GameSession() {
    engine_.reset();
    InitLogging({});  // the next session may write its log elsewhere
}

std::filesystem::path GameSession::DefaultAssetDirectory() {
    if (const char* env = std::getenv("NILEWORK_ASSETS"); env != nullptr && *env != '\0') return env;
    return NW_DEFAULT_ASSET_DIR;
}

bool GameSession::Start() {
    std::filesystem::path dataDirectory =
        options_.dataDirectory.empty() ? DefaultDataDirectory() : options_.dataDirectory;
    SetStderrLogging(options_.logToStderr);
    if (!EnsurePrivateDirectory(dataDirectory)) return false;
    InitLogging(dataDirectory / "nilework.log");

    Engine::Options engineOptions;
    engineOptions.assetDirectory =
        options_.assetDirectory.empty() ? DefaultAssetDirectory() : options_.assetDirectory;
    engineOptions.randomSeed = options_.seed;
    engineOptions.store = SqliteKeyValueStore::Open(dataDirectory / "save.db");
    if (!engineOptions.store) return false;
    engine_ = std::make_unique<Engine>(std::move(engineOptions));
    RegisterGameTypes(engine_->Types());
    // Taps reach colliders through the router; it brings the input state with it.
    engine_->System<TapRouter>();
    engine_->SetBuildScenes({"Game", "BuildScene"});
    if (!engine_->LoadScene(0)) return false;
    if (options_.completeIntro) {
        if (DataManager* data = DataManager::Instance();
            data != nullptr && !data->HasCompletedTutorial(TutorialStepName::IntroEnd)) {
            data->CompleteTutorial(TutorialStepName::IntroEnd);
        }
    }
    return true;
}

void GameSession::Play(double seconds) {
    engine_->RunFor(seconds, options_.frameSeconds);
}

void GameSession::Quit() {
    if (!engine_) return;
    engine_->Quit();
}

std::string GameSession::Report() const {
    std::string report;
    if (ConsumableManager* money = ConsumableManager::Instance()) {
        report += fmt::format("SilverCoin: {}\nGoldBar: {}\nDiamond: {}\n", money->silverCoin.value,
                              money->goldBar.value, money->diamond.value);
    }
    if (DataManager* data = DataManager::Instance()) {
        report += fmt::format("Minutes away: {}\nLast tutorial step: {}\n", data->minutesOffline,
                              data->LastTutorialStep());
    }
    if (GameManager* game = GameManager::Instance()) {
        report += fmt::format("Player XP: {}\nBlocks: {}\n", game->currentPlayerXP(), game->Block_Amount());
    }
    report += fmt::format("Game time: {:.1f} s\n", engine_->Time().time);
    return report;
}

}  // namespace nw
