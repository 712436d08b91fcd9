// The phone service: apps by unlock and handler, showing and hiding with the home screen's
// interface, a new app's guide step after the close, a showing held by the building-upgrade
// dialog, and a phone shown again before the last one half closed.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/phone/PhoneService.h"
#include "model/Component.h"
#include "ui/dialogs/Dialog.h"

namespace {

using Core::Model::Phone::PhoneAppConfig;

// Drives the phone service through its own calls while recorders stand in for the view, the
// interface slide and the opening of dialogs. The fake view finishes nothing by itself: it stores
// the opening and half-closing callbacks in the fixture's vectors, and a test calls them to choose
// the moment each phase ends. The service is a singleton, so the fixture resets it before and
// after each test and fits it with lambdas that write to the fixture. Time moves only when a test
// ticks the player, which matters for a showing that has to wait.
struct FakeView : PhoneView {
    std::vector<std::function<void()>>* halves;
    std::vector<std::function<void()>>* opened;
    FakeView(std::vector<std::function<void()>>* h, std::vector<std::function<void()>>* o) : halves(h), opened(o) {}
    void Open(const PhonePose& pose) override { opened->push_back(pose.onOpened); }
    void Close(std::function<void()> onHalfClosed) override { halves->push_back(std::move(onHalfClosed)); }
};

class PhoneServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock in place before the player is built is kept, because TearDown puts it back
        // once the player is gone.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* busObject = engine::GameObject::Create("Bus");
        auto* bus = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
        bus->Subscribe<EventFarmHide>(EventHandler<EventFarmHide>([this](const EventFarmHide& e) { hides.push_back(e.IsHidden); }));
        bus->Subscribe<PartyGuideStruct>(EventHandler<PartyGuideStruct>([this](const PartyGuideStruct&) { ++partyGuides; }));
        auto cfg = std::make_shared<Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
        cfg->phoneConfig.emplace();
        // Six modules are configured, yet the first test expects 2, 5, 7 and 14 after a refresh: 3
        // and 30 are here to be filtered out.
        for (int m : {2, 3, 5, 7, 14, 30}) {
            auto app = std::make_shared<PhoneAppConfig>();
            app->moduleId = m;
            cfg->phoneConfig->push_back(app);
        }
        ModuleUnlock::ModuleGuideConfig = cfg;
        PhoneAppRegistry::Reset();
        auto& s = phone();
        s.Reset();
        // Each showing gets a new view, but they all write to the same two vectors, so an index
        // counts openings or closings across the whole test.
        s.makeView = [this] { return std::make_unique<FakeView>(&halves, &opened); };
        s.slideInterface = [this](bool hide) { slides.push_back(hide); };
        // Records the name, then returns a real DialogBase on a bare object, so the stack has a
        // dialog to hold without any template.
        s.dialogStack.open = [this](const std::string& name, int32_t) -> DialogBase* {
            shown.push_back(name);
            auto* go = engine::GameObject::Create(name);
            return go->AddComponent<DialogBase>();
        };
    }
    void TearDown() override {
        phone().Reset();
        PhoneAppRegistry::Reset();
        ModuleUnlock::ModuleGuideConfig = nullptr;
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    static PhoneService& phone() { return PhoneService::Instance(); }
    // The returned task is dropped, not awaited. A showing that must wait goes on only while Run
    // advances the clock.
    void Show() { phone().ShowPhone({1, 2, 3}).Forget(); }
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest step, since a division such as 0.3 / 0.05 can land just
        // under 6 and would otherwise be cut to 5 ticks.
        for (int i = 0; i < int(seconds / 0.05 + 0.5); ++i) player_->Tick(0.05f);
    }

    std::vector<std::function<void()>> halves, opened;
    std::vector<bool> hides, slides;
    std::vector<std::string> shown;
    int partyGuides = 0;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(PhoneServiceTest, AppsAreTheUnlockedOnesWithHandlersNeverContacts) {
    phone().RefreshApps();
    std::vector<int> modules;
    for (const auto& [m, e] : phone().apps) modules.push_back(static_cast<int>(m));
    EXPECT_EQ(modules, (std::vector<int>{2, 5, 7, 14}));
    EXPECT_EQ(PhoneAppRegistry::GetRedDotPath(ModuleType::AniChat), "MainUI.Phone.17");
    engine::LogCapture log;
    PhoneAppRegistry::Open(ModuleType::Shop, false);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No handler registered for app type:"));
}

TEST_F(PhoneServiceTest, HidingWhileDownRunsTheActionAtOnce) {
    int closed = 0;
    // With no phone up there is no half-close to wait for, so the action has to run inside the
    // call, and the interface must not slide.
    phone().HidePhone([&] { ++closed; }, true);
    EXPECT_EQ(closed, 1);
    EXPECT_TRUE(slides.empty());
}

