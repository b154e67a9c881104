/*
 * Fills the buy panel for the perk level that was tapped and sets the buy control to one of three
 * states: out of reach, next in line, or already owned. PerkButton::On_Click calls UpdateInfos on
 * selection, and the buy tap runs PerksManager::BuyPerk, which calls UpdateInfos again so that the
 * panel follows the new level. What is shown depends on the tapped entry's index against the level
 * owned for its kind.
 */
#include "PerkInfosToBuyScreen.h"

#include <algorithm>
#include <cctype>

#include <fmt/format.h>

#include "PerkButton.h"
#include "PerksManager.h"
#include "core/base/NumberFormatter.h"
#include "core/base/PrestigePoints.h"
#include "platform/Button.h"
#include "platform/GameObject.h"
#include "platform/Image.h"
#include "platform/TextLabel.h"

namespace nw {

namespace {

// Works byte by byte, so it changes just the single-byte letters the current C locale knows. The
// lambda takes unsigned char because toupper is undefined for negative values other than EOF.
std::string UpperCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

void ToggleObject(const Ref<GameObject>& object, bool shown) {
    if (GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

void PerkInfosToBuyScreen::VisitFields(FieldVisitor& v) {
    v("icon", icon);
    v("button", button);
    v("tittle", tittle);
    v("description", description);
    v("price", price);
    v("lockedButton", lockedButton);
    v("unavailable", unavailable);
}

void PerkInfosToBuyScreen::Awake() {
    if (Button* buy = button.Get()) {
        bought = buy->onClick.Subscribe(*this, [] {
            if (PerksManager* manager = PerksManager::Instance()) manager->BuyPerk();
        });
    }
}

void PerkInfosToBuyScreen::UpdateInfos(const PerkButton& perkButton) {
    const PerksInfo& info = perkButton.myBaseInfos;
    const PerksLevel& entry = perkButton.myLevelInfos;
    const PerksManager* manager = PerksManager::Instance();
    // Without a manager both the level and the top are 0, so the price below reads as a dash.
    const int level = manager != nullptr ? manager->GetPerkLevel(info.type) : 0;
    const int maxLevel = manager != nullptr ? manager->GetPerkeMaxLevel(info.type) : 0;
    const float cost = entry.price_value.x;

    if (Image* shown = icon.Get()) shown->sprite = entry.icon;
    // Once the ladder is climbed there is nothing left to pay for.
    if (TextLabel* text = price.Get())
        text->text = level >= maxLevel ? "-" : NumberFormatter::Format(cost, NumberFormat::Value);
    if (TextLabel* text = tittle.Get()) text->text = UpperCase(info.name);
    if (TextLabel* text = description.Get()) {
        text->text = fmt::format("{0} <color=#A0CC35>+ {1}%</color>", UpperCase(info.description),
                                 entry.price_value.y);
    }

    Button* buy = button.Get();
    if (buy != nullptr) buy->interactable = true;
    // With level 2 owned, entry 4 is out of reach, entry 3 is next in line, and entries 1 and 2
    // are owned.
    if (entry.index > level + 1) {
        ToggleObject(unavailable, false);
        ToggleObject(lockedButton, true);
        if (buy != nullptr) {
            // The control stays visible but dead, as a purchase takes the kind's next level and
            // not the one that was tapped.
            buy->interactable = false;
            buy->GetGameObject().SetActive(true);
        }
    } else if (entry.index > level) {
        ToggleObject(lockedButton, false);
        const PrestigePoints* points = PrestigePoints::Current();
        // Without a PrestigePoints object nothing counts as affordable. This is the check BuyPerk
        // relies on, since it makes none of its own.
        const bool affordable = points != nullptr && points->CheckPrestigePoints(cost);
        ToggleObject(unavailable, !affordable);
        if (buy != nullptr) {
            buy->interactable = affordable;
            buy->GetGameObject().SetActive(true);
        }
    } else if (buy != nullptr) {
        // An owned level has nothing to sell, so the control disappears. This is also the state
        // right after a purchase, when BuyPerk refreshes the panel for the same button.
        buy->GetGameObject().SetActive(false);
    }
}

}  // namespace nw
