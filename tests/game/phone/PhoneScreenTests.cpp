// The phone as an object and its screen: world taps close it only once it is up and no guide
// holds it, the half-close step runs before the phone goes, tilts end upright, the home button's
// icon and interactable state, the tilt corner, the status bar's clock and battery.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "engine/base/DateTime.h"
#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/platform/SystemInfo.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/phone/PhoneDialog.h"
#include "game/phone/PhoneService.h"
#include "game/phone/ui/AppItem.h"
#include "game/phone/ChatPhoneMsg.h"
#include "game/phone/ui/Phone.h"
#include "game/phone/ui/PhoneUIManager.h"
#include "model/Component.h"

namespace {

// Runs the phone on a manual clock with a hand-built view in place of the packaged templates. The
// service's open and makeView hooks are replaced, so ShowPhone creates plain objects that the
// tests can reach through phone_ and screen_. Time moves only when a test ticks the player, which
// makes the moments within an animation repeatable.
class PhoneScreenTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock is global, so the previous one is kept here and put back in TearDown.
        saved_ = engine::Time::ClockPtr();
        clock_ = std::make_shared<engine::ManualClock>();
        player_ = std::make_unique<engine::Player>(clock_);
        input_ = std::make_unique<engine::InputDriver>();
        auto* busObject = engine::GameObject::Create("Bus");
        bus_ = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus_);
        bus_->Subscribe<EventFarmHide>(EventHandler<EventFarmHide>([this](const EventFarmHide& e) {
            hides.push_back(e.IsHidden);
            // Samples the Ref while the event is being handled, which records whether the phone
            // still existed at that moment. Checking it later could not show the order.
            phoneAliveAtHide.push_back(static_cast<bool>(phone_));
        }));
        ModuleUnlock::ModuleGuideConfig = std::make_shared<Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
        ModuleUnlock::ModuleGuideConfig->phoneConfig.emplace();
        auto& s = PhoneService::Instance();
        s.Reset();
        // Any dialog name yields a bare PhoneDialog on an object called name(Clone), and the
        // requested name is noted in shown.
        s.dialogStack.open = [this](const std::string& name, int32_t) -> DialogBase* {
            shown.push_back(name);
            return engine::GameObject::Create(name + "(Clone)")->AddComponent<PhoneDialog>();
        };
        s.makeView = [this] {
            auto* go = engine::GameObject::Create("Phone");
            auto* phone = go->AddComponent<Phone>();
            // The body is a child of its own because tilts turn phoneObject, not the phone's root.
            auto* body = engine::GameObject::Create("Body", go->GetTransform());
            phone->phoneObject = engine::Ref<engine::Transform>(body->GetTransform());
            phone->phoneUIManager = engine::Ref<PhoneUIManager>(MakeScreen(go, phone));
            phone_ = engine::Ref<Phone>(phone);
            return std::make_unique<PhoneObjectView>(phone);
        };
    }
    // The service is reset first, while the player and its clock still exist. The saved clock and
    // a full battery are restored because both are global and would carry over into other tests.
    void TearDown() override {
        PhoneService::Instance().Reset();
        ModuleUnlock::ModuleGuideConfig = nullptr;
        input_.reset();
        player_.reset();
        engine::Time::SetClock(saved_);
        engine::SystemInfo::SetBatteryLevel(1.0f);
    }
    // Builds a screen with only the parts the tests read. With a null parent it is a root object
    // that needs no phone. screen_ follows the latest call.
    PhoneUIManager* MakeScreen(engine::GameObject* parent, Phone* phone) {
        auto* go = engine::GameObject::Create("Screen", parent ? parent->GetTransform() : nullptr);
        go->GetTransform()->SetPosition({10, 20, 0});
        auto* ui = go->AddComponent<PhoneUIManager>();
        ui->rect = engine::Ref<engine::ui::RectTransform>(go->AddComponent<engine::ui::RectTransform>());
        ui->rotate = engine::Ref<Phone>(phone);
        ui->homeBtn = engine::Ref<engine::ui::Button>(engine::GameObject::Create("homeBtn", go->GetTransform())->AddComponent<engine::ui::Button>());
        ui->homeIcon = engine::Ref<engine::ui::Image>(engine::GameObject::Create("homeIcon", go->GetTransform())->AddComponent<engine::ui::Image>());
        ui->timeText = engine::Ref<engine::ui::Text>(engine::GameObject::Create("time", go->GetTransform())->AddComponent<engine::ui::Text>());
        // Two separate sprite objects, so comparing pointers tells the home icon at index 0 from
        // the app icon at index 1.
        ui->homeBtnSprites = {std::make_shared<engine::ui::Sprite>(), std::make_shared<engine::ui::Sprite>()};
        screen_ = engine::Ref<PhoneUIManager>(ui);
        return ui;
    }
    // Adding 0.5 before the cut to int rounds to the nearest frame count. 0.3 / 0.05 can land just
    // under 6 in floating point and would otherwise lose a frame.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds / 0.05 + 0.5); ++i) player_->Tick(0.05f);
    }
    // Press and release both come before the first tick, so one frame has to handle a complete
    // tap. The second tick gives its effects a frame to show.
    void TapWorld() {
        input_->Down({500, 500});
        input_->Up({500, 500});
        player_->Tick(0.02f);
        player_->Tick(0.02f);
    }
    // Ticks only 0.02 seconds, so the phone is up but still flying in when this returns.
    void Show() {
        PhoneService::Instance().ShowPhone({0, 0, 0}).Forget();
        player_->Tick(0.02f);
    }
    bool Shown() const { return PhoneService::Instance().isShown; }

    std::vector<bool> hides, phoneAliveAtHide;
    std::vector<std::string> shown;
    EngineEventBus* bus_ = nullptr;
    engine::Ref<Phone> phone_;
    engine::Ref<PhoneUIManager> screen_;
    std::shared_ptr<engine::IClock> saved_;
    std::shared_ptr<engine::ManualClock> clock_;
    std::unique_ptr<engine::Player> player_;
    std::unique_ptr<engine::InputDriver> input_;
};

