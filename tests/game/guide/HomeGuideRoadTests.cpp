// The homeland unlock guide: the land entry locked until the experience push, the unlock dialog,
// the conversation, the highlight and the tap that enters the land, against the sandbox game
// server over the real connection; and the entry's edge cases on their own.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>

#include "data/datasync/DataSyncStartup.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/l10n/Localization.h"
#include "engine/render/EffectJournal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/guide/ui/GuideTargets.h"
#include "game/homeland/AccountLevelLookup.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameChannel.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/SceneLoader.h"
#include "game/app/ServerClock.h"
#include "game/guide/GuideManager.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/guide/ui/CommonGuideDialog.h"
#include "game/guide/ui/GameConversationDialog.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/guide/ui/HomeGuideRoad.h"
#include "game/homeland/ui/LandEntry.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/kit/ui/CommonUnlockDialog.h"
#include "model/Component.h"
#include "model/Item.h"
#include "model/Resource.h"
#include "model/SocialMail.h"
#include "protocol/model/json/DocumentJson.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/GuideScenario.h"
#include "tests/game/SandboxGameLink.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

using sandbox::game::GuideScenario;

// Walks the dialog stack in order and returns the first dialog whose dynamic type is T or derives
// from it. Null means no such dialog is on the stack, which the tests use as "not showing". The
// pointer is only borrowed, so look it up again after pumping.
template <class T>
T* Showing() {
    for (auto* d : DialogUtil::Stack())
        if (auto* t = dynamic_cast<T*>(d)) return t;
    return nullptr;
}

// The model name picks the packaged file and is also passed to the loader: "basic_resource_cfg"
// reads localConfig_basic_resource_cfg.json under the resources path.
template <class T>
std::shared_ptr<T> Document(const std::string& model) {
    const std::string path = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), "localConfig_" + model + ".json");
    return protocol::LoadDocument<T>(model, engine::File::ReadAllText(path));
}

// Dialogs, the homeland scene as an empty one, and the packaged guide and level tables.
class HomeScreenBase : public ::testing::Test {
protected:
    // Not an override of SetUp, so the derived fixture chooses when it runs. The assertion on the
    // canvas returns from this function only, so a failure leaves canvas null and the caller
    // carries on; TearDownScreen allows for that.
    void SetUpScreen() {
        engine::EffectJournal::Clear();
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        HomeGuideRoad::Register();
        engine::SceneManager::RegisterScene("CoreScene_Homeland", [](engine::Scene&) {});
        engine::SceneManager::RegisterScene(SceneLoader::kLoadingScene, [](engine::Scene&) {});
        SceneLoader::ResetState();
        InstallTables();
        canvas = HomeCanvasTemplates::Create();  // the packaged home screen
        ASSERT_TRUE(canvas);
        // The guide ends by changing scene, and the test then opens the entry again on this same
        // canvas, so the canvas has to outlive the scene change.
        engine::DontDestroyOnLoad(canvas->GetGameObject());
    }
    // Resets before filling, so it can run again in the middle of a test, as the second login
    // does.
    static void InstallTables() {
        ConfigTables::Reset();
        ModuleUnlock::ModuleGuideConfig = Document<::Core::Model::ModuleGuide::ModuleGuideCfgBundle>("module_guide_config");
        ConfigTables::Account = Document<::Core::Model::Account::AccountCfgBundle>("account_level_config");
        ConfigTables::Res = Document<::Core::Model::WorldV2::Resource::ResCfgBundle>("basic_resource_cfg");
    }
    void TearDownScreen() {
        DialogUtil::Destroy();
        // Canvas was kept out of scene unloading, so it must be destroyed by hand.
        if (canvas) engine::DestroyImmediate(canvas->GetGameObject());
        ModuleUnlock::ModuleGuideConfig.reset();
        ConfigTables::Reset();
        ItemStorageSet::Player().Base.reset();
        SceneLoader::ResetState();
    }
    CoreGameCanvas* canvas = nullptr;
};

