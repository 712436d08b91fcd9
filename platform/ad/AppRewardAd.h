#pragma once
// Rewarded placements (one per ad view id), the rewarded button, and interstitial shortcuts.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Vantor::UI::Button {
class UGMButton;
}

namespace Com::Vantor::TandemAd {

class AndroidAdBridge;

class AppRewardAd {
public:
    static inline std::map<int32_t, std::shared_ptr<AppRewardAd>> rewardAdsDic;
    static inline std::shared_ptr<AppRewardAd> Gift, Revive;

    static void SetUp(const std::vector<int32_t>& adViewIds);
    static std::shared_ptr<AppRewardAd> GetAd(int32_t adViewId);

    AppRewardAd(int32_t viewId, AndroidAdBridge* adBridge);
    ~AppRewardAd();
    AppRewardAd(const AppRewardAd&) = delete;
    AppRewardAd& operator=(const AppRewardAd&) = delete;

    int32_t ViewId = 0;
    engine::Event<> OnVideoLoaded, OnVideoRewarded, OnVideoClosed, OnVideoClicked, OnVideoFailure;

    void LoadAd();
    void ShowAd();
    bool IsLoaded();
    bool IsLoadedWhenShow();

private:
    engine::Ref<AndroidAdBridge> bridge_;
    std::shared_ptr<AppRewardAd*> self_;  // emptied on destruction; the bridge's callbacks hold it weakly
};

class AppInterstialAd {
public:
    static void LoadAd(int32_t viewId);
    static void ShowAd(int32_t viewId);
    static bool isAdLoaded(int32_t viewId);
    static bool IsAdLoadedWhenShow(int32_t viewId);
    static bool IsShowLoading(int32_t viewId);
    static bool CheckNoInterstitialAd() { return false; }
};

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
