// The clan hall scene and dialog, and the clan entry's pulse.
#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/render/EffectJournal.h"
#include "engine/ui/Text.h"
#include "game/items/ResourceUIUpdater.h"
#include "game/items/ItemStorageAccess.h"
#include "game/app/RedDotService.h"
#include "game/app/GameData.h"
#include "game/kit/ViewCameraManager.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/ui/ClanHall.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "game/social/ui/ClanMainDialog.h"
#include "game/social/ui/ClanMainPanel.h"
#include "game/social/ui/ClanMemberPanel.h"
#include "game/social/ui/ClanRecPanel.h"
#include "social/SocialStoreFixture.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/homeland/HomelandContext.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "game/social/ui/ClanMainDialog.h"
#include "game/social/ui/SocialDialogTemplates.h"
#include "social/group/GroupTypes.h"
#include "tests/ui/TapButton.h"

namespace {

using namespace social_test;
using engine::GameObject;

// Drives the clan hall from pointer presses to the dialogs they open, along with the clan entry on
// the home screen and the dialogs for a player with or without a clan. A stored clan "C" is the
// shared starting point, and tests for a player without a clan delete it first. The fixture wires
// a small scene with a hall and an order board by hand and replaces the dialog opener, while later
// tests let the dialog build its own scene from a template. Time moves only when a test runs the
// player's ticks, so animations are checked at chosen moments.
class ClanHallTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        sdk::LocalGroup clan;
        clan.GroupID = "C";
        clan.GroupName = "Oaks";
        clan.FaceURL = "face://oak";
        clan.GroupType = int32_t(sdk::GroupType::Clan);
        // The clan must be stored before the dialog is shown at the end of this method, because
        // the dialog takes the name it displays from there.
        sdk::GroupDB::InsertOrReplace(clan);
        auto* root = GameObject::Create("ClanHall");
        dialog = root->AddComponent<ClanHallDialog>();
        dialog->clanNameText = engine::Ref<engine::ui::Text>(GameObject::Create("Name", root->GetTransform())->AddComponent<engine::ui::Text>());
        auto* sceneObject = GameObject::Create("HallScene");
        scene = sceneObject->AddComponent<ClanHallScene>();
        hall = GameObject::Create("Hall", sceneObject->GetTransform());
        board = GameObject::Create("Board", sceneObject->GetTransform());
        scene->clanHallObj = engine::Ref<GameObject>(hall);
        scene->clanOrderObj = engine::Ref<GameObject>(board);
        auto* animator = board->AddComponent<engine::Animator>();
        // The board's open state is a bool parameter on this animator, so it is declared before
        // the scene uses it.
        animator->AddParameter("Open", engine::AnimatorControllerParameterType::Bool);
        scene->clanOrderAnimator = engine::Ref<engine::Animator>(animator);
        dialog->scene = engine::Ref<ClanHallScene>(scene);
        // Records which dialog was asked for and keeps the callback instead of opening anything.
        // The scene stays blocked until a test calls closeOpened, which stands for that dialog
        // being closed.
        dialog->openDialog = [this](const std::string& name, std::function<void()> onClosed) {
            opened.push_back(name);
            closeOpened = std::move(onClosed);
        };
        dialog->ShowWithContext(nullptr);
    }
    // Advances the player in steps of 10 ms. Adding 0.5 rounds to the nearest step, so a float
    // product that falls just below a whole number does not lose a tick: 0.2 seconds gives 20
    // ticks.
    void Run(float seconds) {
        for (int i = 0, n = int(seconds * 100 + 0.5f); i < n; ++i) player.Tick(0.01f);
    }

    engine::Player player{clock};
    ClanHallDialog* dialog = nullptr;
    ClanHallScene* scene = nullptr;
    GameObject *hall = nullptr, *board = nullptr;
    std::vector<std::string> opened;
    std::function<void()> closeOpened;
};

