#pragma once

#include <memory>
#include <vector>

#include "PerkType.h"
#include "core/base/PerkBonuses.h"
#include "core/base/Singleton.h"
#include "platform/Event.h"
#include "platform/Ref.h"

namespace nw {

class Button;
class CanvasGroup;
class GameObject;
class NextRunInfosPopup;
class ParentPerkButton;
class PerkButton;
class PerksSO;
class Popup;
class TextLabel;

/// The permanent perks bought with prestige points: their levels and bonuses, the perk tree, and the
/// screen that shows it with the prestige points and the ascend control.
class PerksManager : public Singleton<PerksManager>, public PerkBonuses {
    NW_COMPONENT(PerksManager)
public:
    /// Percentage bonus on the money of ordinary facilities.
    float GainsBonus() const override { return gainsBonus; }
    float TapBoost() const override { return tapBoost; }
    /// Percentage bonus on the money of the final delivery.
    float AscencionBonus() const override { return ascencionBonus; }

    /// Opens the perk screen with the first row selected.
    void Show();
    /// Closes it and gives the camera back to the player.
    void Hide();
    /// Takes the next level of the selected button's kind; the buy control allows it only when affordable.
    void BuyPerk();
    /// Copies the levels from the player record; a level past its ladder is cut back there.
    void SetPerks();
    void SetParentPerkButton(ParentPerkButton& button);
    /// The kind's level; 0 for none.
    int GetPerkLevel(PerkType type) const;
    /// The kind's top level; 0 for none or a kind the perk asset lacks.
    int GetPerkeMaxLevel(PerkType type) const;
    /// The number of perk kinds, which is the number of rows of the tree.
    int KindCount() const;
    /// Rewrites the prestige texts and the ascend control.
    void UpdateUI();
    void UpdateAllPerkInfos();
    void CheckButtonsForTutorial() {}
    void ShowNextRunInfosPopup();
    void Prestige();

    std::vector<Ref<ParentPerkButton>> parentPerkButton;
    /// Every button of the tree, parents and children, in the order they were set up.
    std::vector<Ref<PerkButton>> perkButtons;
    std::shared_ptr<PerksSO> perksSO;
    /// What the screen's popup shows and hides.
    Ref<GameObject> container;
    Ref<GameObject> downInfos;
    Ref<Button> prestigeButton;
    Ref<PerkButton> selectedPerkButton;
    Ref<Popup> popup;

    float tapBoost = 0.0f;
    float gainsBonus = 0.0f;
    float ascencionBonus = 0.0f;

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    int* LevelOf(PerkType type);
    float* BonusOf(PerkType type);
    /// The bonus of the kind's ladder at `level`; 0 off the ladder.
    float BonusAt(PerkType type, int level) const;
    /// What opening the screen took from the game: the global upgrade panel and the camera.
    void GiveBackGame();

    Ref<CanvasGroup> canvasGroup;
    Ref<TextLabel> prestigePointsTxt;
    Ref<TextLabel> prestigePointsToGetTxt;
    Ref<NextRunInfosPopup> nextRunInfosPopup;
    Ref<Button> closeButton;
    int tapBoostLevel = 0;
    int gainsBonusLevel = 0;
    int ascencionBonusLevel = 0;
    /// The screen is up; the back key may close its popup without a call to Hide.
    bool screenShown = false;
    // The figures the prestige texts show, so an unchanged update writes nothing.
    bool shownFigures = false;
    double shownBalance = 0.0;
    double shownToGet = 0.0;
    Subscription prestigeClicked;
    Subscription closeClicked;
};

}  // namespace nw