class HomeGuideServerTest : public HomeScreenBase, protected SandboxLinkParts {
protected:
    // The order matters. The user seeding and the guide scenario are in place before anyone signs
    // in, and the router is aimed at the user only after GameData::Reset. The screen comes last
    // because that reset drops the config tables which SetUpScreen installs.
    void SetUp() override {
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
        sandbox_link::StartNetwork();
        server.SetServerTime(1'700'000'000);
        server.SetUserSetup([](sandbox::GameServer::UserData& u) { GuideScenario::Seed(u); });
        guides.Attach(server);
        sandbox_link::SignIn(server, login, 123);
        GameData::Reset();
        sandbox_link::Wire(syncAll);
        router.SetTarget(GameData::UserPtr());
        SetUpScreen();
    }
    void TearDown() override {
        TearDownScreen();
        // The predicate never holds, so each of these pumps runs for its full 0.05 seconds while
        // the link is taken down.
        sandbox_link::Unwire(server, [this] { Pump([] { return false; }, 0.05); });
        // The router lets go of the user before the reset below replaces it.
        router.SetTarget(nullptr);
        GameData::Reset();
    }
    // Returns whether done held before the time ran out. The predicate is polled repeatedly and
    // may have side effects: the test calls road.Step() inside it, so waiting for a stage is also
    // what moves the guide forward.
    bool Pump(const std::function<bool()>& done, double seconds = 20) {
        return sandbox_link::PumpUntil(*player, done, seconds, 0.02f, std::chrono::microseconds(1000));
    }
    void Login() {
        // Counted before connecting, so the wait needs a fresh full sync. If the first login left
        // syncAll at 1, the second one is complete only at 2 or more, and the old sync cannot
        // satisfy it.
        const int before = syncAll;
        channel.Connect(login);
        ASSERT_TRUE(Pump([&] { return syncAll > before && ServerClock::IsSynced(); }));
    }

    // Attached to the server in SetUp; its list of saves is the server's side of what road.Saves()
    // reports on the client.
    GuideScenario guides;
};

TEST_F(HomeGuideServerTest, TheExperiencePushPlaysTheUnlockAndTheTapEntersTheHomeland) {
    Login();
    HomeGuideRoad road;
    LandEntry* entry = road.Open(canvas);
    ASSERT_TRUE(entry);
    EXPECT_FALSE(entry->GetGameObject()->ActiveSelf());  // level 1
    EXPECT_FALSE(road.OpenedUnlocked());
    EXPECT_EQ(entry->Watchers().size(), 1u);

    // This changes the server's user only. The client learns of it through the connection while
    // Pump runs, which is why the entry is still locked until the wait below.
    GuideScenario::GrantExperience(server, 123, GuideScenario::kLevelTwoExperience);
    ASSERT_TRUE(Pump([&] { return road.Step() == HomeGuideRoad::Stage::Unlock; })) << HomeGuideRoad::Name(road.CurrentStage());
    EXPECT_FALSE(entry->GetGameObject()->ActiveSelf());  // hidden while its copy is presented
    auto* unlock = Showing<CommonUnlockDialog>();
    ASSERT_TRUE(unlock);
    EXPECT_EQ(unlock->title->text, "label_ui_tile_unlock_feature");
    EXPECT_EQ(unlock->tips->text, "label_ui_homeland");

    ASSERT_TRUE(Pump([&] { return road.Step() == HomeGuideRoad::Stage::Conversation; })) << HomeGuideRoad::Name(road.CurrentStage());
    EXPECT_TRUE(entry->GetGameObject()->ActiveSelf());
    // The journal was cleared in SetUpScreen, so this exact match also proves that no other effect
    // has played since.
    EXPECT_EQ(engine::EffectJournal::Names(engine::EffectJournal::Kind::Effect), std::vector<std::string>{"UI_Icon_Start"});
    auto* talk = Showing<GameConversationDialog>();
    ASSERT_TRUE(talk);
    EXPECT_EQ(talk->nameText->text, "animal_name_802");
    EXPECT_EQ(talk->guideText->text, "label_ui_guide_dialog_homeland");
    EXPECT_EQ(talk->headIcon->sprite->name, "head_cat");
    // Only the latest canvas call is compared: the home screen is hidden for the conversation and
    // shown again by the highlight stage.
    EXPECT_EQ(canvas->calls.back(), "SetHidden(true)");

    ASSERT_TRUE(Pump([&] { return road.Step() == HomeGuideRoad::Stage::Highlight; })) << HomeGuideRoad::Name(road.CurrentStage());
    EXPECT_EQ(canvas->calls.back(), "SetHidden(false)");
    auto* guide = CommonGuideDialog::Current();
    ASSERT_TRUE(guide);
    EXPECT_TRUE(guide->dialogContext->ClickAnywhere);
    EXPECT_TRUE(guide->dialogContext->ShowBackground);
    EXPECT_EQ(entry->GetGameObject()->GetComponent<GuideCanvasLift>()->sortingOrder, 101);

    // Nothing in the test taps the entry; stepping the road carries it from the highlight through
    // to the loaded scene.
    ASSERT_TRUE(Pump([&] { return road.Step() == HomeGuideRoad::Stage::Done; })) << HomeGuideRoad::Name(road.CurrentStage());
    EXPECT_EQ(SceneLoader::CurrentScene(), "CoreScene_Homeland");
    EXPECT_FALSE(Showing<PlayGameLoadingDialog>());

    // One save, acted on by the server, which pushed its record back.
    EXPECT_EQ(road.Saves(), (std::vector<std::vector<int32_t>>{{27}}));
    // The client's list of saves can be filled before the server has answered, so wait for both
    // the server's state and an empty send queue before counting.
    ASSERT_TRUE(Pump([&] { return GuideScenario::StateOf(server, 123, 27) == 1 && sender.QueueLength() == 0; }));
    EXPECT_EQ(GuideScenario::GuideState(server, 123), "27=1");
    EXPECT_EQ(guides.Saves().size(), 1u);
    EXPECT_TRUE(GuideManager::IsGuideFinished(GuideType::HomelandUnlock));

    // Logged in again: the entry opens unlocked and the guide does not start again.
    channel.Close();
    // The channel is closed first, then every holder of the first session's data is renewed: the
    // user, the router's target and the item storage's base. Otherwise the checks below could pass
    // on leftovers instead of what the second login delivered.
    GameData::Reset();
    router.SetTarget(GameData::UserPtr());
    ItemStorageSet::Player().Base.reset();
    InstallTables();  // the game data's reset dropped them
    Login();
    // A missing guide state reads as 0, so the check fails as a plain mismatch instead of
    // dereferencing null.
    EXPECT_EQ(GameData::User().moduleGuide->guideState.Find(27) ? *GameData::User().moduleGuide->guideState.Find(27) : 0, 1);
    HomeGuideRoad again;
    LandEntry* reopened = again.Open(canvas);
    const auto* held = GameData::User().baseData->items.Find(401);
    // On failure the message gives the count held of item 401, or -1 if there is none, and whether
    // the item storage shares the user's base data.
    EXPECT_EQ(AccountLevelLookup::CurrentExp(), 100) << (held && *held ? (*held)->count : -1) << " user " << (ItemStorageSet::Player().Base == GameData::User().baseData);
    ASSERT_TRUE(reopened);
    EXPECT_TRUE(reopened->GetGameObject()->ActiveSelf());
    EXPECT_TRUE(again.OpenedUnlocked());
    // An entry that opens unlocked has nothing to wait for, unlike the locked one above with its
    // single watcher.
    EXPECT_TRUE(reopened->Watchers().empty());
    // Always returning false makes the pump last the whole 0.2 seconds, giving the guide many
    // steps in which it could wrongly start.
    Pump([&] { again.Step(); return false; }, 0.2);
    EXPECT_FALSE(Showing<CommonUnlockDialog>());
    EXPECT_TRUE(again.Saves().empty());
}

}  // namespace
