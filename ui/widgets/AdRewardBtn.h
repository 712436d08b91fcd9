#pragma once
// The rewarded-advertisement button: shows whether its placement's video is ready, plays it on
// tap and pays the reward when the player closes a video watched to the end.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vantor::UI::Button {
class UGMButton;
}

namespace Com::Vantor::TandemAd {

class AppRewardAd;

class AdRewardBtn : public engine::Behaviour {
public:
    int32_t adViewId = 0;
    engine::Ref<::Vantor::UI::Button::UGMButton> ugmButton;
    std::vector<engine::Ref<engine::GameObject>> showWhenLoaded;
    std::vector<engine::Ref<engine::GameObject>> hiedWhenLoading;
    std::function<bool()> onClicked;
    std::function<void()> onRewarded, onLoaded, onClosed;
    bool isVideoRewarded = false;
    std::shared_ptr<AppRewardAd> rewardAd;
    bool isEnable = false;

    void Init(std::function<void()> onLoaded, std::function<bool()> onClicked, std::function<void()> onRewarded,
              std::function<void()> onClosed);
    void OnVideoClick();
    void SetAvailable(bool isAvailable) { isEnable = isAvailable; }
    void LoadAd();
    bool IsLoadedWhenShow();

protected:
    void OnDestroy() override;

private:
    void Refresh();
    void SetView(bool ready);
    void HandleLoaded();
    void HandleRewarded();
    void HandleClosed();
};

}  // namespace Com::Vantor::TandemAd
