/*
 * Runs a rewarded-ad button against a simulated ad network, from the first load to the payout. The
 * fixture wires the bridge, the placements and one button together, and native messages wait in a
 * queue until a test pumps them, so the usual order is act, pump, then check. Some tests skip the
 * network and hand the bridge its message texts directly. Placements, network, messages and time
 * scale are shared static state, which is why the fixture sets them up and puts them back around
 * every test.
 */
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/platform/AdNetwork.h"
#include "engine/platform/JavaBridge.h"
#include "platform/ad/AndroidAdBridge.h"
#include "platform/ad/AppRewardAd.h"
#include "ui/widgets/AdRewardBtn.h"
#include "ui/widgets/UGMButton.h"

using namespace Com::Vantor::TandemAd;
using Vantor::UI::Button::UGMButton;

namespace {

class RewardedAdTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::JavaClassRegistry::Clear();
        engine::NativeMessages::Clear();
        engine::Application::SetInfo({});
        // Install takes the identifier from the application info, so the info has to be reset
        // first.
        engine::AdNetwork::Install(engine::Application::Info().identifier);
        bridgeObject = engine::GameObject::Create("bridge");
        bridge = bridgeObject->AddComponent<AndroidAdBridge>();
        // Placement 4 is left out on purpose: a later test uses it as an unknown id.
        AppRewardAd::SetUp({3, 5});
        auto* go = engine::GameObject::Create("button");
        button = go->AddComponent<UGMButton>();
        btn = go->AddComponent<AdRewardBtn>();
        ready = engine::GameObject::Create("ready");
        loading = engine::GameObject::Create("loading");
        // Must be one of the placements set up above; the tests that call the bridge by hand send
        // the same id as the text "3".
        btn->adViewId = 3;
        btn->ugmButton = button;
        btn->showWhenLoaded = {ready};
        btn->hiedWhenLoading = {loading};
    }
    void TearDown() override {
        AppRewardAd::rewardAdsDic.clear();
        engine::DestroyImmediate(bridgeObject);
        engine::AdNetwork::Uninstall();
        engine::NativeMessages::Clear();
        // The time scale is global, and a test that changes it to 0.5 ends with that value still
        // in effect.
        engine::Time::SetTimeScale(1.0f);
    }
    // Dispatches until a round delivers nothing, because handling one message can queue others: a
    // close, for example, asks for the next load.
    void Pump() {
        while (engine::NativeMessages::Dispatch() > 0) {
        }
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    engine::GameObject* bridgeObject = nullptr;
    AndroidAdBridge* bridge = nullptr;
    UGMButton* button = nullptr;
    AdRewardBtn* btn = nullptr;
    engine::GameObject* ready = nullptr;
    engine::GameObject* loading = nullptr;
};

TEST_F(RewardedAdTest, AFullViewPaysOnceAndRestoresTheTimeScale) {
    int paid = 0, closed = 0;
    std::vector<float> scaleSeen;
    // Samples the scale at the moment the video is shown, since it is already restored by the time
    // Pump returns.
    bridge->onVideoShown.Add([&] { scaleSeen.push_back(engine::Time::TimeScale()); });
    btn->Init(nullptr, nullptr, [&] { ++paid; }, [&] { ++closed; });
    EXPECT_FALSE(button->Interactable());  // loading view, load asked
    Pump();
    EXPECT_TRUE(button->Interactable());
    EXPECT_TRUE(ready->ActiveSelf());
    EXPECT_FALSE(loading->ActiveSelf());

    // A value other than 1 is needed here to tell restoring the old scale from resetting it to the
    // default.
    engine::Time::SetTimeScale(0.5f);
    btn->OnVideoClick();
    Pump();
    EXPECT_EQ(scaleSeen, std::vector<float>{0.0f});
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(closed, 0);
    EXPECT_EQ(engine::Time::TimeScale(), 0.5f);  // the scale in effect before, not 1
    EXPECT_TRUE(button->Interactable());        // the next video was loaded on close
    EXPECT_EQ(engine::AdNetwork::Shows(), 1);

    // Two rewarded messages before one close pay once.
    bridge->OnAdRewarded("3");
    bridge->OnAdRewarded("3");
    bridge->OnAdClosed("3");
    EXPECT_EQ(paid, 2);
    // No reward arrived since the previous close, so this one pays nothing and counts as an early
    // close: paid stays 2 and closed goes from 0 to 1.
    bridge->OnAdClosed("3");
    EXPECT_EQ(paid, 2);
    EXPECT_EQ(closed, 1);
}

TEST_F(RewardedAdTest, EarlyCloseTapsAndDisabledButtons) {
    int paid = 0, closed = 0;
    bool allow = false;
    engine::AdNetwork::SetLoads(false);
    btn->Init(nullptr, [&] { return allow; }, [&] { ++paid; }, [&] { ++closed; });
    // Counted after Init, which asks for a load itself, so that only calls caused by the tap would
    // change the number.
    const size_t loadsBefore = engine::JavaClassRegistry::Calls().size();
    btn->OnVideoClick();  // onClicked false: neither shows nor loads
    EXPECT_EQ(engine::JavaClassRegistry::Calls().size(), loadsBefore);
    allow = true;
    btn->OnVideoClick();  // not ready: asks for a load, shows nothing
    EXPECT_EQ(engine::AdNetwork::Shows(), 0);

    engine::AdNetwork::SetLoads(true);
    btn->LoadAd();
    Pump();
    // The script has to be set before the tap, because the tap starts the view that follows it.
    engine::AdNetwork::ScriptView(engine::AdNetwork::View::ClosedEarly);
    btn->OnVideoClick();
    Pump();
    EXPECT_EQ(paid, 0);
    EXPECT_EQ(closed, 1);

    btn->SetAvailable(false);
    const int shows = engine::AdNetwork::Shows();
    btn->OnVideoClick();
    Pump();
    EXPECT_EQ(engine::AdNetwork::Shows(), shows);
}

TEST_F(RewardedAdTest, UnknownIdsAndBadTextsDoNothing) {
    EXPECT_FALSE(AppRewardAd::GetAd(4));
    bridge->OnAdLoaded("4");
    bridge->OnAdLoaded("x3");
    bridge->OnAdLoaded("");
    engine::LogCapture capture;
    bridge->OnAdBdImp("12.5");
    // The text is not a whole number, so the price is logged as 0 next to the text as it came.
    EXPECT_EQ(capture.Texts(engine::LogLevel::Info), std::vector<std::string>{"OnAdBdImp bdPrice:0 bdPriceString:12.5"});
    // A placement dropped by a later SetUp is not reached any more.
    auto old = AppRewardAd::GetAd(5);
    int loaded = 0;
    old->OnVideoLoaded.Add([&] { ++loaded; });
    AppRewardAd::SetUp({3});
    // Gives up the test's own handle, so the callback could run only if something else still led
    // to the dropped placement.
    old.reset();
    bridge->OnAdLoaded("5");
    EXPECT_EQ(loaded, 0);
    EXPECT_EQ(bridgeObject->Name(), "AdBridge(Clone)");
}

}  // namespace
