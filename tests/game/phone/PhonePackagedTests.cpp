// The phone brought up from its packaged templates: the device, its mask and the home screen on
// the phone's own dialog stack, one icon per held app in the table's order, the home button
// putting it away, and a phone reopened before the last one half closed keeping its screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/DumpTree.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/phone/PhoneService.h"
#include "game/app/GameData.h"
#include "game/phone/ui/AppItem.h"
#include "game/phone/ui/Phone.h"
#include "game/phone/ui/PhoneMainDialog.h"
#include "game/phone/ui/PhoneSteps.h"
#include "game/phone/ui/PhoneUIManager.h"
#include "game/photo/ui/PhotoDialog.h"
#include "game/survival/SceneCameraManager.h"
#include "model/Component.h"
#include "model/Social.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "tests/ui/TapButton.h"
#include "ui/UiFixture.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Gives each test a fresh bus, a phone table of four apps and a phone holding three of them. The
// tests drive the shared PhoneService and read the result from its dialog stack and from the
// scene's root objects. hides and opened record farm-hide events and pressed apps in the order
// they arrive, so a test can compare whole sequences.
class PhonePackagedTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameData::Reset();
        auto* busObject = GameObject::Create("Bus");
        bus_ = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = Ref<EngineEventBus>(bus_);
        // IsHidden is stored in arrival order: opening the phone adds true, and its half close
        // adds false.
        bus_->Subscribe<EventFarmHide>(EventHandler<EventFarmHide>([this](const EventFarmHide& e) { hides.push_back(e.IsHidden); }));
        ModuleUnlock::ModuleGuideConfig = std::make_shared<Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
        // The table has to hold a list, even an empty one, before the loop below pushes rows
        // through it.
        ModuleUnlock::ModuleGuideConfig->phoneConfig.emplace();
        PhoneService::Instance().Reset();
        PhoneAppRegistry::Reset();
        // These handlers only note which module was pressed. A test that wants the app's real
        // dialog calls PhoneAppRegistry::Reset first.
        for (ModuleType m : {ModuleType::Settings, ModuleType::Mail, ModuleType::Prosperity})
            PhoneAppRegistry::SetHandler(m, [this, m](bool) { opened.push_back(m); });
        // The table's order; the phone holds three of its four apps (no handler opens the shop).
        for (ModuleType m : {ModuleType::Mail, ModuleType::Shop, ModuleType::Settings, ModuleType::Prosperity}) {
            // One config object is shared by the table row and the phone's app entry, so both
            // carry the same id and name.
            auto cfg = std::make_shared<Core::Model::Phone::PhoneAppConfig>();
            cfg->moduleId = static_cast<int>(m);
            cfg->name = "app_" + std::to_string(cfg->moduleId);
            ModuleUnlock::ModuleGuideConfig->phoneConfig->push_back(cfg);
            // The shop gets a table row but no app entry. Walking the rows Mail, Shop, Settings,
            // Prosperity therefore leaves the icons app_14, app_2, app_15.
            if (m != ModuleType::Shop) PhoneService::Instance().apps[m].config = cfg;
        }
        // Nickname and level are set before a phone opens, because the home screen test expects to
        // read them there as "Mira" and "7".
        GameData::User().social->nickname.SetValue("Mira");
        GameData::User().social->mainHomeLv.SetValue(7);
    }
    // The recording handlers capture this fixture, so the registry is reset before the fixture
    // goes. The phone is reset while its config and the user data still exist, and the base
    // fixture is torn down last.
    void TearDown() override {
        PhoneService::Instance().Reset();
        PhoneAppRegistry::Reset();
        ModuleUnlock::ModuleGuideConfig = nullptr;
        GameData::Reset();
        UiFixture::TearDown();
    }
    static PhoneService& phone() { return PhoneService::Instance(); }
    // Null when the stack is empty and also when another dialog is in front, so a non-null result
    // proves that the home screen is on top.
    static PhoneMainDialog* Home() { return dynamic_cast<PhoneMainDialog*>(phone().dialogStack.Top()); }
    // Looks at root objects only and returns the first one with the name. A null result is how the
    // tests tell that the phone or its mask has left the scene.
    static GameObject* Root(const char* name) {
        for (GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
            if (go->Name() == name) return go;
        return nullptr;
    }
    // Gives an empty list when the home screen is not in front. An icon whose object was destroyed
    // is listed as "<gone>" instead of being read through, so a failed comparison shows which
    // place it had.
    std::vector<std::string> IconNames() {
        std::vector<std::string> out;
        if (PhoneMainDialog* d = Home())
            for (const auto& item : d->appItems) out.push_back(item ? item->nameText->text : "<gone>");
        return out;
    }

    EngineEventBus* bus_ = nullptr;
    std::vector<bool> hides;
    std::vector<ModuleType> opened;
};

