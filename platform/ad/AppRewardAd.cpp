#include "platform/ad/AppRewardAd.h"

#include "platform/ad/AndroidAdBridge.h"
#include "ui/widgets/UGMButton.h"

namespace Com::Vantor::TandemAd {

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
    auto on = [weak](engine::Event<> AppRewardAd::*event) {
        return [weak, event] {
            if (auto self = weak.lock()) ((*self)->*event).Invoke();
        };
    };
    adBridge->RegisterAdLoaded(viewId, on(&AppRewardAd::OnVideoLoaded));
    adBridge->RegisterAdRewarded(viewId, on(&AppRewardAd::OnVideoRewarded));
    adBridge->RegisterAdClicked(viewId, on(&AppRewardAd::OnVideoClicked));
    adBridge->RegisterAdFailure(viewId, on(&AppRewardAd::OnVideoFailure));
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

void AdRewardBtn::Init(std::function<void()> loaded, std::function<bool()> clicked, std::function<void()> rewarded,
                       std::function<void()> closed) {
    isEnable = true;
    rewardAd = AppRewardAd::GetAd(adViewId);
    if (rewardAd) {
        rewardAd->OnVideoLoaded.Add({this, &AdRewardBtn::HandleLoaded});
        rewardAd->OnVideoRewarded.Add({this, &AdRewardBtn::HandleRewarded});
        rewardAd->OnVideoClosed.Add({this, &AdRewardBtn::HandleClosed});
    }
    Refresh();
    onLoaded = std::move(loaded);
    onClicked = std::move(clicked);
    onRewarded = std::move(rewarded);
    onClosed = std::move(closed);
}

void AdRewardBtn::Refresh() {
    if (!isEnable) return;
    if (rewardAd && rewardAd->IsLoadedWhenShow()) {
        SetView(true);
        return;
    }
    if (rewardAd) rewardAd->LoadAd();
    SetView(false);
}

void AdRewardBtn::SetView(bool ready) {
    for (auto& go : showWhenLoaded)
        if (go) go->SetActive(ready);
    for (auto& go : hiedWhenLoading)
        if (go) go->SetActive(!ready);
    if (ugmButton) ugmButton->SetInteractable(ready);
}

void AdRewardBtn::OnVideoClick() {
    if (!isEnable || !rewardAd) return;
    if (onClicked && !onClicked()) return;
    if (rewardAd->IsLoadedWhenShow())
        rewardAd->ShowAd();
    else
        rewardAd->LoadAd();
}

void AdRewardBtn::LoadAd() {
    if (rewardAd) rewardAd->LoadAd();
}
bool AdRewardBtn::IsLoadedWhenShow() { return rewardAd && rewardAd->IsLoadedWhenShow(); }

void AdRewardBtn::HandleLoaded() {
    if (onLoaded) onLoaded();
    Refresh();
}

void AdRewardBtn::HandleRewarded() { isVideoRewarded = true; }

void AdRewardBtn::HandleClosed() {
    if (isVideoRewarded) {
        isVideoRewarded = false;
        if (onRewarded) onRewarded();
    } else if (onClosed) {
        onClosed();
    }
    Refresh();
}

void AdRewardBtn::OnDestroy() {
    if (!rewardAd) return;
    rewardAd->OnVideoLoaded.Remove({this, &AdRewardBtn::HandleLoaded});
    rewardAd->OnVideoRewarded.Remove({this, &AdRewardBtn::HandleRewarded});
    rewardAd->OnVideoClosed.Remove({this, &AdRewardBtn::HandleClosed});
}

}  // namespace Com::Vantor::TandemAd
