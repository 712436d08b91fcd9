#pragma once
// The tap bubble over an exposure: hidden until the player comes close, faded in and out over
// kFadeTime (scale and alpha), tappable only while shown.
#include <functional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class CanvasGroup;
}
class PurchaseCostView;
class PlayerHeadItem;
class UserNameText;

class ExposureBubble : public engine::Behaviour {
public:
    static constexpr float kFadeTime = 0.2f;

    engine::ui::CanvasGroup* canvasGroup = nullptr;
    std::function<void()> onTap;

    void HideInstant();
    void Show();
    void Hide();
    // The player's tap: runs onTap while the bubble takes hits.
    void Tap();
    bool Shown() const { return shown_; }
    void OnDestroy() override { Stop(); }

private:
    void Stop();
    bool shown_ = false;
    engine::tween::TweenPtr sequence_;
};

// A gift's bubble also shows its sender (avatar and name from the local user records).
class ExposureBubbleGift : public ExposureBubble {
public:
    std::string senderId;
    engine::Ref<PlayerHeadItem> senderHead;
    engine::Ref<UserNameText> senderName;
    void SetSender(const std::string& userId);
};

// A toy's bubble also carries the draw's cost (filled by its template).
class ExposureBubbleToy : public ExposureBubble {
public:
    PurchaseCostView* costView = nullptr;
};