// Follows a press from the shrinking of the building to the opening of its dialog. The object
// under the press decides what opens, and the release carries no target.
TEST_F(ClanHallTest, APressReleasedAnywhereOpensAndTapsWaitWhileOpen) {
    EXPECT_EQ(dialog->clanNameText->text, "Oaks");
    scene->OnPointerDown(hall);
    Run(0.2f);
    // A held press shrinks the building to 0.9 of its size, and 0.2 seconds is long enough to get
    // there.
    EXPECT_NEAR(hall->GetTransform()->LocalScale().x, 0.9f, 1e-3f);
    scene->OnPointerUp();  // released elsewhere: still a tap
    EXPECT_EQ(opened, std::vector<std::string>{"ClanMainDialog"});
    EXPECT_TRUE(scene->inputBlocked);
    scene->OnPointerDown(board);
    scene->OnPointerUp();
    // The tap on the board came while a dialog was open, so it is dropped. It is not kept for
    // later either: after closing, the board has to be pressed again.
    EXPECT_EQ(opened.size(), 1u);
    closeOpened();
    scene->OnPointerDown(board);
    scene->OnPointerUp();
    EXPECT_EQ(opened.back(), "ClanOrderMainDialog");
    // A press on nothing is no tap.
    closeOpened();
    // The block was lifted just before, so if nothing opens here it is because nothing was
    // pressed.
    scene->OnPointerDown(nullptr);
    scene->OnPointerUp();
    EXPECT_EQ(opened.size(), 2u);
}

// The scene camera gets the interface camera stacked once, showing the hall turns the game camera
// off and closing turns it back on, and a tap through the scene camera hits the hall's collider.
TEST_F(ClanHallTest, TheSceneCameraCarriesTheInterfaceAndTapsRayCastThroughIt) {
    engine::Input::Reset();
    // A square screen of 1000 by 1000 puts its centre at (500, 500), the point tapped below.
    engine::Screen::SetResolution(1000, 1000);
    auto* cameras = GameObject::Create("Cameras")->AddComponent<ViewCameraManager>();
    auto tagged = [cameras](const char* name, CameraTag tag) {
        auto* camera = GameObject::Create(name)->AddComponent<engine::Camera>();
        cameras->Register(tag, camera);
        return camera;
    };
    engine::Camera* game = tagged("GameCamera", CameraTag::Game);
    engine::Camera* ui = tagged("UiCamera", CameraTag::UI);
    auto* sceneCamera = GameObject::Create("HallCamera", scene->GetTransform());
    sceneCamera->AddComponent<engine::Camera>();
    scene->mainCamera = engine::Ref<CameraEntity>(sceneCamera->AddComponent<CameraEntity>());
    // The hall stands 10 units in front of the scene camera with a box 4 wide and 4 high, so the
    // ray through the centre hits it. The board is moved 50 units aside, out of that ray's way.
    hall->GetTransform()->SetPosition({0, 0, 10});
    hall->AddComponent<engine::BoxCollider>()->size = {4, 4, 1};
    board->GetTransform()->SetPosition({50, 0, 10});
    board->AddComponent<engine::BoxCollider>();

    // Showing the scene switches the game camera off straight away, while stacking the interface
    // camera waits for the scene to start, hence the short run after it.
    scene->SetShown(true);
    EXPECT_FALSE(game->Enabled());
    Run(0.02f);  // started: the interface camera stacked
    scene->AttachUiCamera();  // again: still once
    ASSERT_EQ(scene->mainCamera->cameraStack.size(), 1u);
    EXPECT_EQ(scene->mainCamera->cameraStack[0].Get(), ui);

    {
        engine::InputDriver input;
        input.Down({500, 500});  // the screen's centre looks at the hall
        // Released far from the hall, which still counts as a tap because the press alone picks
        // the target.
        input.Up({900, 900});
        Run(0.03f);
    }
    EXPECT_EQ(opened, std::vector<std::string>{"ClanMainDialog"});
    // Lifts the block first, so that the next tap fails for want of a collider and not because a
    // dialog is open.
    closeOpened();
    {
        engine::InputDriver input;
        input.Down({20, 20});  // nothing there
        input.Up({20, 20});
        Run(0.03f);
    }
    EXPECT_EQ(opened.size(), 1u);

    dialog->Close();
    EXPECT_TRUE(game->Enabled());
    // Input state is shared between tests, so it is reset both here and at the start.
    engine::Input::Reset();
    engine::DestroyImmediate(cameras->GetGameObject());
}