TEST_F(PhoneScreenTest, WorldTapsCloseOnlyAfterTheFlyInAndOutsideGuides) {
    Show();
    ASSERT_TRUE(phone_);
    EXPECT_EQ(shown, std::vector<std::string>{"PhoneMainDialog"});
    TapWorld();  // flying in
    EXPECT_TRUE(Shown());
    Run(0.5);
    EXPECT_TRUE(phone_->closeOnTapEnabled);
    // The tip text is empty, so it is the state flag alone that makes the guide hold the phone
    // open.
    bus_->Publish(PhoneUiGuideEvt{"", true, {}});
    TapWorld();
    EXPECT_TRUE(Shown());
    bus_->Publish(PhoneUiGuideEvt{"", false, {}});
    TapWorld();
    EXPECT_FALSE(Shown());
    // The half-close step publishes the farm's return while the phone still exists.
    Run(0.5);
    // Half a second is past the half-close step but not a proof that the phone is gone, so its
    // existence is read from the sample taken inside the event.
    EXPECT_EQ(hides.back(), false);
    EXPECT_TRUE(phoneAliveAtHide.back());
    Run(0.5);
    EXPECT_FALSE(phone_);
}

TEST_F(PhoneScreenTest, TwoQuickTiltsEndUpright) {
    Show();
    Run(0.5);
    ASSERT_TRUE(screen_ && screen_->rect && screen_->rotate);
    bus_->Publish(PhoneRotateEvt{{0, 0, 0}});
    ASSERT_TRUE(phone_->tiltSequence);
    // Stops while the first tilt is still under way, so the second one starts from a body that is
    // not upright.
    Run(0.1);
    const auto mid = phone_->phoneObject->LocalRotation();
    EXPECT_GT(std::abs(mid.x) + std::abs(mid.y), 1e-5);
    bus_->Publish(PhoneRotateEvt{{100, 100, 0}});
    Run(0.3);
    const auto end = phone_->phoneObject->LocalRotation();
    // w near 1 with x, y and z near 0 is the identity rotation. A second tilt that took the
    // half-tilted pose as its resting pose would end away from it.
    EXPECT_NEAR(end.w, 1.0f, 1e-5);
    EXPECT_NEAR(std::abs(end.x) + std::abs(end.y) + std::abs(end.z), 0.0f, 1e-5);
}

TEST(PhoneScreenCornerTest, CornersCompareGreaterOrEqual) {
    struct Case {
        float x, y;
        int corner;
    };
    // x at or past the centre adds 1 and y at or past it adds 2. With the centre at (10, 20), the
    // point (10, 19) gives 1 and the centre itself gives 3.
    for (const Case& c : std::vector<Case>{{9, 19, 0}, {11, 19, 1}, {9, 21, 2}, {11, 21, 3}, {10, 20, 3}, {10, 19, 1}}) {
        SCOPED_TRACE(c.corner);
        EXPECT_EQ(PhoneUIManager::CornerFor(c.x, c.y, 10, 20), c.corner);
    }
}

