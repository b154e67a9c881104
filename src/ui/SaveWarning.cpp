/*
 * Compares the saved game's warning text with the one on display every frame and shows or hides
 * the canvas to match. Start must find the canvas and label first, because Show writes through
 * those references.
 */
#include "SaveWarning.h"

#include "core/base/SavedGame.h"
#include "platform/Canvas.h"
#include "platform/GameObject.h"
#include "platform/TextLabel.h"

namespace nw {

void SaveWarning::Start() {
    canvas = Ref<Canvas>(GetGameObject().GetComponent<Canvas>());
    label = Ref<TextLabel>(GetGameObject().GetComponentInChildren<TextLabel>(true));
    // Starts with an empty text, which disables the canvas whatever state the scene left it in.
    Show({});
}

void SaveWarning::Update() {
    const SavedGame* save = SavedGame::Current();
    // No saved game is treated as no warning.
    const std::string text = save != nullptr ? save->SaveWarningText() : std::string();
    if (text != shown) Show(text);
}

void SaveWarning::Show(const std::string& text) {
    shown = text;
    if (TextLabel* target = label.Get()) target->text = text;
    if (Canvas* target = canvas.Get()) target->SetEnabled(!text.empty());
}

}  // namespace nw
