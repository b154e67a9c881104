#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "core/base/PlayerData.h"

#include "platform/Component.h"
#include "platform/Event.h"

namespace nw {

/// How an export or import of the saved game went; `reason` says why it failed.
struct SaveTransfer {
    bool ok = false;
    std::string reason;
};

/// The saved game as the layers below the composition reach it; DataManager is the one kind.
class SavedGame {
public:
    /// The running game's saved game; null when its scene has none.
    static SavedGame* Current();
    /// Subscribes `owner`, for its life, to the end of every load (DataManager::OnLoaded).
    static Subscription SubscribeLoaded(const Component& owner, std::function<void()> handler);
    /// Flips the saved haptics switch (DataManager::ToggleHaptics); it reaches storage with the next save.
    static void ToggleHaptics();
    /// The saved haptics switch; off when the scene has no saved game.
    static bool HapticsOn() {
        const SavedGame* save = Current();
        return save != nullptr && save->Player_Data().hapticsOn;
    }

    virtual PlayerData& Player_Data() = 0;
    virtual const PlayerData& Player_Data() const = 0;
    /// Building blocks a player holds at most.
    static constexpr int kMaxBlocksHeld = 10;
    /// Adds finished blocks at the first level; refused once kMaxBlocksHeld are held.
    virtual void AddBaseBlock(int count) = 0;
    virtual void ShowReviewPrompt() = 0;
    /// Buildings the played level has, built or not.
    virtual int BuildingCount() const = 0;
    /// A building is left to build: the saved building index is below BuildingCount.
    bool HaveAvailableGrid() const { return Player_Data().lastBuiltIndex < BuildingCount(); }

    /// Asks for a save at the end of this frame; any number of requests in one frame make one save.
    /// Every purchase calls it.
    virtual void RequestSave() = 0;
    /// What the player should be told about saving right now (saves failing, an earlier save
    /// restored); empty when all is well.
    virtual std::string SaveWarningText() const = 0;
    /// Why saves fail, while they do; empty once a save has reached the disk again.
    virtual std::string SaveProblem() const = 0;
    /// Writes the current record, with a version and a checksum, to a JSON file.
    virtual SaveTransfer ExportSave(const std::filesystem::path& file) = 0;
    /// Checks a file written by ExportSave fully and only then makes it the saved game; the record it
    /// replaces is kept as one of the last good saves. The running scene must be reloaded to play it.
    virtual SaveTransfer ImportSave(const std::filesystem::path& file) = 0;

protected:
    ~SavedGame() = default;
};

}  // namespace nw
