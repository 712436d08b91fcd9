// The home screen from its packaged template: every widget wired to its parts, the land entry
// ready for the unlock guide, the "Top" row filled from the resource page of its name, and the
// ride button.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/InterfaceAdapters.h"
#include "game/app/ConfigTables.h"
#include "game/app/RedDotService.h"
#include "game/activities/ActivitiesEntrance.h"
#include "game/animals/ui/AnimalListEntry.h"
#include "game/arena/ui/ArenaEntry.h"
#include "game/gacha/ui/CaptureGachaEntry.h"
#include "game/guide/ui/GuideTargets.h"
#include "game/kit/ui/RedDotInstance.h"
#include "game/social/ui/ClanHall.h"
#include "game/storage/ui/PlayerStorageEntry.h"
#include "game/wishing/ui/ShellWishingEntry.h"
#include "game/wishing/ui/ShellWishingGuideDialog.h"
#include "ui/dialogs/DialogUtil.h"
#include "game/battlepass/ui/BattlePassEntry.h"
#include "game/items/CollectTargetRegistry.h"
#include "game/items/ui/ResourceGroup.h"
#include "game/homeland/HomelandFixture.h"
#include "game/phone/ChatPhoneMsg.h"
#include "game/phone/PhoneService.h"
#include "game/homeland/ui/HomeCanvasTemplates.h"
#include "game/app/GameData.h"
#include "game/items/ui/ResGetTip.h"
#include "game/prosperity/ProsperityIncrease.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "game/homeland/ui/CameraEntry.h"
#include "game/activities/ui/ActivityLandEntries.h"
#include "game/activities/ui/ActivityLandProgView.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/homeland/ui/ElementLvState.h"
#include "game/homeland/ui/PropStateView.h"
#include "game/activities/ui/TaskProgressTip.h"
#include "game/homeland/ui/PlayerLevelState.h"
#include "game/homeland/ui/LandEntry.h"
#include "game/chat/ui/WorldChatView.h"
#include "game/rooms/ui/RoomEntranceView.h"
#include "game/survival/ui/TileProgress.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/survival/ui/EnvInteractBtn.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/photo/ui/PhotoDialog.h"
#include "game/shop/ui/ShopDialog.h"
#include "model/Resource.h"
#include "tests/ui/TapButton.h"
#include "ui/dialogs/DialogUtil.h"

