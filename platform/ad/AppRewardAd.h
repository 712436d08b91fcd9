/*
 * Declares rewarded ad placements, which are shared objects with events, and static interstitial
 * calls that take the view id each time. Fetch a placement with GetAd after SetUp, subscribe to
 * its events, then load and show it.
 */
#pragma once
// Rewarded placements (one per ad view id) and interstitial shortcuts.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Com::Vantor::TandemAd {

class AndroidAdBridge;

class AppRewardAd {
public:
    static inline std::map<int32_t, std::shared_ptr<AppRewardAd>> rewardAdsDic;
    // SetUp neither fills nor clears these two. A placement held here stays alive after SetUp has
    // dropped it from the table.
    static inline std::shared_ptr<AppRewardAd> Gift, Revive;

    static void SetUp(const std::vector<int32_t>& adViewIds);
    static std::shared_ptr<AppRewardAd> GetAd(int32_t adViewId);

    AppRewardAd(int32_t viewId, AndroidAdBridge* adBridge);
    ~AppRewardAd();
    // Not copyable, because self_ holds the object's own address: a copy would share a cell that
    // points at the original.
    AppRewardAd(const AppRewardAd&) = delete;
    AppRewardAd& operator=(const AppRewardAd&) = delete;

    int32_t ViewId = 0;
    engine::Event<> OnVideoLoaded, OnVideoRewarded, OnVideoClosed, OnVideoClicked, OnVideoFailure;

    void LoadAd();
    void ShowAd();
    bool IsLoaded();
    bool IsLoadedWhenShow();

private:
    // Can be null, so it is tested before use.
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

}  // namespace Com::Vantor::TandemAd
