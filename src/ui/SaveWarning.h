#pragma once

#include <string>

#include "platform/Component.h"
#include "platform/Ref.h"

namespace nw {

class Canvas;
class TextLabel;

/// Tells the player when the game cannot save (or has gone back to an earlier save). It sits on the
/// root of its own canvas, which it shows only while the saved game has something to say, in the first
/// text label below it.
class SaveWarning : public Component {
    NW_COMPONENT(SaveWarning)
public:
    void Start() override;
    void Update() override;

    const std::string& ShownText() const { return shown; }

private:
    void Show(const std::string& text);
    Ref<Canvas> canvas;
    Ref<TextLabel> label;
    std::string shown;
};

}  // namespace nw