TEST_F(PhoneScreenTest, HomeIconFollowsTheFrontDialogAndTheButtonTheLatestEvent) {
    auto* ui = MakeScreen(nullptr, nullptr);
    bus_->Publish(PhoneDialogShownEvt{"MailBoxDialog(Clone)"});
    EXPECT_EQ(ui->homeIcon->sprite, ui->homeBtnSprites[1]);
    bus_->Publish(PhoneDialogShownEvt{PhoneUIManager::kHomeDialogObjectName});
    EXPECT_EQ(ui->homeIcon->sprite, ui->homeBtnSprites[0]);

    bus_->Publish(PhoneOperateEvt{false});  // an unlock's fill starts
    EXPECT_FALSE(ui->homeBtn->interactable);
    // A guide that starts must not free the button that the unlock's fill has locked.
    bus_->Publish(PhoneUiGuideEvt{"tip", true, {}});
    EXPECT_FALSE(ui->homeBtn->interactable);
    // The end of the guide alone frees the button; no PhoneOperateEvt with true is sent in
    // between.
    bus_->Publish(PhoneUiGuideEvt{"", false, {}});  // the icon's click
    EXPECT_TRUE(ui->homeBtn->interactable);
}

TEST_F(PhoneScreenTest, HomeButtonGoesToTheFrontDialogOnly) {
    auto* ui = MakeScreen(nullptr, nullptr);
    ui->ShowHome();
    ui->ShowHome();  // one listener however often the home screen shows
    struct Counting : PhoneDialog {
        // Points at a counter owned by the test, so the count can still be read after the dialog
        // has been destroyed.
        int* backs;
        void OnAppBackButton() override { ++*backs; }
    };
    int first = 0, second = 0;
    auto* a = engine::GameObject::Create("A")->AddComponent<Counting>();
    a->backs = &first;
    auto* b = engine::GameObject::Create("B")->AddComponent<Counting>();
    b->backs = &second;
    // The dialog announced last counts as the front one, so b should take the click and a should
    // not.
    a->AnnounceShown();
    b->AnnounceShown();
    ui->homeBtn->Click();
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    engine::Destroy(b->GetGameObject());
    // The destroyed dialog gets a frame to go before the button is pressed again.
    player_->Tick(0.02f);
    ui->homeBtn->Click();  // nobody takes it, nothing breaks
    EXPECT_EQ(second, 1);
}

TEST_F(PhoneScreenTest, StatusBarShowsLocalTimeAndBattery) {
    auto* ui = MakeScreen(nullptr, nullptr);
    // Two hours of offset separate local time from the clock's base time, so a status bar that
    // ignored the offset would show a different hour.
    clock_->SetLocalOffsetSeconds(2 * 3600);
    engine::SystemInfo::SetBatteryLevel(0.37f);
    player_->Tick(0.02f);
    // The manual clock stands still between ticks, so this reads the same minute that the screen
    // has just drawn.
    const engine::DateTime local = engine::DateTime::Now();
    char want[16];
    std::snprintf(want, sizeof want, "%02d:%02d", local.Hour(), local.Minute());
    EXPECT_EQ(ui->timeText->text, want);
    EXPECT_FLOAT_EQ(ui->batteryFill, 0.37f);
    // NaN fails every ordered comparison, so a simple range check could let it through. The bar
    // must show empty instead.
    engine::SystemInfo::SetBatteryLevel(NAN);
    player_->Tick(0.02f);
    EXPECT_FLOAT_EQ(ui->batteryFill, 0.0f);
}

}  // namespace

namespace {

TEST_F(PhoneScreenTest, ChatNoticeShowsTheUnreadMarkOnlyWhileTheEntryLives) {
    auto* go = engine::GameObject::Create("ChatEntry");
    // The entry stays inactive until readDot is set, so whatever runs on activation finds it in
    // place.
    go->SetActive(false);
    auto* msg = go->AddComponent<ChatPhoneMsg>();
    auto* dot = engine::GameObject::Create("readDot", go->GetTransform());
    dot->SetActive(false);
    msg->readDot = engine::Ref<engine::GameObject>(dot);
    go->SetActive(true);
    PhoneService::Instance().RaiseMessageNotice();
    EXPECT_TRUE(dot->ActiveSelf());
    msg->CloseAnimal();
    EXPECT_FALSE(dot->ActiveSelf());
    engine::Destroy(go);
    player_->Tick(0.02f);
    PhoneService::Instance().RaiseMessageNotice();  // the entry is gone: nothing happens
}

}  // namespace