TEST_F(PhonePackagedTest, TheHomeScreenComesUpOnThePhoneAndTheHomeButtonPutsItAway) {
    phone().ShowPhone({0, 0, 0}).Forget();
    // ShowPhone's result is dropped with Forget, so a frame is run before the test looks for what
    // it created.
    Tick();
    GameObject* device = Root("Phone(Clone)");
    ASSERT_NE(device, nullptr);
    ASSERT_NE(Root("PhoneMask(Clone)"), nullptr);
    PhoneMainDialog* home = Home();
    ASSERT_NE(home, nullptr);
    EXPECT_EQ(home->GetGameObject()->Name(), "PhoneMainDialog(Clone)");
    // The parent shows that the dialog was placed on the device's own screen panel and not on some
    // other UI root.
    EXPECT_EQ(home->GetTransform()->Parent(), device->GetTransform()->Find("Body/Screen/Panels"));
    EXPECT_EQ(IconNames(), (std::vector<std::string>{"app_14", "app_2", "app_15"}));
    EXPECT_EQ(home->nameText->text, "Mira");
    EXPECT_EQ(home->lvText->text, "7");
    const std::string dump = engine::ui::DumpTree({device});
    EXPECT_NE(dump.find("PhoneMainDialog(Clone)"), std::string::npos) << dump;
    EXPECT_NE(dump.find("text \"app_2\""), std::string::npos) << dump;

    Run(0.5f);  // flown in
    // Index 1 is app_2: Mail comes first in the table, and the shop between the two has no icon.
    // The click should record Settings alone.
    ASSERT_TRUE(home->appItems[1]->icon->Click());
    EXPECT_EQ(opened, std::vector<ModuleType>{ModuleType::Settings});

    PhoneUIManager* screen = device->GetTransform()->Find("Body/Screen")->GetGameObject()->GetComponent<PhoneUIManager>();
    ASSERT_TRUE(screen->homeBtn->Click());
    // isShown drops with the click itself, before a frame has run. The objects are looked for only
    // after the closing animation below.
    EXPECT_FALSE(phone().isShown);
    Run(0.6f);
    // Exactly one hide and one return of the farm across the whole opening and closing; a repeated
    // event would lengthen the list.
    EXPECT_EQ(hides, (std::vector<bool>{true, false}));
    EXPECT_EQ(Root("Phone(Clone)"), nullptr);
    EXPECT_EQ(Root("PhoneMask(Clone)"), nullptr);
    EXPECT_TRUE(phone().dialogStack.dialogs.empty());
}

TEST_F(PhonePackagedTest, APhoneReopenedBeforeTheLastHalfClosedKeepsItsScreen) {
    phone().ShowPhone({0, 0, 0}).Forget();
    Tick();
    Run(0.5f);
    // Hide and show happen with no frame between them, so the first phone is still closing when
    // the second opens, and its half-close step comes due while the second is up.
    phone().HidePhone(nullptr, true);
    phone().ShowPhone({0, 0, 0}).Forget();
    Tick();
    // A Ref turns false once its object is destroyed, so asserting it again after the run checks
    // that the first phone's end did not take the second's dialog with it.
    Ref<PhoneMainDialog> second(Home());
    ASSERT_TRUE(second);
    Run(0.6f);  // the first phone half closes, then goes
    EXPECT_TRUE(phone().isShown);
    // The last event must still say hidden. A return of the farm published by the first phone's
    // half close would leave false here.
    EXPECT_EQ(hides.back(), true);
    ASSERT_TRUE(second);
    EXPECT_EQ(Home(), second.Get());
    EXPECT_EQ(IconNames().size(), 3u);
}

TEST_F(PhonePackagedTest, TheScriptedStepsBringThePhoneUpOpenAnAppAndPutItDown) {
    // The steps take their time from this callback, which runs the fixture's frames, so each
    // returned text describes the state after the animations.
    const PhoneSteps::Advance advance = [this](float seconds) { Run(seconds); };
    // Replaces the recording handler for Settings with one that puts a dialog on the phone's
    // stack, so the step has a new front dialog to report.
    PhoneAppRegistry::SetHandler(ModuleType::Settings, [](bool) {
        PhoneService::Instance().dialogStack.Show("PersonalizationDialog", static_cast<int32_t>(DialogShowOption::kToast));
    });
    EXPECT_EQ(PhoneSteps::Open({0, 0, 0}, advance), "phone: up, apps app_14 app_2 app_15, front PhoneMainDialog(Clone)");
    EXPECT_EQ(PhoneSteps::OpenApp(ModuleType::Settings, advance), "phone: app_2 -> front PersonalizationDialog(Clone)");
    // The shop is in the table but not held by the phone, so the step reports its module id, 11,
    // and presses nothing.
    EXPECT_EQ(PhoneSteps::OpenApp(ModuleType::Shop, advance), "phone: no icon for 11");
    // The first press closes the app, the second puts the phone away.
    EXPECT_EQ(PhoneSteps::Close(advance), "phone: down");
    EXPECT_EQ(Root("Phone(Clone)"), nullptr);
}

