/*
 * Runs one game from the locking of its data folder to the final quit, and measures what it earns.
 * Start must succeed before the run can advance; Frame and Play then step the engine, and the
 * first of them to run records the baselines from which the earnings and times are counted. Both
 * look for a pending quit signal before they step, and do nothing once the session has quit. The
 * game's managers are looked up at each use and may be null, in which case a figure falls back to
 * zero or its part of the report is left out.
 */
#include "GameSession.h"

#include <pthread.h>
#include <signal.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include <fmt/core.h>

#include "areas/Area.h"
#include "areas/AreaManager.h"
#include "core/DataManager.h"
#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "core/base/ConsumableManager.h"
#include "platform/DataPaths.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/MemoryKeyValueStore.h"
#include "platform/SqliteKeyValueStore.h"
#include "platform/TapRouter.h"
#include "platform/TypeRegistry.h"
#include "platform/UiEventSystem.h"
#include "production/Facility.h"
#include "production/StorageFacility.h"
#include "production/WorkSpot.h"

namespace nw {

// Opens nothing; Start does the work that can fail and returns the outcome.
GameSession::GameSession(SessionOptions options) : options_(std::move(options)) {}

namespace {

// One set for both blocking and fetching. The list in TakeQuitSignal has to name the same signals,
// or a blocked one would stay pending unseen.
sigset_t QuitSignals() {
    sigset_t set;
    sigemptyset(&set);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&set, signal);
    return set;
}

// The quit signal waiting for this thread, taken off the queue; 0 when none is.
int TakeQuitSignal() {
    // Looks without removing anything, so the usual case of no signal ends early.
    sigset_t pending;
    if (sigpending(&pending) != 0) return 0;
    const sigset_t quit = QuitSignals();
    bool waiting = false;
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM})
        waiting = waiting || sigismember(&pending, signal) == 1;
    if (!waiting) return 0;
    // A zero timeout makes sigtimedwait return at once, with -1 if nothing is there. It takes one
    // signal per call.
    const timespec now{};
    const int signal = sigtimedwait(&quit, nullptr, &now);
    return signal > 0 ? signal : 0;
}

}  // namespace

void GameSession::BlockQuitSignals() {
    // Adds to the thread's mask and leaves other blocked signals blocked. Without this the default
    // action would end the process before a frame could notice the signal.
    const sigset_t quit = QuitSignals();
    pthread_sigmask(SIG_BLOCK, &quit, nullptr);
}

GameSession::~GameSession() {
    // The engine was given the save store, so it goes before the lock; the other way round,
    // another process could enter the folder while the store is still in use.
    engine_.reset();
    lock_.reset();
    InitLogging({});  // the next session may write its log elsewhere
}

std::filesystem::path GameSession::DefaultAssetDirectory() {
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("NILEWORK_ASSETS"); env != nullptr && *env != '\0') return env;
    return NW_DEFAULT_ASSET_DIR;
}