// The number of dots does not matter, just whether there are some: 1 and 3 both open the board,
// and 0 closes it. Going from 0 to 3 shows that it can open again.
TEST_F(ClanHallTest, TheBoardOpensWithTheOrderDot) {
    for (auto [count, open] : {std::pair{1, true}, std::pair{0, false}, std::pair{3, true}}) {
        dialog->OnOrderDotChanged(count);
        EXPECT_EQ(scene->OrderOpen(), open) << count;
    }
}

// The entry reacts to one output kind. Output 3 leaves no pulse and no effect, while the clan
// order output starts the effect and the pulse together.
TEST_F(ClanHallTest, TheEntryPulsesForClanOrderOutputOnly) {
    auto* entry = GameObject::Create("ClanEntry")->AddComponent<ClanEntry>();
    // The journal is shared, so earlier effects are dropped before entries are counted.
    engine::EffectJournal::Clear();
    entry->OnDynamicOutput(3);
    EXPECT_FALSE(entry->Pulsing());
    EXPECT_TRUE(engine::EffectJournal::Entries().empty());
    entry->OnDynamicOutput(ClanEntry::kSocialOrder);
    ASSERT_EQ(engine::EffectJournal::Entries().size(), 1u);
    EXPECT_EQ(engine::EffectJournal::Entries()[0].name, "UI_Icon_Start");
    EXPECT_EQ(engine::EffectJournal::Entries()[0].source, "ClanEntry");
    // After 0.3 seconds the icon is near its largest size, 1.1; after 0.55 seconds in all it is
    // back at 1.0 and the pulse has ended.
    Run(0.3f);
    EXPECT_NEAR(entry->GetTransform()->LocalScale().x, 1.1f, 0.01f);
    Run(0.25f);
    EXPECT_NEAR(entry->GetTransform()->LocalScale().x, 1.0f, 0.01f);
    EXPECT_FALSE(entry->Pulsing());
}

TEST_F(ClanHallTest, LosingTheClanClosesTheHall) {
    int closed = 0;
    // The event reports dialogs of all kinds, so the comparison counts only closings of this one.
    engine::Delegate<void(DialogBase*)> onClosed([&](DialogBase* d) { closed += d == dialog; });
    DialogBase::onDialogClosed().Add(onClosed);
    dialog->OnJoinedGroupDeleted(std::nullopt);  // still in the clan: stays
    EXPECT_EQ(closed, 0);
    sdk::LocalGroup clan;
    clan.GroupID = "C";
    clan.GroupType = int32_t(sdk::GroupType::Clan);
    // The clan leaves the store before the handler runs, so the dialog sees a consistent state:
    // the event names the clan and the store no longer holds it.
    sdk::SocialSdk::Db().DeleteItem(clan);
    dialog->OnJoinedGroupDeleted(clan);
    EXPECT_EQ(closed, 1);
    // The event is static and the handler refers to local variables, so it has to be removed
    // before the test returns.
    DialogBase::onDialogClosed().Remove(onClosed);
}

// Shows the clan's main dialog on the joined clan, with the member page visible first. The loss
// arrives through the group listener here, so the test also covers when the dialog starts and
// stops listening.
TEST_F(ClanHallTest, TheMainDialogShowsTheJoinedClanAndClosesWhenItIsLost) {
    auto* root = GameObject::Create("ClanMainDialog");
    auto* main = root->AddComponent<ClanMainDialog>();
    // The panel is built and attached before the dialog is shown, since showing the dialog is what
    // opens the panel and passes it the clan.
    main->clanMainPanel = engine::Ref<ClanMainPanel>(ClanMainPanel::Build(*GameObject::Create("Panel", root->GetTransform())));
    int closed = 0;
    engine::Delegate<void(DialogBase*)> onClosed([&](DialogBase* d) { closed += d == main; });
    DialogBase::onDialogClosed().Add(onClosed);
    socket->Take();
    main->ShowWithContext(nullptr);
    EXPECT_TRUE(main->clanMainPanel->shown());
    EXPECT_EQ(main->clanMainPanel->memberPanel->GroupId, "C");
    EXPECT_TRUE(main->clanMainPanel->memberPanel->shown());
    group().listener->OnJoinedGroupDeleted.Invoke(std::nullopt);  // still in the clan
    EXPECT_EQ(closed, 0);
    sdk::LocalGroup clan;
    clan.GroupID = "C";
    clan.GroupType = int32_t(sdk::GroupType::Clan);
    sdk::SocialSdk::Db().DeleteItem(clan);
    group().listener->OnJoinedGroupDeleted.Invoke(clan);
    EXPECT_EQ(closed, 1);
    // Closing the dialog must hide its panel as well.
    EXPECT_FALSE(main->clanMainPanel->shown());
    group().listener->OnJoinedGroupDeleted.Invoke(clan);  // no longer listening
    EXPECT_EQ(closed, 1);
    DialogBase::onDialogClosed().Remove(onClosed);
    engine::DestroyImmediate(root);
}

