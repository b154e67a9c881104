#pragma once

namespace nw {

/// The main scene's interface as the tutorial hands it back to the player. The composition answers
/// these with the upgrade panel and the build scene of the running game.
namespace MainInterface {

/// The upgrade panel fades back in and takes touches again; upgrades may focus and scroll.
void RestoreUpgradePanel();
/// Upgrades may focus and scroll again; the panel itself is left as it is.
void UnlockUpgrades();
/// Another scene (the build scene) is shown in place of the main one, with its view, camera control
/// and panel switched off.
bool IsCovered();

}  // namespace MainInterface
}  // namespace nw
