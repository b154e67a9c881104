#include "CloseBuildButton.h"

#include "BuildLoader.h"
#include "platform/Engine.h"
#include "platform/Input.h"

namespace nw {

void CloseBuildButton::CloseBuildScene() {
    if (BuildLoader* loader = BuildLoader::Instance()) loader->CloseBuildScene();
}

void CloseBuildButton::Start() {
    if (Button* button = closeButton.Get())
        tapped = button->onClick.Subscribe(*this, [this] { CloseBuildScene(); });
}

// Read every frame, not every fixed step: a frame without a fixed step would lose the press.
void CloseBuildButton::Update() {
    if (GetEngine().System<Input>().GetKeyDown(Key::Escape)) CloseBuildScene();
}

}  // namespace nw