// The recommendation dialog waits for the player to join a clan, then opens the clan screen once
// and closes. Two events must not trigger it: joining a group of another type, and a clan event
// that arrives before the store holds the clan.
TEST_F(ClanHallTest, TheRecommendationDialogGivesWayToTheClanScreenOnceInAClan) {
    sdk::LocalGroup clan;
    clan.GroupID = "C";
    clan.GroupType = int32_t(sdk::GroupType::Clan);
    // The fixture stores a clan, which is removed so that the player starts without one.
    sdk::SocialSdk::Db().DeleteItem(clan);
    // The opener is static, so the previous one is kept and put back at the end.
    auto saved = ClanRecDialog::OpenClanScreen;
    int screens = 0;
    ClanRecDialog::OpenClanScreen = [&] { ++screens; };
    auto* root = GameObject::Create("ClanRecDialog");
    auto* rec = root->AddComponent<ClanRecDialog>();
    rec->ShowWithContext(nullptr);
    sdk::LocalGroup team;
    team.GroupID = "T";
    team.GroupType = 1;
    group().listener->OnJoinedGroupAdded.Invoke(team);  // not a clan
    group().listener->OnJoinedGroupAdded.Invoke(clan);  // a clan the store does not hold yet
    EXPECT_EQ(screens, 0);
    // The same event now succeeds, and the stored clan is the one thing that changed.
    sdk::GroupDB::InsertOrReplace(clan);
    group().listener->OnJoinedGroupAdded.Invoke(clan);
    EXPECT_EQ(screens, 1);
    group().listener->OnJoinedGroupAdded.Invoke(clan);  // closed: no longer listening
    EXPECT_EQ(screens, 1);
    ClanRecDialog::OpenClanScreen = saved;
    engine::DestroyImmediate(root);
}

// The home canvas's clan button: the recommendation over the interface without a clan; once the
// player joins, the recommendation hands over to the clan hall, which slides the interface out
// and hides the head points until it closes.
TEST_F(ClanHallTest, TheHomeClanButtonOpensTheRecommendationThenTheHall) {
    sdk::LocalGroup clan;
    clan.GroupID = "C";
    clan.GroupType = int32_t(sdk::GroupType::Clan);
    sdk::SocialSdk::Db().DeleteItem(clan);
    // Bare templates with just the dialog component are enough here; they give the dialogs a name
    // to be created by.
    engine::Template::Register("Dialog/ClanRecDialog", [](GameObject& root) { root.AddComponent<ClanRecDialog>(); });
    engine::Template::Register("Dialog/ClanHallDialog", [](GameObject& root) { root.AddComponent<ClanHallDialog>(); });
    auto* canvasObject = GameObject::Create("CoreGameCanvas");
    auto* canvas = canvasObject->AddComponent<CoreGameCanvas>();
    auto* panel = GameObject::Create("Left", canvasObject->GetTransform())->AddComponent<engine::ui::RectTransform>();
    panel->anchoredPosition = {20, 500};
    canvas->leftUiList.emplace_back(panel);
    canvas->headPointRoot = engine::Ref<GameObject>(GameObject::Create("HeadPoints"));
    canvas->Init();
    HomelandContext::Canvas = canvas;

    canvas->OnButtonShowClan();
    auto* rec = dynamic_cast<ClanRecDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(rec, nullptr);
    Run(0.4f);
    // After 0.4 seconds a slide would have finished, so an unchanged position of 20 shows that the
    // recommendation leaves the interface in place.
    EXPECT_FLOAT_EQ(panel->anchoredPosition.x, 20);
    EXPECT_TRUE(canvas->HeadPointsShown());

    // Stored before the event, because the recommendation hands over only when the store holds the
    // clan.
    sdk::GroupDB::InsertOrReplace(clan);
    group().listener->OnJoinedGroupAdded.Invoke(clan);
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ClanRecDialog>());
    auto* hall = dynamic_cast<ClanHallDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(hall, nullptr);
    Run(0.4f);
    // The left panel slides out by 300, from 20 to -280, and returns to 20 when the hall closes.
    EXPECT_NEAR(panel->anchoredPosition.x, -280, 0.01f);
    EXPECT_FALSE(canvas->HeadPointsShown());
    hall->Close();
    Run(0.4f);
    EXPECT_NEAR(panel->anchoredPosition.x, 20, 0.01f);
    EXPECT_TRUE(canvas->HeadPointsShown());
    // The canvas is shared through a static field, so that field is cleared before the canvas
    // object is destroyed.
    HomelandContext::Canvas = nullptr;
    canvas->Release();
    DialogUtil::CloseAll();
    engine::DestroyImmediate(canvasObject);
}