bool GameSession::Start() {
    std::filesystem::path dataDirectory =
        options_.dataDirectory.empty() ? DefaultDataDirectory() : options_.dataDirectory;
    // Set ahead of the first step that can fail, so that its messages already follow the option.
    SetStderrLogging(options_.logToStderr);
    if (!EnsurePrivateDirectory(dataDirectory)) return false;
    // Before anything touches the folder: a second instance must leave the first one's store alone.
    DataDirectoryLock::Attempt locking = DataDirectoryLock::Acquire(dataDirectory);
    if (!locking.lock) {
        // A known owner is kept for the caller to report through AlreadyRunningPid and is not
        // logged; other failures to lock are logged here.
        if (locking.ownerPid != 0) {
            alreadyRunningPid_ = locking.ownerPid;
        } else {
            Debug::LogError(locking.error);
        }
        return false;
    }
    // Moved into the member so that the folder stays held after Start returns. The log is opened
    // only now, which keeps a refused second instance out of the first one's log.
    lock_ = std::move(locking.lock);
    InitLogging(dataDirectory / "nilework.log");

    Engine::Options engineOptions;
    engineOptions.assetDirectory =
        options_.assetDirectory.empty() ? DefaultAssetDirectory() : options_.assetDirectory;
    engineOptions.randomSeed = options_.seed;
    engineOptions.store = SqliteKeyValueStore::Open(dataDirectory / "save.db");
    if (!engineOptions.store) return false;
    engine_ = std::make_unique<Engine>(std::move(engineOptions));
    // Types, systems and the scene list are set up before LoadScene(0), where 0 picks the first
    // name of that list.
    RegisterGameTypes(engine_->Types());
    // Taps reach colliders through the router (which brings the input state with it) unless the
    // interface on top takes them first.
    engine_->System<TapRouter>();
    engine_->System<UiEventSystem>();
    engine_->SetBuildScenes({"Game", "BuildScene"});
    if (!engine_->LoadScene(0)) return false;
    // This and the unlocking below follow the scene load, since they act on managers looked up in
    // the running game. A step already completed, or an area already unlocked, is left alone.
    if (options_.completeIntro) {
        if (DataManager* data = DataManager::Instance();
            data != nullptr && !data->HasCompletedTutorial(TutorialStepName::IntroEnd)) {
            data->CompleteTutorial(TutorialStepName::IntroEnd);
        }
    }
    if (options_.unlockAreas) {
        if (GameManager* game = GameManager::Instance()) {
            for (const Ref<AreaManager>& manager : game->areaManagers) {
                if (manager && !manager->isUnlocked) manager->QuickUnlock();
            }
        }
    }
    return true;
}

namespace {
constexpr double kMinute = 60.0;
}  // namespace

// The running total kept in the player's data, which may include earlier sessions; Earned
// subtracts the baseline.
double GameSession::TotalEarned() const {
    const DataManager* data = DataManager::Instance();
    return data != nullptr ? data->Player_Data().totalMoneyEarned : 0.0;
}

double GameSession::Earned() const {
    return playing_ ? TotalEarned() - earnedBefore_ : 0.0;
}

// Reads Time().time, while the minute boundaries use unscaledTime, so the two counts agree only as
// long as both clocks advance alike.
double GameSession::MinutesPlayed() const {
    return playing_ && engine_ ? (engine_->Time().time - timeBefore_) / kMinute : 0.0;
}

void GameSession::BeginPlaying() {
    // Called ahead of each Frame and Play; later calls must not move the baselines.
    if (playing_) return;
    // Earnings count from here: offline gains credited while starting are not play.
    playing_ = true;
    // Both start from one reading, so the first minute's figure begins where the session's
    // earnings begin.
    earnedBefore_ = earnedAtMinute_ = TotalEarned();
    timeBefore_ = engine_->Time().time;
    playedBefore_ = engine_->Time().unscaledTime;
    const GameManager* game = GameManager::Instance();
    areaEarnedBefore_ = game != nullptr ? game->EarnedByArea() : std::vector<double>{};
}

double GameSession::EarnedInArea(std::size_t area) const {
    const GameManager* game = playing_ ? GameManager::Instance() : nullptr;
    if (game == nullptr || area >= game->EarnedByArea().size()) return 0.0;
    // An area that was not in the list at the start counts from zero; one outside the present list
    // earns 0.
    const double before = area < areaEarnedBefore_.size() ? areaEarnedBefore_[area] : 0.0;
    return game->EarnedByArea()[area] - before;
}

void GameSession::CountMinutes() {
    // The number of stored figures tells which minute closes next: with two stored, the third
    // closes at 180 s. The small tolerance absorbs rounding in the clock. If one long frame
    // crosses several boundaries, the first of those minutes gets the whole gain and the others
    // get 0.
    while (engine_->Time().unscaledTime - playedBefore_ + 1e-9 >=
           kMinute * static_cast<double>(earnedPerMinute_.size() + 1)) {
        const double now = TotalEarned();
        earnedPerMinute_.push_back(now - earnedAtMinute_);
        earnedAtMinute_ = now;
    }
}

