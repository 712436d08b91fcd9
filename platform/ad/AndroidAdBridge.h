#pragma once
// The one component that talks to the app's Java ad class and receives its messages (sent to the
// object "AdBridge(Clone)"), dispatching them by ad view id. Main thread only, apart from
// subscribing to onVideoShown / onVideoClosed, which is safe from any thread.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"

namespace engine {
class AndroidJavaClass;
}

namespace Com::Vantor::TandemAd {

class AndroidAdBridge : public engine::Behaviour {
public:
    using Callback = std::function<void()>;
    static constexpr const char* kObjectName = "AdBridge(Clone)";

    static AndroidAdBridge* Instance();

    AndroidAdBridge();
    ~AndroidAdBridge() override;

    void LoadAd(int32_t viewId);
    void ShowAd(int32_t viewId);
    bool IsAdLoaded(int32_t viewId);
    bool IsAdLoadedWhenShow(int32_t viewId);
    bool IsShowLoading(int32_t viewId);
    bool IsLoadAdOnVideoClose(int32_t viewId);
    std::optional<std::string> GetTransferFlowAds();

    void RegisterAdLoaded(int32_t viewId, Callback callback) { adLoadedActions[viewId] = std::move(callback); }
    void RegisterAdRewarded(int32_t viewId, Callback callback) { adRewardedActions[viewId] = std::move(callback); }
    void RegisterAdClicked(int32_t viewId, Callback callback) { adClickedActions[viewId] = std::move(callback); }
    void RegisterAdClosed(int32_t viewId, Callback callback) { adClosedActions[viewId] = std::move(callback); }
    void RegisterAdFailure(int32_t viewId, Callback callback) { adFailureActions[viewId] = std::move(callback); }
    void RegisterBannerLoaded(int32_t viewId, Callback callback) { bannerLoadedActions[viewId] = std::move(callback); }
    void RegisterBannerImpression(int32_t viewId, Callback callback) { bannerImpressionActions[viewId] = std::move(callback); }

    // The Java side's messages.
    void OnAdLoaded(const std::string& viewIdString) { Dispatch(adLoadedActions, viewIdString); }
    void OnAdRewarded(const std::string& viewIdString) { Dispatch(adRewardedActions, viewIdString); }
    void OnAdClicked(const std::string& viewIdString) { Dispatch(adClickedActions, viewIdString); }
    void OnAdClosed(const std::string& viewIdString) { Dispatch(adClosedActions, viewIdString); }
    void OnAdFailure(const std::string& viewIdString) { Dispatch(adFailureActions, viewIdString); }
    void OnBannerLoaded(const std::string& viewIdString) { Dispatch(bannerLoadedActions, viewIdString); }
    void onBannerImpression(const std::string& viewIdString) { Dispatch(bannerImpressionActions, viewIdString); }
    void OnAdBdImp(const std::string& bdPriceString);
    // Game time stops while a video plays; closing restores the scale that was in effect.
    void OnVideoShown();
    void OnVideoClosed();

    engine::Event<> onVideoShown;
    engine::Event<> onVideoClosed;

    std::map<int32_t, Callback> adLoadedActions, adRewardedActions, adClickedActions, adClosedActions, adFailureActions,
        bannerLoadedActions, bannerImpressionActions;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    void Dispatch(const std::map<int32_t, Callback>& actions, const std::string& viewIdString);
    void OnMessage(const std::string& method, const std::string& text);
    std::unique_ptr<engine::AndroidJavaClass> adBridgeClass;
    std::optional<float> savedScale_;
    int receiver_ = 0;
};

}  // namespace Com::Vantor::TandemAd