TEST_F(PhoneServiceTest, ShowAndHideAroundTheHomeScreen) {
    Show();
    EXPECT_TRUE(phone().isShown);
    EXPECT_EQ(hides, (std::vector<bool>{true}));
    EXPECT_EQ(slides, (std::vector<bool>{true}));
    ASSERT_EQ(opened.size(), 1u);
    int revealed = 0;
    // Set after Show but before the opening is reported, so the service has to look the callback
    // up when the opening ends.
    phone().apps[ModuleType::Mail].onPhoneOpened = [&] { ++revealed; };
    opened[0]();
    opened[0]();  // once per opening
    EXPECT_EQ(revealed, 1);
    PhoneAppRegistry::Open(ModuleType::Mail, false);
    EXPECT_EQ(shown, (std::vector<std::string>{"MailBoxDialog"}));
    EXPECT_EQ(phone().dialogStack.dialogs.size(), 1u);
    // The interface slides back within this call. The farm event and the emptied dialog stack are
    // checked only after the half-close callback has run.
    phone().HidePhone(nullptr, true);
    EXPECT_FALSE(phone().isShown);
    EXPECT_EQ(slides, (std::vector<bool>{true, false}));
    ASSERT_EQ(halves.size(), 1u);
    halves[0]();
    EXPECT_EQ(hides, (std::vector<bool>{true, false}));
    EXPECT_TRUE(phone().dialogStack.dialogs.empty());
}

TEST_F(PhoneServiceTest, ANewPartyGameOpensWithItsGuideAndTheStepRunsAfterTheClose) {
    int step = 0;
    // Marked before the showing, so the new app's step has to survive Show as well as the opening
    // of the app.
    phone().MarkNewApp(ModuleType::PartyGame, [&] { ++step; });
    EXPECT_TRUE(phone().apps[ModuleType::PartyGame].isNew);
    Show();
    PhoneAppRegistry::Open(ModuleType::PartyGame, true);
    EXPECT_EQ(shown, (std::vector<std::string>{"GamePlayDialog"}));
    EXPECT_EQ(partyGuides, 0);  // unlocked: no configuration holds it back
    phone().HidePhone(nullptr, true);
    halves.at(0)();
    EXPECT_EQ(step, 1);
    // The phone is already down and the step was spent by the first close, so this hide must not
    // run it again.
    phone().HidePhone(nullptr, true);
    EXPECT_EQ(step, 1);
}

TEST_F(PhoneServiceTest, ANewCameraClosesThePhoneWithoutThePhotoDialog) {
    Show();
    // Opening the new camera app hides the phone by itself; the test makes no HidePhone call.
    PhoneAppRegistry::Open(ModuleType::Camera, true);
    EXPECT_FALSE(phone().isShown);
    halves.at(0)();
    EXPECT_TRUE(shown.empty());
}

TEST_F(PhoneServiceTest, TheBuildingUpgradeDialogHoldsThePhoneUntilASecondAfterItCloses) {
    bool upgrading = true;
    // The local is read by reference at each check, so flipping it plays the dialog's opening and
    // closing.
    phone().isBlockingDialogShowing = [&] { return upgrading; };
    Show();
    Run(0.5);
    EXPECT_FALSE(phone().isShown);
    upgrading = false;
    // 0.9 s after the dialog closes is still inside the one-second hold; the next 0.3 s brings it
    // to 1.2 s, past it.
    Run(0.9);
    EXPECT_FALSE(phone().isShown);
    Run(0.3);
    EXPECT_TRUE(phone().isShown);
    // A second showing while the first waits cancels the first: one phone.
    phone().HidePhone(nullptr, false);
    upgrading = true;
    Show();
    Show();
    upgrading = false;
    Run(1.5);
    // One opening comes from the first half of the test and one from the pair of Show calls; a
    // third would mean the cancelled wait had gone through.
    EXPECT_EQ(opened.size(), 2u);
}

TEST_F(PhoneServiceTest, APhoneShownAgainBeforeTheLastHalfClosedKeepsItsState) {
    int closed = 0, after = 0;
    Show();
    phone().afterCloseAction = [&] { ++after; };
    phone().HidePhone([&] { ++closed; }, true);
    Show();  // the new phone comes up while the old one still closes
    PhoneAppRegistry::Open(ModuleType::Mail, false);
    ASSERT_EQ(halves.size(), 1u);
    // This callback belongs to the old view. It must still run the old close's actions, yet leave
    // alone the new phone and the mail dialog opened in it.
    halves[0]();
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(after, 1);
    EXPECT_EQ(hides, (std::vector<bool>{true, true}));  // no "hidden false" for the new phone
    EXPECT_EQ(phone().dialogStack.dialogs.size(), 1u);
    EXPECT_TRUE(phone().isShown);
}

}  // namespace
