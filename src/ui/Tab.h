#pragma once

#include "platform/Component.h"
#include "platform/Event.h"
#include "platform/FieldVisitor.h"
#include "platform/Ref.h"

namespace nw {

class Button;
class Image;
class RectTransform;
class TabManager;
class TabScroll;
class TextLabel;

/// One tab of the bar: an area's (numbered, a pyramid or a padlock) or the global upgrades'.
class Tab : public Component {
    NW_COMPONENT(Tab)
public:
    Ref<Image> pyramidIcon;
    Ref<Image> tabBG;
    Ref<TextLabel> numberText;
    bool unlocked = false;
    /// Scaled up while the tab is selected.
    Ref<RectTransform> content;
    bool isGlobal = false;
    /// The area's index, or the tab's place for the global tab.
    int index = 0;
    /// During a tutorial a tab with this off ignores taps.
    bool canSelectTab = true;
    /// Its tap: OnClick, or OnClickGlobal on the global tab.
    Ref<Button> button;

    TabScroll* tabScroll() const;

    void Setup(int tabIndex, TabManager& tabManager, bool isUnlocked);
    void AssignTabScroll(TabScroll& scroll);
    void Unlock();
    void OnClick();
    void OnClickGlobal();
    void Select();
    void Unselect();

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;

private:
    void ScaleContent(float scale);

    Ref<TabManager> manager;
    Ref<TabScroll> tabScroll_;
    Subscription clicked;
};

}  // namespace nw
