/*
 * Init subscribes to the ad for adViewId, and from then on the loaded and closed events drive
 * Refresh, which shows the ready look or starts a load. A reward takes two steps: HandleRewarded
 * records it and HandleClosed pays it. OnDestroy takes the handlers off the ad again, since they
 * point at this button.
 */
#include "ui/widgets/AdRewardBtn.h"

#include "platform/ad/AppRewardAd.h"
#include "ui/widgets/UGMButton.h"

namespace Com::Vantor::TandemAd {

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
    // onClicked can refuse the tap by returning false; without it the tap goes ahead.
    if (onClicked && !onClicked()) return;
    // Readiness is asked again, since it may have changed since the last Refresh.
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
        // Lowered before the callback, so one rewarded event pays once even if the callback leads
        // back here; onClosed is not called on this path.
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
