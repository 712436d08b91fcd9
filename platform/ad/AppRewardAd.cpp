/*
 * Turns the bridge's callbacks per ad view id into events on placement objects. SetUp creates one
 * AppRewardAd per id, and its constructor registers handlers that raise the object's events; load,
 * show and state queries go back to the bridge with the same id. AppInterstialAd has no objects or
 * events and only forwards calls.
 */
#include "platform/ad/AppRewardAd.h"

#include "platform/ad/AndroidAdBridge.h"

namespace Com::Vantor::TandemAd {

// Call it after the bridge's Awake: a placement made with a null bridge registers nothing, ignores
// load and show, and reports not loaded. The table is replaced whole, so listeners added to
// earlier placements do not carry over to the new ones, even for the same id.
void AppRewardAd::SetUp(const std::vector<int32_t>& adViewIds) {
    std::map<int32_t, std::shared_ptr<AppRewardAd>> fresh;
    for (int32_t id : adViewIds) fresh[id] = std::make_shared<AppRewardAd>(id, AndroidAdBridge::Instance());
    rewardAdsDic = std::move(fresh);
}

std::shared_ptr<AppRewardAd> AppRewardAd::GetAd(int32_t adViewId) {
    auto it = rewardAdsDic.find(adViewId);
    return it == rewardAdsDic.end() ? nullptr : it->second;
}

AppRewardAd::AppRewardAd(int32_t viewId, AndroidAdBridge* adBridge)
    : ViewId(viewId), bridge_(adBridge), self_(std::make_shared<AppRewardAd*>(this)) {
    if (!adBridge) return;
    // The bridge keeps these for the id until a later placement registers; a placement dropped
    // by a later SetUp must not be reached through them.
    std::weak_ptr<AppRewardAd*> weak = self_;
    // Takes a pointer to an event member, so one helper serves the four events that need nothing
    // beyond being raised.
    auto on = [weak](engine::Event<> AppRewardAd::*event) {
        return [weak, event] {
            if (auto self = weak.lock()) ((*self)->*event).Invoke();
        };
    };
    adBridge->RegisterAdLoaded(viewId, on(&AppRewardAd::OnVideoLoaded));
    adBridge->RegisterAdRewarded(viewId, on(&AppRewardAd::OnVideoRewarded));
    adBridge->RegisterAdClicked(viewId, on(&AppRewardAd::OnVideoClicked));
    adBridge->RegisterAdFailure(viewId, on(&AppRewardAd::OnVideoFailure));
    // Closing does more than raise its event: it then asks the Java side whether this id should
    // load on close and, if so, requests the next ad.
    adBridge->RegisterAdClosed(viewId, [weak] {
        auto self = weak.lock();
        if (!self) return;
        AppRewardAd* ad = *self;
        ad->OnVideoClosed.Invoke();
        if (ad->bridge_ && ad->bridge_->IsLoadAdOnVideoClose(ad->ViewId)) ad->bridge_->LoadAd(ad->ViewId);
    });
}

AppRewardAd::~AppRewardAd() = default;

void AppRewardAd::LoadAd() {
    if (bridge_) bridge_->LoadAd(ViewId);
}
void AppRewardAd::ShowAd() {
    if (bridge_) bridge_->ShowAd(ViewId);
}
bool AppRewardAd::IsLoaded() { return bridge_ && bridge_->IsAdLoaded(ViewId); }
bool AppRewardAd::IsLoadedWhenShow() { return bridge_ && bridge_->IsAdLoadedWhenShow(ViewId); }

// The interstitial calls look the bridge up each time instead of keeping it, so they reach
// whichever one is current. Without a bridge they do nothing or answer false.
void AppInterstialAd::LoadAd(int32_t viewId) {
    if (auto* b = AndroidAdBridge::Instance()) b->LoadAd(viewId);
}
void AppInterstialAd::ShowAd(int32_t viewId) {
    if (auto* b = AndroidAdBridge::Instance()) b->ShowAd(viewId);
}
bool AppInterstialAd::isAdLoaded(int32_t viewId) {
    auto* b = AndroidAdBridge::Instance();
    return b && b->IsAdLoaded(viewId);
}
bool AppInterstialAd::IsAdLoadedWhenShow(int32_t viewId) {
    auto* b = AndroidAdBridge::Instance();
    return b && b->IsAdLoadedWhenShow(viewId);
}
bool AppInterstialAd::IsShowLoading(int32_t viewId) {
    auto* b = AndroidAdBridge::Instance();
    return b && b->IsShowLoading(viewId);
}

}  // namespace Com::Vantor::TandemAd