namespace homeland_test {
namespace {

using CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts::PlayerLevelState;
using CoreGamePlay::Peripheral::View::HomeMainUI::Main::Script::WorldChatView;

class HomeCanvasPackagedTest : public HomelandFixture {
protected:
    void TearDown() override {
        if (canvas) engine::DestroyImmediate(canvas->GetGameObject());
        ConfigTables::Res.reset();
        HomelandFixture::TearDown();
    }
    CoreGameCanvas* canvas = nullptr;
};

TEST_F(HomeCanvasPackagedTest, TheCanvasHoldsItsWidgetsWiredToTheirParts) {
    engine::LogCapture log;
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    EXPECT_FALSE(log.Contains(engine::LogLevel::Error, "template data"));
    EXPECT_TRUE(canvas->GetComponent<engine::ui::Canvas>());
    ASSERT_TRUE(canvas->uiRoot);
    ASSERT_TRUE(canvas->headPointRoot);
    EXPECT_EQ(canvas->leftUiList.size(), 1u);
    EXPECT_EQ(canvas->rightUiList.size(), 1u);
    EXPECT_EQ(canvas->upUiList.size(), 1u);
    EXPECT_EQ(canvas->downUiList.size(), 1u);

    // The entities the home screen opens, in order, and the phone's button among them.
    ASSERT_EQ(canvas->uiEntities.size(), 21u);
    auto* land = dynamic_cast<LandEntry*>(canvas->uiEntities[0].Get());
    auto* phone = dynamic_cast<PhoneEntry*>(canvas->uiEntities[1].Get());
    auto* chat = dynamic_cast<WorldChatView*>(canvas->uiEntities[2].Get());
    auto* level = dynamic_cast<PlayerLevelState*>(canvas->uiEntities[3].Get());
    auto* room = dynamic_cast<RoomEntranceView*>(canvas->uiEntities[16].Get());
    auto* tiles = dynamic_cast<TileProgress*>(canvas->uiEntities[17].Get());
    ASSERT_TRUE(land && phone && room && chat && level && tiles);
    // The tile counter: its icon is where flying tiles land.
    ASSERT_TRUE(tiles->iconRect && tiles->icon && tiles->levelText);
    EXPECT_EQ(tiles->iconRect->GetGameObject(), tiles->icon->GetGameObject());
    EXPECT_TRUE(dynamic_cast<ActivitiesEntrance*>(canvas->uiEntities[10].Get()));
    EXPECT_TRUE(dynamic_cast<TaskProgressTip*>(canvas->uiEntities[11].Get()));
    EXPECT_TRUE(dynamic_cast<CoreGamePlay::Peripheral::View::HomeMainUI::Common::Scripts::ElementLvState*>(canvas->uiEntities[12].Get()));
    EXPECT_TRUE(dynamic_cast<PropStateView*>(canvas->uiEntities[13].Get()));
    EXPECT_TRUE(dynamic_cast<CameraEntry*>(canvas->uiEntities[14].Get()));
    EXPECT_TRUE(dynamic_cast<ActivityLandGoEntry*>(canvas->uiEntities[15].Get()));
    EXPECT_TRUE(dynamic_cast<ActivityLandProgView*>(canvas->uiEntities[18].Get()));
    EXPECT_TRUE(dynamic_cast<ActivityLandRankEntry*>(canvas->uiEntities[19].Get()));
    EXPECT_TRUE(dynamic_cast<ActivityLandBpEntry*>(canvas->uiEntities[20].Get()));
    EXPECT_EQ(canvas->phoneBtn.Get(), phone);
    // The phone button's unread mark goes up when a feature reporting through the chat unlocks.
    auto* chatMark = phone->GetGameObject()->GetComponent<ChatPhoneMsg>();
    ASSERT_TRUE(chatMark && chatMark->readDot && chatMark->redDot);
    EXPECT_FALSE(chatMark->readDot->ActiveSelf());
    PhoneService::Instance().RaiseMessageNotice();
    EXPECT_TRUE(chatMark->readDot->ActiveSelf());
    // The room entry is the room button, its badge its own child.
    EXPECT_EQ(room->moduleType, ModuleType::Room);
    ASSERT_TRUE(room->redDot);
    EXPECT_TRUE(room->redDot->GetTransform()->IsChildOf(room->GetTransform()));
    EXPECT_EQ(room->GetGameObject()->Name(), "Room");
    // The room unlock guide finds the room button to press.
    GuideClickTarget* roomTarget = GuideClickRegistry::Find(GuideType::RoomUnlock, 1);
    ASSERT_TRUE(roomTarget);
    EXPECT_EQ(roomTarget->TargetButton(), room->GetGameObject()->GetComponent<engine::ui::Button>());

    EXPECT_EQ(land->moduleType, ModuleType::HomeLand);
    EXPECT_EQ(land->target, LandType::Homeland);
    EXPECT_EQ(land->guideAnimalId, 80202);
    ASSERT_TRUE(land->guideClick);
    EXPECT_EQ(land->guideClick->type, GuideType::HomelandUnlock);
    EXPECT_EQ(land->guideClick->step, 1);
    EXPECT_EQ(land->guideClick->clickButton.Get(), land->GetGameObject()->GetComponent<engine::ui::Button>());
    EXPECT_FALSE(land->Initialized());  // opened with the home screen, not when made

    // A four-line strip with its five slots.
    EXPECT_EQ(chat->textList.size(), 4u);
    for (const auto& line : chat->textList) EXPECT_TRUE(line);
    EXPECT_EQ(chat->contentPosY, (std::vector<int32_t>{0, 40, 80, 120, 160}));
    EXPECT_EQ(chat->hidePosX, -590);
    EXPECT_TRUE(chat->animRoot && chat->textCanvasGroup);

    EXPECT_TRUE(level->icon && level->levelText && level->uiParticle && level->slider && level->levelExpText);

    // The activities' bar sits in the top edge among the entities: opening the screen opens it.
    auto* activities = canvas->GetComponentInChildren<ActivitiesEntrance>(true);
    ASSERT_TRUE(activities);
    EXPECT_EQ(canvas->uiEntities[10].Get(), activities);
    EXPECT_TRUE(activities->GetTransform()->IsChildOf(canvas->upUiList[0]->GetTransform()));

    // No pass running: the pass entry hides itself.
    auto* pass = canvas->GetComponentInChildren<BattlePassEntry>(true);
    ASSERT_TRUE(pass);
    EXPECT_FALSE(pass->GetGameObject()->ActiveSelf());
    EXPECT_EQ(pass->bpActivityType, 7);
    EXPECT_TRUE(pass->effectRootTrans);
    ASSERT_TRUE(pass->bpRedDot && pass->bpRedDot->redDotUI);
    EXPECT_TRUE(pass->bpRedDot->redDotUI->GetTransform()->IsChildOf(pass->GetTransform()));
    // Its bar and count are its own parts: the level progress lands on them.
    ASSERT_TRUE(pass->sliderImage && pass->currencyText && pass->currencyIcon);
    EXPECT_EQ(pass->sliderImage->GetGameObject()->Name(), "Fill");
    EXPECT_EQ(pass->currencyText->GetGameObject()->Name(), "Count");
    EXPECT_TRUE(pass->sliderImage->GetTransform()->IsChildOf(pass->GetTransform()));
    pass->ShowLevelProgress(50, 200);
    EXPECT_EQ(pass->currencyText->text, "50/200");
    EXPECT_FLOAT_EQ(pass->sliderImage->fillAmount, 0.25f);
    // Its button (the entry is hidden here) asks for the pass's dialog.
    auto* button = pass->GetGameObject()->GetComponent<engine::ui::Button>();
    ASSERT_TRUE(button);
    button->onClick.Invoke();
    EXPECT_TRUE(log.Contains("BattlePassDialog_"));
}

// The camera button stands hidden in the left panel; at a photo spot (the visibility event) it
// shows, away from one it hides, and a tap opens the photo mode from the screen.
TEST_F(HomeCanvasPackagedTest, TheCameraButtonShowsAtPhotoSpotsAndOpensThePhotoMode) {
    auto* busObject = engine::GameObject::Create("Bus");
    auto* bus = busObject->AddComponent<EngineEventBus>();
    busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    auto* entry = canvas->GetComponentInChildren<CameraEntry>(true);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->GetTransform()->Parent()->GetGameObject()->Name(), "Left");
    canvas->Init();
    EXPECT_FALSE(entry->GetGameObject()->ActiveSelf());
    for (bool visible : {true, false, true}) {
        CameraEntryVisibilityEvent e;
        e.Visible = visible;
        bus->Publish(e);
        EXPECT_EQ(entry->GetGameObject()->ActiveSelf(), visible);
    }
    canvas->calls.clear();
    entry->GetGameObject()->GetComponent<engine::ui::Button>()->Click();
    ASSERT_FALSE(canvas->calls.empty());
    EXPECT_EQ(canvas->calls.front(), "OnButtonShowCamera");
    canvas->Release();
    engine::DestroyImmediate(busObject);
}

// The home screen watches the player's prosperity: a rise shows the "+N" gain tip over the head.
TEST_F(HomeCanvasPackagedTest, AProsperityRiseShowsTheGainTipOnTheHomeScreen) {
    GameData::Reset();
    auto* busObject = engine::GameObject::Create("Bus");
    auto* bus = busObject->AddComponent<EngineEventBus>();
    busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
    auto& total = GameData::User().prosperityData->totalProsperity;
    total.SetValue(40);
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    ASSERT_TRUE(canvas->GetComponentInChildren<ProsperityIncrease>(true));
    auto* tip = canvas->GetComponentInChildren<ResGetTip>(true);
    ASSERT_TRUE(tip && tip->text);
    canvas->Init();
    total.SetValue(55);
    EXPECT_EQ(tip->text->text, ResGetTip::FormatGain(40, 15));
    canvas->Release();
    engine::DestroyImmediate(canvas->GetGameObject());
    canvas = nullptr;
    engine::DestroyImmediate(busObject);
    GameData::Reset();
}

// The ride button is the screen's own, outside the edge panels that slide out while riding; its
// click goes to the button, which hides itself with nothing in reach.
TEST_F(HomeCanvasPackagedTest, TheRideButtonStandsOutsideTheEdgePanels) {
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    auto* ride = canvas->GetComponentInChildren<EnvInteractBtn>(true);
    ASSERT_TRUE(ride);
    EXPECT_EQ(ride->GetTransform()->Parent(), canvas->uiRoot->GetTransform());
    EXPECT_EQ(EnvInteractBtn::Instance(), ride);
    auto* button = ride->GetGameObject()->GetComponent<engine::ui::Button>();
    ASSERT_TRUE(button);
    EXPECT_EQ(button->onClick.Count(), 2);  // its action and the press sound
    button->onClick.Invoke();  // nothing in reach, no player: nothing happens
    EXPECT_EQ(ride->Interaction(), nullptr);
}

// The right edge's module entries: each is one of the screen's entities, and its button asks the
// screen for its system's screen (the well's shows its rules itself).
TEST_F(HomeCanvasPackagedTest, TheRightEdgeEntriesOpenTheirScreens) {
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    using Handler = void (CoreGameCanvas::*)();
    struct Case {
        const char* entry;
        Handler handler;  // the screen's handler the button reaches; none for the entry's own
    };
    const Case cases[] = {
        {"ArenaEntry", &CoreGameCanvas::OnButtonShowArena},
        {"ClanEntry", &CoreGameCanvas::OnButtonShowClan},
        {"AnimalListEntry", &CoreGameCanvas::OnButtonShowAnimalList},
        {"CaptureGachaEntry", &CoreGameCanvas::OnButtonShowRareDraw},
        {"PlayerStorageEntry", &CoreGameCanvas::OnButtonShowStorage},
        {"ShellWishingEntry", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        engine::Transform* node = canvas->uiRoot->GetTransform()->Find(std::string("Right/") + c.entry);
        ASSERT_TRUE(node);
        bool listed = false;
        for (const auto& e : canvas->uiEntities) listed = listed || (e && e->GetTransform() == node);
        EXPECT_TRUE(listed);
        auto* button = node->GetGameObject()->GetComponent<engine::ui::Button>();
        ASSERT_TRUE(button);
        ASSERT_EQ(button->onClick.Count(), 2);  // its screen and the press sound
        if (c.handler) {
            EXPECT_TRUE(button->onClick.Contains(engine::Delegate<void()>(canvas, c.handler)));
        }
    }
    // Two of them played: the arena's hub is asked for, the well's rules open on the stack.
    engine::LogCapture log;
    canvas->uiRoot->GetTransform()->Find("Right/ArenaEntry")->GetGameObject()->GetComponent<engine::ui::Button>()->onClick.Invoke();
    ASSERT_FALSE(canvas->calls.empty());
    EXPECT_EQ(canvas->calls.front(), "OnButtonShowArena");
    EXPECT_TRUE(log.Contains("ArenaRankDialog"));
    canvas->uiRoot->GetTransform()->Find("Right/ShellWishingEntry")->GetGameObject()->GetComponent<engine::ui::Button>()->onClick.Invoke();
    EXPECT_NE(dynamic_cast<ShellWishingGuideDialog*>(DialogUtil::GetTopMostDialog()), nullptr);
    auto* wishing = canvas->GetComponentInChildren<ShellWishingEntry>(true);
    ASSERT_TRUE(wishing);
    EXPECT_TRUE(wishing->sliderImg && wishing->resCount && wishing->resIcon);
    EXPECT_EQ(wishing->countRestType, 8501);
    auto* storage = canvas->GetComponentInChildren<PlayerStorageEntry>(true);
    ASSERT_TRUE(storage && storage->fullTipRect);
    auto* animals = canvas->GetComponentInChildren<AnimalListEntry>(true);
    EXPECT_TRUE(animals->redDot);
    // The hub's unlock guide finds its entry and the entry's button to press.
    GuideClickTarget* target = GuideClickRegistry::Find(GuideType::AnimalListUnlock, 1);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->TargetTransform(), animals->GetTransform());
    EXPECT_EQ(target->TargetButton(), animals->GetGameObject()->GetComponent<engine::ui::Button>());
    EXPECT_TRUE(canvas->GetComponentInChildren<CaptureGachaEntry>(true)->redDot);
}

// Opening the screen enables the open modules: the arena's and the clan's dots are bound to their
// paths and the clan's counter to its tokens; closing the screen disables them again.
TEST_F(HomeCanvasPackagedTest, OpeningTheScreenEnablesItsModuleEntries) {
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    auto* arena = canvas->GetComponentInChildren<ArenaEntry>(true);
    auto* clan = canvas->GetComponentInChildren<ClanEntry>(true);
    ASSERT_TRUE(arena && clan && arena->redDot && clan->redDot && clan->currencyUpdater);
    EXPECT_FALSE(arena->ModuleEnabled());
    canvas->Init();
    EXPECT_TRUE(arena->ModuleEnabled());
    EXPECT_TRUE(clan->ModuleEnabled());
    EXPECT_EQ(arena->redDot->Node(), RedDotPaths::Arena);
    EXPECT_EQ(clan->redDot->Node(), RedDotPaths::Clan);
    EXPECT_EQ(clan->currencyUpdater->ResourceKey(), ClanEntry::kClanToken);
    canvas->Release();
    EXPECT_FALSE(arena->ModuleEnabled());
    EXPECT_FALSE(clan->ModuleEnabled());
}

// The screen buttons of the edges: each press runs its handler (the camera's is its left-edge
// entry, shown at photo spots).
TEST_F(HomeCanvasPackagedTest, TheShopRoomAndCameraButtonsOpenTheirScreens) {
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    struct Case {
        const char* button;
        const char* handler;
        int listeners;  // the handler and the press sound, which wakes with its button
    };
    const Case cases[] = {
        {"Right/Shop", "OnButtonShowShop", 2},
        {"Right/Room", "OnButtonShowRoom", 2},
        {"Left/CameraEntry", "OnButtonShowCamera", 1},  // hidden until a photo spot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        engine::Transform* node = canvas->uiRoot->GetTransform()->Find(c.button);
        ASSERT_TRUE(node);
        auto* button = node->GetGameObject()->GetComponent<engine::ui::Button>();
        ASSERT_TRUE(button);
        EXPECT_EQ(button->onClick.Count(), c.listeners);
        canvas->calls.clear();
        button->onClick.Invoke();
        ASSERT_FALSE(canvas->calls.empty());
        EXPECT_EQ(canvas->calls.front(), c.handler);
        DialogUtil::CloseAll();
    }
}

// Opening the home screen makes its tile counter the landing place of flying tiles; closing it
// gives that up.
TEST_F(HomeCanvasPackagedTest, TheTileCounterReceivesTilesWhileTheScreenIsOpen) {
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    auto* tiles = canvas->GetComponentInChildren<TileProgress>(true);
    ASSERT_TRUE(tiles);
    EXPECT_EQ(CollectTargetRegistry::Find(TileProgress::kTileKey), nullptr);
    canvas->Init();
    EXPECT_EQ(CollectTargetRegistry::Find(TileProgress::kTileKey), tiles);
    EXPECT_EQ(tiles->levelText->text, "0");  // no land: no progress
    canvas->Release();
    EXPECT_EQ(CollectTargetRegistry::Find(TileProgress::kTileKey), nullptr);
}

TEST_F(HomeCanvasPackagedTest, TheTopRowMakesOneCounterPerKnownResourceOfItsPage) {
    ConfigTables::Res = std::make_shared<ResCfgBundle>();
    for (int32_t id : {101, 201}) {
        auto m = std::make_shared<::Core::Model::WorldV2::Resource::AssetsModel>();
        m->id = id;
        ConfigTables::Res->assetsModel.Set(id, m);
    }
    auto page = std::make_shared<::Core::Model::WorldV2::Resource::ResUiCfg>();
    page->pageName = "Top";
    page->resourceTypes = {201, 101};
    ConfigTables::Res->resUiCfg.Set("Top", page);
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    auto* row = canvas->GetComponentInChildren<ResourceGroup>(true);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->GetShowKey(*row->GetComponentInParent<ResourceGroupTrigger>()), "Top");
    const auto counters = row->Counters();
    ASSERT_EQ(counters.size(), 2u);
    EXPECT_EQ(counters[0]->ResourceKey(), 201);
    EXPECT_EQ(counters[1]->ResourceKey(), 101);
    for (auto* counter : counters) {
        ASSERT_TRUE(counter->currencyText && counter->currencyIcon);
        EXPECT_TRUE(counter->currencyText->GetTransform()->IsChildOf(counter->GetTransform()));
    }
    EXPECT_NE(counters[0]->currencyText, counters[1]->currencyText);
}