// The counter gets its resource when the entry is enabled. The source answers 1234 for the clan
// token and 7 for any other key, so a wrong key would show up in the text.
TEST_F(ClanHallTest, TheEntryCountsTheClanTokensOnceEnabled) {
    ItemStorageAccess::SetTotalCountSource([](int32_t key) -> int64_t { return key == ClanEntry::kClanToken ? 1234 : 7; });
    auto* entry = GameObject::Create("ClanEntry")->AddComponent<ClanEntry>();
    auto* counter = GameObject::Create("Counter", entry->GetTransform())->AddComponent<ResourceUIUpdater>();
    counter->currencyText = GameObject::Create("Text", counter->GetTransform())->AddComponent<engine::ui::Text>();
    entry->currencyUpdater = counter;
    entry->OnModuleEnabled();
    EXPECT_EQ(counter->ResourceKey(), ClanEntry::kClanToken);
    EXPECT_EQ(counter->currencyText->text, "1234");
    entry->OnModuleDisabled();
    ItemStorageAccess::SetTotalCountSource(nullptr);
    engine::DestroyImmediate(entry->GetGameObject());
}

// The hall as the home screen's clan button opens it, by the name the client registers: it makes
// its scene, whose hall building opens the clan's main dialog (the scene ignores taps until that
// closes); closing the hall drops the scene.
TEST_F(ClanHallTest, TheClanButtonsHallLeadsToTheClansMainDialog) {
    // Uses the templates the client registers rather than bare ones, so the badges, the close
    // button and the scene all come from them.
    SocialDialogTemplates::Register();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    auto* hallDialog = DialogUtil::ShowDialog<ClanHallDialog>(std::make_shared<ClanHallContext>(), DialogShowOption::kStack);
    ASSERT_NE(hallDialog, nullptr);
    EXPECT_EQ(hallDialog->clanNameText->text, "Oaks");
    // No scene was assigned, so this one was made by the dialog itself.
    ClanHallScene* made = hallDialog->scene.Get();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made->mainCamera.Get(), nullptr);
    EXPECT_EQ(hallDialog->clanIcon->Face(), "face://oak");
    // The red dots: the hall's badge and the order board's badge and "Open" state.
    auto& dots = RedDotService::Instance();
    GameObject* hallDot = hallDialog->GetTransform()->Find("HallRedDot")->GetGameObject();
    GameObject* orderDot = hallDialog->GetTransform()->Find("OrderRedDot")->GetGameObject();
    EXPECT_FALSE(made->OrderOpen());
    dots.SetCount(RedDotPaths::ClanHallApplication, 2, false);
    // One count drives two things: the order badge on the dialog and the open state of the board
    // in the scene. The hall badge follows its own path and is not touched when the order count
    // drops to 0.
    dots.SetCount(RedDotPaths::ClanOrderTaskReward, 1, false);
    EXPECT_TRUE(hallDot->ActiveSelf());
    EXPECT_TRUE(orderDot->ActiveSelf());
    EXPECT_TRUE(made->OrderOpen());
    dots.SetCount(RedDotPaths::ClanOrderTaskReward, 0, false);
    EXPECT_FALSE(orderDot->ActiveSelf());
    EXPECT_FALSE(made->OrderOpen());
    // The dialog opener is not replaced in this test, so the tap opens the real main dialog, and
    // closing that dialog is what lifts the block.
    made->OnPointerDown(made->clanHallObj.Get());
    made->OnPointerUp();
    auto* main = dynamic_cast<ClanMainDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(main, nullptr);
    EXPECT_TRUE(made->inputBlocked);
    main->Close();
    EXPECT_FALSE(made->inputBlocked);
    EXPECT_TRUE(TapButton(hallDialog->GetGameObject(), "Close"));
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ClanHallDialog>());
    // Closed: the dots no longer reach the hall or its badges.
    engine::Ref<GameObject> orderDotLeft(orderDot);
    dots.SetCount(RedDotPaths::ClanOrderTaskReward, 1, false);
    if (orderDotLeft) {
        EXPECT_FALSE(orderDotLeft->ActiveSelf());
    }
    // The dot service is shared, so the counts set here are cleared for later tests.
    dots.Reset();
}