bool GameSession::CheckQuitSignals() {
    // Returns quit_ even when signals are not watched, which is how Frame and Play stay idle after
    // a plain Quit.
    if (!options_.watchSignals || quit_) return quit_;
    const int signal = TakeQuitSignal();
    if (signal == 0) return false;
    quitSignal_ = signal;
    // sigabbrev_np returns the name without its prefix, such as "TERM", hence the literal SIG.
    Debug::Log(fmt::format("Received SIG{}: saving and quitting", sigabbrev_np(signal)));
    Quit();
    return true;
}

std::string GameSession::SaveProblem() const {
    // The engine is tested first, so a session that never got that far reports no problem.
    const DataManager* data = engine_ ? DataManager::Instance() : nullptr;
    return data != nullptr ? data->SaveProblem() : std::string();
}

void GameSession::Frame(float realSeconds) {
    if (!engine_ || CheckQuitSignals()) return;
    // Baselines come before the engine moves, or the first frame's earnings would be lost; minutes
    // are counted after it, when the clock has advanced.
    BeginPlaying();
    engine_->Frame(realSeconds);
    CountMinutes();
}

void GameSession::Play(double seconds) {
    if (!engine_ || CheckQuitSignals()) return;
    BeginPlaying();
    // A frame length of zero or less would never advance the clock, so it falls back to 1/60 s.
    const float frame = options_.frameSeconds > 0.0f ? options_.frameSeconds : 1.0f / 60.0f;
    // At 60 frames per second this looks about once per second of game time. The counter lives
    // outside the loop, so minute boundaries do not restart it.
    constexpr int kFramesPerSignalCheck = 64;
    int frames = 0;
    // Runs up to each minute boundary so every whole minute gets its own figure.
    double left = seconds;
    while (left > 1e-9) {
        // A fresh Play(90) runs 60 s, closes the first minute, then runs the remaining 30 s.
        const double boundary = kMinute * static_cast<double>(earnedPerMinute_.size() + 1);
        const double toBoundary = boundary - (engine_->Time().unscaledTime - playedBefore_);
        const double before = engine_->Time().unscaledTime;
        // Engine::RunFor frame by frame, with a look for quit signals between frames.
        const double end = before + std::min(left, std::max(toBoundary, 1e-6));
        while (engine_->Time().unscaledTime + 1e-9 < end && !engine_->QuitRequested()) {
            // The last frame is cut short to land on `end` instead of overshooting it.
            engine_->Frame(static_cast<float>(std::min<double>(frame, end - engine_->Time().unscaledTime)));
            if (++frames % kFramesPerSignalCheck == 0 && CheckQuitSignals()) return;
        }
        // Measured from the clock, so a stretch cut short by a quit request takes off only what
        // was really played. The next pass then runs nothing and the loop ends.
        const double ran = engine_->Time().unscaledTime - before;
        if (!(ran > 0.0)) break;  // the game asked to quit
        left -= ran;
        CountMinutes();
    }
}

void GameSession::Quit() {
    if (!engine_ || quit_) return;
    // Set before the engine is told, so a second call returns at once. The engine object itself
    // stays, and Report still works afterwards.
    quit_ = true;
    engine_->Quit();
}

