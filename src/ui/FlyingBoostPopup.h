#pragma once

#include "core/base/PlayerData.h"
#include "core/base/Singleton.h"
#include "platform/EngineEvent.h"
#include "platform/Ref.h"
#include "platform/Task.h"

namespace nw {

class Button;
class GameObject;
class Image;
class Popup;
class TextLabel;

/// Offers a tapped flying boost; its button stands where a video would play, and accepting grants
/// the boost as the popup closes.
class FlyingBoostPopup : public Singleton<FlyingBoostPopup> {
    NW_COMPONENT(FlyingBoostPopup)
public:
    static constexpr double Loading_Seconds = 0.8;
    static constexpr double Closing_Seconds = 0.2;

    /// Raised with the accepted boost; the boost manager starts or lengthens the running one.
    static constexpr EngineEvent<FlyingBoostPopup, "BoostAccepted", FlyingBoostData> BoostAccepted{};

    Ref<Popup> popup;

    void Show(const FlyingBoostData& data);
    void UpdateContent();
    void Hide();
    void WatchRv();
    void Reward();

    const FlyingBoostData& Offer() const { return flyingBoostData; }

    void VisitFields(FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

private:
    Task Watch();

    Ref<TextLabel> description;
    Ref<Image> icon;
    Ref<GameObject> loadingButton;
    Ref<Button> button;
    Ref<Button> closeButton;
    FlyingBoostData flyingBoostData;
    Subscription watchTapped;
    Subscription closeTapped;
};

}  // namespace nw