// Without a scene the hall makes one from its template and drops it on close; a missing template
// leaves the hall without a scene.
TEST_F(ClanHallTest, TheHallMakesItsSceneFromTheTemplateAndDropsItOnClose) {
    engine::Template::Register("Scene/ClanHallTest", [](GameObject& root) {
        auto* made = root.AddComponent<ClanHallScene>();
        made->clanHallObj = engine::Ref<GameObject>(GameObject::Create("Hall", root.GetTransform()));
    });
    // The second path has no template. Showing the hall must still work then, just without a
    // scene.
    for (const char* path : {"Scene/ClanHallTest", "Scene/Missing"}) {
        auto* hallDialog = GameObject::Create("ClanHall2")->AddComponent<ClanHallDialog>();
        hallDialog->mainScenePath = path;
        // The closed callback is ignored, since each hall here is tapped once at most.
        hallDialog->openDialog = [this](const std::string& name, std::function<void()>) { opened.push_back(name); };
        hallDialog->ShowWithContext(nullptr);
        ClanHallScene* made = hallDialog->scene.Get();
        if (std::string(path) == "Scene/Missing") {
            EXPECT_FALSE(made);
        } else {
            ASSERT_TRUE(made);
            EXPECT_TRUE(made->GetGameObject()->ActiveSelf());
            made->OnPointerDown(made->clanHallObj.Get());
            made->OnPointerUp();
            EXPECT_EQ(opened, std::vector<std::string>{"ClanMainDialog"});
            hallDialog->Close();
            // The scene belongs to the hall that made it, so closing the hall must leave the
            // reference empty.
            EXPECT_FALSE(hallDialog->scene.Get());
        }
        engine::DestroyImmediate(hallDialog->GetGameObject());
    }
}

// The entry mirrors a waiting reward period into a red dot between being enabled and being
// disabled.
TEST_F(ClanHallTest, TheEntrysRankRewardDotFollowsTheWaitingPeriodWhileEnabled) {
    auto& order = *GameData::User().guildData->guildOrder;
    auto& dots = RedDotService::Instance();
    // Set before the entry is enabled, so the dot has to pick up the present value and not just
    // later changes.
    order.canClaimPid.SetValue(3);
    auto* entry = GameObject::Create("ClanEntry")->AddComponent<ClanEntry>();
    entry->OnModuleEnabled();
    // The count is a flag: period 3 gives 1, not 3.
    EXPECT_EQ(dots.GetCount(RedDotPaths::ClanOrderClanRankReward), 1);
    order.canClaimPid.SetValue(0);
    EXPECT_EQ(dots.GetCount(RedDotPaths::ClanOrderClanRankReward), 0);
    entry->OnModuleDisabled();
    // A new period after disabling must not reach the dot, which keeps its last value of 0.
    order.canClaimPid.SetValue(4);
    EXPECT_EQ(dots.GetCount(RedDotPaths::ClanOrderClanRankReward), 0);
    // The order data belongs to the shared user data, so the period is set back to 0 for later
    // tests.
    order.canClaimPid.SetValue(0);
    engine::DestroyImmediate(entry->GetGameObject());
}

}  // namespace