// The shop button opens the packaged shop and the camera button (shown at a photo spot) the photo
// mode, both stacked.
TEST_F(HomeCanvasPackagedTest, TheShopAndCameraButtonsOpenTheirDialogs) {
    ActivityDialogTemplates::Install();
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    // The camera's entry as a photo spot shows it.
    canvas->GetComponentInChildren<CameraEntry>(true)->GetGameObject()->SetActive(true);
    struct Case {
        const char* button;
        std::function<bool(DialogBase*)> is;
    };
    const Case cases[] = {
        {"UiRoot/Right/Shop", [](DialogBase* d) { return dynamic_cast<ShopDialog*>(d) && static_cast<ShopDialog*>(d)->shopPanel; }},
        {"UiRoot/Left/CameraEntry", [](DialogBase* d) { return dynamic_cast<PhotoDialog*>(d) != nullptr; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        ASSERT_TRUE(TapButton(canvas->GetGameObject(), c.button));
        DialogBase* shown = DialogUtil::GetTopMostDialog();
        ASSERT_NE(shown, nullptr);
        EXPECT_TRUE(c.is(shown));
        EXPECT_EQ(shown->showOption, DialogShowOption::kStack);
        DialogUtil::CloseAll();
    }
}

// The screen's interface keeps to the safe band of tall screens, and every button of it gives
// way under the finger and comes back when released.
TEST_F(HomeCanvasPackagedTest, TheInterfaceKeepsToTheSafeBandAndItsButtonsGiveWayWhenPressed) {
    struct Case {
        int width, height;
        float bottom, top;
    };
    const Case cases[] = {{1080, 1920, 0, 1}, {1080, 2340, 0.0418719f, 0.96f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.height);
        engine::Screen::SetResolution(c.width, c.height);
        canvas = HomeCanvasTemplates::Create();
        ASSERT_TRUE(canvas);
        auto* rect = canvas->uiRoot->GetGameObject()->GetComponent<engine::ui::RectTransform>();
        ASSERT_TRUE(rect);
        EXPECT_EQ(rect->anchorMin, engine::Vector2(0, c.bottom));
        EXPECT_EQ(rect->anchorMax, engine::Vector2(1, c.top));
        engine::DestroyImmediate(canvas->GetGameObject());
        canvas = nullptr;
    }
    engine::Screen::SetResolution(1080, 1920);

    canvas = HomeCanvasTemplates::Create();
    ASSERT_TRUE(canvas);
    const auto buttons = canvas->uiRoot->GetGameObject()->GetComponentsInChildren<engine::ui::Button>(true);
    EXPECT_GE(buttons.size(), 20u);
    for (auto* b : buttons) EXPECT_TRUE(b->GetGameObject()->GetComponent<ButtonDownEffect>()) << b->GetGameObject()->Name();
    engine::GameObject* shop = canvas->uiRoot->GetTransform()->Find("Right/Shop")->GetGameObject();
    auto* effect = shop->GetComponent<ButtonDownEffect>();
    ASSERT_TRUE(effect);
    engine::ui::PointerEventData e;
    effect->OnPointerDown(e);
    Run(0.2f, 0.05f);
    EXPECT_NEAR(shop->GetTransform()->LocalScale().x, 0.9f, 1e-4f);
    effect->OnPointerUp(e);
    Run(0.2f, 0.05f);
    EXPECT_NEAR(shop->GetTransform()->LocalScale().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace homeland_test
