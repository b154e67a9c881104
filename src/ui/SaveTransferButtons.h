#pragma once

#include <filesystem>
#include <string>

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace nw {

class Button;
class TextLabel;

/// The settings popup's export and import of the saved game, through one file. A relative `file` is
/// taken from the home folder, so the player knows where to find it.
class SaveTransferButtons : public Component {
    NW_COMPONENT(SaveTransferButtons)
public:
    void Export();
    /// Replaces the saved game with the file's, once it has been checked, and starts the game again
    /// from it.
    void Import();
    std::filesystem::path File() const;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    void Tell(const std::string& text);

    Ref<Button> exportButton;
    Ref<Button> importButton;
    Ref<TextLabel> status;
    std::string file = "nilework-save.json";
    Subscription exportTapped;
    Subscription importTapped;
};

}  // namespace nw
