/*
 * Connects two buttons to the export and import of the saved game through one file and reports how
 * it went. Both handlers resolve the path with File, leave the transfer to SavedGame and pass the
 * outcome to Tell, which writes it to the log and the status label. A successful import also
 * reloads the current scene. Without a saved game, both do nothing.
 */
#include "SaveTransferButtons.h"

#include <cstdlib>

#include "core/base/SavedGame.h"
#include "platform/Button.h"
#include "platform/Debug.h"
#include "platform/Engine.h"
#include "platform/Scene.h"
#include "platform/TextLabel.h"

namespace nw {

void SaveTransferButtons::VisitFields(FieldVisitor& v) {
    v("exportButton", exportButton);
    v("importButton", importButton);
    v("status", status);
    v("file", file);
}

void SaveTransferButtons::Awake() {
    if (Button* target = exportButton.Get())
        exportTapped = target->onClick.Subscribe(*this, [this] { Export(); });
    if (Button* target = importButton.Get())
        importTapped = target->onClick.Subscribe(*this, [this] { Import(); });
}

void SaveTransferButtons::OnDestroy() {
    exportTapped.Reset();
    importTapped.Reset();
}

std::filesystem::path SaveTransferButtons::File() const {
    const std::filesystem::path path(file);
    if (path.is_absolute()) return path;
    const char* home = std::getenv("HOME");
    // With HOME set to /home/me, a file of save.json becomes /home/me/save.json. When HOME is
    // unset or empty the path stays relative, which means the working directory of the process.
    return home != nullptr && *home != '\0' ? std::filesystem::path(home) / path : path;
}

void SaveTransferButtons::Export() {
    SavedGame* saved = SavedGame::Current();
    if (saved == nullptr) return;
    const SaveTransfer done = saved->ExportSave(File());
    Tell(done.ok ? "Saved to " + File().string() : "Not exported: " + done.reason);
}

void SaveTransferButtons::Import() {
    SavedGame* saved = SavedGame::Current();
    if (saved == nullptr) return;
    const SaveTransfer done = saved->ImportSave(File());
    // Leaves before the scene load, so a refused import reports its reason and the running game
    // goes on.
    if (!done.ok) {
        Tell("Not imported: " + done.reason);
        return;
    }
    Tell("Imported " + File().string());
    // The running world still holds the old game; it restarts from the imported record.
    GetEngine().LoadScene(GetGameObject().GetScene().BuildIndex());
}

void SaveTransferButtons::Tell(const std::string& text) {
    Debug::Log(text);
    if (TextLabel* label = status.Get()) label->text = text;
}

}  // namespace nw