// The friend and chat apps, which need the social store, are reached in tests/social.
TEST_F(PhonePackagedTest, EveryAppOpensItsDialogOnThePhone) {
    const PhoneSteps::Advance advance = [this](float seconds) { Run(seconds); };
    // Drops the recording handlers from SetUp, so a press opens the app's own dialog.
    PhoneAppRegistry::Reset();
    ActivityDialogTemplates::Install();  // as the client's start-up does after the domains
    struct Case {
        ModuleType module;
        const char* front;
    };
    const Case cases[] = {
        {ModuleType::Settings, "SettingDialog(Clone)"},     {ModuleType::Map, "MiniMapDialog(Clone)"},
        {ModuleType::PartyGame, "GamePlayDialog(Clone)"},   {ModuleType::ActiveTask, "ActiveTaskDialog(Clone)"},
        {ModuleType::Mail, "MailBoxDialog(Clone)"},         {ModuleType::Prosperity, "ProsperityMainDialog(Clone)"},
    };
    for (const Case& c : cases) {
        // Settings, Mail and Prosperity are already held from SetUp. Adding them again would give
        // the table a second row for the same module, so only Map, PartyGame and ActiveTask are
        // added here.
        if (phone().apps.count(c.module)) continue;
        auto cfg = std::make_shared<Core::Model::Phone::PhoneAppConfig>();
        cfg->moduleId = static_cast<int>(c.module);
        cfg->name = "app_" + std::to_string(cfg->moduleId);
        phone().apps[c.module].config = cfg;
        ModuleUnlock::ModuleGuideConfig->phoneConfig->push_back(cfg);
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.front);
        // rfind with position 0 matches only at the start, so this is a prefix test. The rest of
        // the text lists the apps and is not compared.
        ASSERT_EQ(PhoneSteps::Open({0, 0, 0}, advance).rfind("phone: up", 0), 0u);
        EXPECT_EQ(PhoneSteps::OpenApp(c.module, advance),
                  "phone: app_" + std::to_string(static_cast<int>(c.module)) + " -> front " + c.front);
        EXPECT_EQ(phone().dialogStack.dialogs.size(), 2u);  // over the home screen
        // Closing inside the loop lets the next case start from a phone that is down, which keeps
        // the expected stack size at two.
        EXPECT_EQ(PhoneSteps::Close(advance), "phone: down");
    }
}