namespace {

TEST_F(PhoneScreenTest, MaskFadesToThreeQuartersAndOutFromWhereItIs) {
    auto* go = engine::GameObject::Create("PhoneMask");
    auto* mask = go->AddComponent<PhoneMask>();
    auto* sheet = go->AddComponent<engine::SpriteRenderer>();
    mask->mask = engine::Ref<engine::SpriteRenderer>(sheet);
    PhonePose pose;
    pose.placed.maskPosition = {0, 0, 7};
    mask->Init(0.5f, 0.5f, pose);
    EXPECT_FLOAT_EQ(go->GetTransform()->Position().z, 7.0f);
    Run(0.25);
    // Caught partway through the fade in, where the alpha has to lie strictly between clear and
    // the full value.
    const float mid = sheet->color.a;
    EXPECT_GT(mid, 0.0f);
    EXPECT_LT(mid, PhoneMask::kAlpha);
    mask->FadeOut();
    player_->Tick(0.02f);
    // One frame into the fade out the sheet may not be darker than before. A fade that started
    // from kAlpha would jump up here.
    EXPECT_LE(sheet->color.a, mid);
    // Taken before the run, because the mask removes its own object after fading out and the plain
    // pointer could not tell.
    engine::Ref<engine::GameObject> ref(go);
    Run(0.6);
    EXPECT_FALSE(ref);
}

TEST_F(PhoneScreenTest, APhoneButtonTiltsTowardItsPosition) {
    std::vector<engine::Vector3> presses;
    bus_->Subscribe<PhoneRotateEvt>(EventHandler<PhoneRotateEvt>([&](const PhoneRotateEvt& e) { presses.push_back(e.Position); }));
    auto* go = engine::GameObject::Create("AppIcon");
    go->GetTransform()->SetPosition({3, 4, 5});
    auto* button = go->AddComponent<engine::ui::Button>();
    // The component sits on the button's own object, and a click there is enough to publish the
    // tilt event with that object's position.
    go->AddComponent<PhoneRotateTween>();
    button->Click();
    ASSERT_EQ(presses.size(), 1u);
    EXPECT_FLOAT_EQ(presses[0].y, 4.0f);
}

}  // namespace

namespace {

TEST_F(PhoneScreenTest, AnUnlockLocksThePhoneFillsTheMaskAndTheClickEndsTheGuide) {
    std::vector<bool> operates, guides;
    std::vector<int> opened;  // 1 from a guide, 0 not
    bus_->Subscribe<PhoneOperateEvt>(EventHandler<PhoneOperateEvt>([&](const PhoneOperateEvt& e) { operates.push_back(e.state); }));
    bus_->Subscribe<PhoneUiGuideEvt>(EventHandler<PhoneUiGuideEvt>([&](const PhoneUiGuideEvt& e) { guides.push_back(e.state); }));
    PhoneAppRegistry::SetHandler(ModuleType::Mail, [&](bool fromGuide) { opened.push_back(fromGuide ? 1 : 0); });
    PhoneAppEntry entry;
    entry.config = std::make_shared<Core::Model::Phone::PhoneAppConfig>();
    entry.config->moduleId = static_cast<int>(ModuleType::Mail);
    entry.config->desc = "tip_mail";
    // The new mark is what makes the item show its mask and run the guide; the second click below
    // shows the behaviour without it.
    entry.isNew = true;
    auto* go = engine::GameObject::Create("AppItem");
    auto* item = go->AddComponent<AppItem>();
    item->icon = engine::Ref<engine::ui::Button>(go->AddComponent<engine::ui::Button>());
    auto* mask = engine::GameObject::Create("mask", go->GetTransform());
    mask->SetActive(false);
    item->maskPanel = engine::Ref<engine::GameObject>(mask);
    // The item works on this entry by address and leaves its onPhoneOpened callback in it, so the
    // entry has to outlive the item's use of it.
    item->Init(&entry);
    EXPECT_TRUE(mask->ActiveSelf());
    ASSERT_TRUE(entry.onPhoneOpened);
    entry.onPhoneOpened();  // the phone has opened
    EXPECT_EQ(operates, std::vector<bool>{false});
    // The fill is still running after 0.5 seconds and done by 1.1, and the guide may start only
    // when it has finished.
    Run(0.5);
    EXPECT_TRUE(guides.empty());
    Run(0.6);
    EXPECT_FALSE(mask->ActiveSelf());
    EXPECT_EQ(guides, std::vector<bool>{true});
    // This click ends the guide and opens the app with fromGuide true, recorded as 1. It also
    // clears the mark, so the next click records 0.
    item->icon->Click();
    EXPECT_EQ(guides, (std::vector<bool>{true, false}));
    item->icon->Click();  // no longer marked: no guide event, not from a guide
    EXPECT_EQ(guides.size(), 2u);
    EXPECT_EQ(opened, (std::vector<int>{1, 0}));
    // The Mail handler holds references to this test's locals and the fixture's TearDown leaves
    // the registry alone, so it is removed here.
    PhoneAppRegistry::Reset();
}

}  // namespace