std::string GameSession::Report() const {
    std::string report;
    if (!engine_) return report;
    if (ConsumableManager* money = ConsumableManager::Instance()) {
        report += fmt::format("SilverCoin: {}\nGoldBar: {}\nDiamond: {}\n", money->silverCoin.value,
                              money->goldBar.value, money->diamond.value);
    }
    // Zero before play begins; the tests on it below also guard the divisions.
    const double minutes = MinutesPlayed();
    if (minutes > 0.0) {
        report += fmt::format("Earned: {:.0f} SilverCoin in {:.1f} min ({:.0f} per minute)\n", Earned(),
                              minutes, Earned() / minutes);
    }
    // minmax_element on an empty list would return end iterators, which must not be dereferenced.
    if (!earnedPerMinute_.empty()) {
        const auto [low, high] = std::minmax_element(earnedPerMinute_.begin(), earnedPerMinute_.end());
        report += fmt::format("Per minute: last {:.0f}, lowest {:.0f}, highest {:.0f}\n",
                              earnedPerMinute_.back(), *low, *high);
    }
    if (DataManager* data = DataManager::Instance()) {
        report += fmt::format("Minutes away: {}\nLast tutorial step: {}\n", data->minutesOffline,
                              data->LastTutorialStep());
    }
    if (GameManager* game = GameManager::Instance()) {
        report += fmt::format("Player XP: {}\nPlayer level: {}\nBlocks: {}\n", game->currentPlayerXP(),
                              game->Player_Level(), game->Block_Amount());
        for (std::size_t i = 0; i < game->areaManagers.size(); ++i) {
            const AreaManager* manager = game->areaManagers[i].Get();
            // A null entry is skipped but keeps its place, so `i` still matches the names in
            // gainsSO and the index EarnedInArea expects.
            if (manager == nullptr) continue;
            const std::string name = game->gainsSO && i < game->gainsSO->areas.size()
                                         ? game->gainsSO->areas[i].name
                                         : fmt::format("Area {}", i);
            // Blocks only for an area whose pyramid is raised by builders.
            const bool hasBlocks = manager->blocksNeeded > 0 || manager->blocksDelivered > 0;
            const std::string blocks = fmt::format("{}/{}", manager->blocksDelivered, manager->blocksNeeded);
            // A locked area gets one line with its price, 0 without an areaInfo, and its
            // facilities are not listed.
            if (!manager->isUnlocked) {
                const double price = manager->areaInfo ? manager->areaInfo->price : 0.0;
                if (manager->isBuilding) {
                    report += fmt::format("{}: building {} (price {:.0f})\n", name, blocks, price);
                } else {
                    report += fmt::format("{}: locked{} (price {:.0f})\n", name,
                                          hasBlocks ? ", blocks " + blocks : "", price);
                }
                continue;
            }
            std::string spots;
            std::string storages;
            std::string broken;
            const Area* area = manager->area.Get();
            // The null test sits in the loop condition, so an area without an object falls through
            // to "no facilities".
            for (std::size_t f = 0; area != nullptr && f < area->facilities.size(); ++f) {
                const Facility* facility = area->facilities[f].Get();
                if (facility == nullptr) continue;
                // Shows workers out of spots, as in "Name 2/5"; a comma goes in front of each
                // entry but the first.
                spots += fmt::format("{}{} {}/{}", spots.empty() ? "" : ", ", facility->facilityName,
                                     facility->Worker_Amount(), facility->workSpots.size());
                // A storage facility appears in both lists: its workers above, its fill level
                // here.
                if (const auto* storage = dynamic_cast<const StorageFacility*>(facility)) {
                    storages += fmt::format("{}{} {}/{}", storages.empty() ? "" : ", ", storage->facilityName,
                                            storage->Current_Amount(), storage->Max_Capacity());
                }
                for (const Ref<WorkSpot>& spot : facility->workSpots) {
                    if (spot && spot->Is_Broken()) {
                        // Spots are indexed from 0 and shown from 1.
                        broken += fmt::format("{}{} spot {}", broken.empty() ? "" : ", ",
                                              facility->facilityName, spot->index + 1);
                    }
                }
            }
            report += fmt::format("{}: unlocked{}: {}\n", name, hasBlocks ? ", blocks " + blocks : "",
                                  spots.empty() ? "no facilities" : spots);
            if (!storages.empty()) report += fmt::format("  storage: {}\n", storages);
            if (minutes > 0.0) {
                const double earned = EarnedInArea(i);
                report += fmt::format("  earned: {:.0f} SilverCoin ({:.0f} per minute)\n", earned,
                                      earned / minutes);
            }
            // Nobody taps during a headless run, so a broken machine stays broken.
            if (!broken.empty()) report += fmt::format("  broken, waiting for a tap: {}\n", broken);
        }
    }
    report += fmt::format("Game time: {:.1f} s\n", engine_->Time().time);
    return report;
}

}  // namespace nw