TEST_F(PhonePackagedTest, TheCameraAppPutsThePhoneAwayAndStartsThePhotoModeAtHalfClose) {
    const PhoneSteps::Advance advance = [this](float seconds) { Run(seconds); };
    PhoneAppRegistry::Reset();
    auto* rig = GameObject::Create("SceneCameraManager");
    auto* cameras = rig->AddComponent<SceneCameraManager>();
    // Each camera sits on its own object, because the switch to photo mode is checked by which of
    // these objects is active.
    auto virtualCamera = [](const char* name) {
        return Ref<engine::VirtualCamera>(GameObject::Create(name)->AddComponent<engine::VirtualCamera>());
    };
    cameras->playerCamera = virtualCamera("PlayerCamera");
    cameras->miniMapCamera = virtualCamera("MiniMapCamera");
    cameras->photoCamera = virtualCamera("PhotoCamera");
    // The photo camera starts off, so finding it active at the end shows that the photo mode
    // turned it on.
    cameras->photoCamera->GetGameObject()->SetActive(false);
    auto cfg = std::make_shared<Core::Model::Phone::PhoneAppConfig>();
    cfg->moduleId = static_cast<int>(ModuleType::Camera);
    cfg->name = "app_5";
    phone().apps[ModuleType::Camera].config = cfg;
    ModuleUnlock::ModuleGuideConfig->phoneConfig->push_back(cfg);

    ASSERT_EQ(PhoneSteps::Open({0, 0, 0}, advance).rfind("phone: up", 0), 0u);
    // No advance callback is passed, so the test runs the time itself and can look at the moment
    // between the press and the half close.
    PhoneSteps::OpenApp(ModuleType::Camera, nullptr);
    EXPECT_FALSE(phone().isShown);
    EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(PhotoDialog)));  // not before the half close
    Run(0.6f);
    EXPECT_EQ(Root("Phone(Clone)"), nullptr);
    EXPECT_TRUE(DialogUtil::IsDialogShowing(typeid(PhotoDialog)));
    EXPECT_TRUE(cameras->photoCamera->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(cameras->playerCamera->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(cameras->miniMapCamera->GetGameObject()->ActiveSelf());
}

TEST_F(PhonePackagedTest, TheProsperityRoadsDetailButtonShowsTheDetailOverIt) {
    const PhoneSteps::Advance advance = [this](float seconds) { Run(seconds); };
    PhoneAppRegistry::Reset();
    ASSERT_EQ(PhoneSteps::Open({0, 0, 0}, advance).rfind("phone: up", 0), 0u);
    ASSERT_EQ(PhoneSteps::OpenApp(ModuleType::Prosperity, advance), "phone: app_15 -> front ProsperityMainDialog(Clone)");
    // The path is relative to the front dialog, which the step above has confirmed to be the
    // prosperity road.
    ASSERT_TRUE(TapButton(phone().dialogStack.Top()->GetGameObject(), "MainPanel/DetailBtn"));
    ASSERT_NE(phone().dialogStack.Top(), nullptr);
    EXPECT_EQ(phone().dialogStack.Top()->GetGameObject()->Name(), "ProsperityDetailDialog(Clone)");
    EXPECT_EQ(phone().dialogStack.dialogs.size(), 3u);  // a toast over the road over the home screen
}

// The tasks app shows its dialog on the phone's screen, the one the client registers.
TEST_F(PhonePackagedTest, TheTasksAppOpensItsDialogOnThePhone) {
    const PhoneSteps::Advance advance = [this](float seconds) { Run(seconds); };
    PhoneAppRegistry::Reset();
    auto cfg = std::make_shared<Core::Model::Phone::PhoneAppConfig>();
    // The module id ties the icon to its handler, while the name is what the step prints, hence
    // app_9 in the expected text.
    cfg->moduleId = static_cast<int>(ModuleType::ActiveTask);
    cfg->name = "app_9";
    ModuleUnlock::ModuleGuideConfig->phoneConfig->push_back(cfg);
    phone().apps[ModuleType::ActiveTask].config = cfg;
    ASSERT_EQ(PhoneSteps::Open({0, 0, 0}, advance).rfind("phone: up", 0), 0u);
    EXPECT_EQ(PhoneSteps::OpenApp(ModuleType::ActiveTask, advance), "phone: app_9 -> front ActiveTaskDialog(Clone)");
    EXPECT_EQ(PhoneSteps::Close(advance), "phone: down");
}

// The home screen's buttons tilt the phone toward the pressed button, which then rights itself.
TEST_F(PhonePackagedTest, PressingTheScreensButtonsTiltsThePhone) {
    phone().ShowPhone({0, 0, 0}).Forget();
    Tick();
    Run(0.5f);  // flown in
    std::vector<engine::Vector3> presses;
    bus_->Subscribe<PhoneRotateEvt>(EventHandler<PhoneRotateEvt>([&](const PhoneRotateEvt& e) { presses.push_back(e.Position); }));
    Phone* device = Root("Phone(Clone)")->GetComponent<Phone>();
    ASSERT_NE(device, nullptr);
    ASSERT_TRUE(device->phoneObject);
    PhoneMainDialog* home = Home();
    ASSERT_NE(home, nullptr);
    const std::string pressed[] = {"Apps/AppItem(Clone)/Icon", "Player/Head", "Stage"};
    for (const std::string& path : pressed) {
        SCOPED_TRACE(path);
        // Cleared for each button, so a size of one below means that this press alone published a
        // single tilt event.
        presses.clear();
        engine::Transform* button = home->GetTransform()->Find(path);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(TapButton(home->GetGameObject(), path));
        ASSERT_EQ(presses.size(), 1u);
        // The event carries the pressed button's own position, which is what the phone tilts
        // toward.
        EXPECT_EQ(presses[0], button->Position());
        // One short step lands in the middle of the tilt. The 0.3 seconds after it are enough for
        // the phone to swing back.
        Run(0.05f);
        EXPECT_NE(device->phoneObject->LocalRotation(), engine::Quaternion::identity) << "tilted";
        Run(0.3f);
        EXPECT_EQ(device->phoneObject->LocalRotation(), engine::Quaternion::identity) << "upright again";
    }
}

}  // namespace
