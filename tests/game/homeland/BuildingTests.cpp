// Buildings and their construction sites in the packaged homeland, on a manual clock.
#include <gtest/gtest.h>

#include "game/survival/SceneCameraManager.h"

#include <algorithm>
#include <cmath>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/ai/BehaviourTree.h"
#include "engine/audio/Audio.h"
#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "game/app/GameOptions.h"
#include "game/homeland/ui/LandIcons.h"
#include "game/kit/CharacterAudioManager.h"
#include "game/kit/ResourceDeployer.h"
#include "game/homeland/CameraSample.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "game/homeland/BuildingUpgrade.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "game/survival/Interactable.h"
#include "model/Component.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"
#include "game/survival/ui/ConstructionTopInfo.h"
#include "game/survival/ui/ConstructionInfo.h"
#include "game/survival/ui/PointBubbleBase.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/homeland/ui/HomelandDialogs.h"
#include "game/shop/ui/ShopDialogs.h"

namespace homeland_views_test {
namespace {

using Kind = engine::EffectJournal::Kind;

TriggerRelay* RelayOf(engine::Component* c) { return c->GetGameObject()->GetComponentInChildren<TriggerRelay>(true); }

class BuildingTest : public HomelandSceneTest {
protected:
    BuildingTest() {
        engine::Template::Register("Dialog/QuickFillUpDialog", [](engine::GameObject& r) { r.AddComponent<QuickFillUpDialog>(); });
    }
    BuildingUpgradeDialog* TopUpgradeDialog() { return dynamic_cast<BuildingUpgradeDialog*>(DialogUtil::GetTopMostDialog()); }
    void SetHeld(int32_t key, int64_t count) {
        for (auto* s : ItemStorageSet::Player().All()) ItemStorageOps::SetCount(*s, key, count);
    }
};

TEST_F(BuildingTest, TheUpgradeDialogOpensOnlyWhenThePlayerStandsIdle) {
    Enter();
    auto* home = View<BuildingMainHome>(kHome);
    TriggerRelay* area = RelayOf(home);
    ASSERT_NE(area, nullptr);

    // Steering: nothing until release; walking out first cancels.
    stick->DriverPress({0, 1});
    area->Enter(player);
    Frames(5);
    EXPECT_TRUE(home->triggerPoint->ActiveSelf());
    EXPECT_FALSE(DialogUtil::IsDialogShowing<BuildingUpgradeDialog>());
    area->Exit(player);
    stick->DriverRelease();
    Frames(5);
    EXPECT_FALSE(DialogUtil::IsDialogShowing<BuildingUpgradeDialog>());
    EXPECT_FALSE(home->triggerPoint->ActiveSelf());

    // The phone open, or another dialog visible: nothing.
    PhoneService::Instance().isShown = true;
    area->Enter(player);
    Frames(3);
    area->Exit(player);
    PhoneService::Instance().isShown = false;
    HomelandDialogs::RegisterTemplates();
    auto* other = DialogUtil::ShowDialog<BuyConfirmDialog>(std::make_shared<BuyConfirmContext>());
    ASSERT_NE(other, nullptr);
    area->Enter(player);
    Frames(3);
    area->Exit(player);
    EXPECT_FALSE(DialogUtil::IsDialogShowing<BuildingUpgradeDialog>());
    other->Close();
    Frames(1);

    // A non-player character causes nothing.
    class Npc : public Character {
    public:
        int32_t Id() const override { return 9; }
        bool IsMoving() const override { return false; }
        bool IsNavigating() const override { return false; }
        engine::Vector3 Velocity() const override { return {}; }
        engine::Vector3 Forward() const override { return {0, 0, 1}; }
    };
    auto* npc = engine::GameObject::Create("Npc")->AddComponent<Npc>();
    area->Enter(npc);
    Frames(3);
    EXPECT_FALSE(home->PendingOpen());
    EXPECT_FALSE(home->triggerPoint->ActiveSelf());
    EXPECT_FALSE(DialogUtil::IsDialogShowing<BuildingUpgradeDialog>());
    area->Exit(npc);

    // Released and idle: the dialog, the focus camera at the trigger point, the joystick off.
    area->Enter(player);
    Frames(2);
    BuildingUpgradeDialog* dialog = TopUpgradeDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->dialogContext);
    EXPECT_EQ(dialog->dialogContext->ElementId, kHome);
    EXPECT_TRUE(dialog->dialogContext->ShowRequire);
    engine::VirtualCamera* live = engine::VirtualCamera::Live();
    ASSERT_NE(live, nullptr);
    EXPECT_EQ(live->GetGameObject()->Name(), "Camera/MainHomeFocus");
    const engine::Vector3 at = live->GetTransform()->Position(), point = home->triggerPoint->GetTransform()->Position();
    EXPECT_NEAR((at - point).magnitude(), 0, 1e-4);
    EXPECT_FALSE(stick->enabledInput());

    // The dialog's upgrade sends the level's cost.
    dialog->dialogContext->OnUpgrade(false);
    auto ups = OperationsOf(public_::ElementOperateUpgrade);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_FALSE(ups[0].isfill());
    EXPECT_EQ(ups[0].landid(), kLand);
    EXPECT_EQ(ups[0].operatefromid(), kPlayer);
    const auto& invest = ups[0].operatemap().at(kHome).investmap();
    EXPECT_EQ(invest.at(201), 80);
    EXPECT_EQ(invest.at(301), 20);

    // Closing: the camera stops at once (the scene's player camera leads again) and its object
    // goes 2 s later.
    engine::Ref<engine::GameObject> camObject(live->GetGameObject());
    dialog->Close();
    EXPECT_EQ(engine::VirtualCamera::Live(), SceneCameraManager::Instance()->playerCamera.Get());
    EXPECT_TRUE(stick->enabledInput());
    Seconds(1.5f);
    EXPECT_NE(camObject.Get(), nullptr);
    Seconds(1.0f);
    EXPECT_EQ(camObject.Get(), nullptr);
}

TEST_F(BuildingTest, LevelOneReplacesTheSiteWithTheModelAndItsEffects) {
    Enter();
    auto* site = View<BuildingEntity>(kSite);
    ASSERT_NE(site->UpgradeView, nullptr);
    engine::Ref<engine::GameObject> siteObject(site->UpgradeView->GetGameObject());
    EXPECT_FALSE(site->root->GetGameObject()->ActiveSelf());
    engine::EffectJournal::Clear();
    site->Data.basic->levelStage->lv.SetValue(1);
    Frames(1);
    EXPECT_EQ(site->UpgradeView, nullptr);
    EXPECT_EQ(siteObject.Get(), nullptr);
    EXPECT_TRUE(site->root->GetGameObject()->ActiveSelf());
    Seconds(0.5f);
    std::vector<std::string> seen;
    for (const auto& e : engine::EffectJournal::Entries())
        if (e.kind == Kind::Effect || e.kind == Kind::Sound) seen.push_back(e.name);
    EXPECT_EQ(seen, (std::vector<std::string>{"Warehouse_VFX_Explode", "PopIn", "ParcelUnlock"}));
}

TEST_F(BuildingTest, SkippingTimeWithoutThePriceOffersTheFillUpAndSendsNothing) {
    Enter();
    auto* home = View<BuildingMainHome>(kHome);
    home->Data.basic->levelStage->endTime.SetValue(static_cast<int32_t>(kNow + 600));
    engine::EffectJournal::Clear();
    home->ConfirmSkipTime();
    EXPECT_EQ(engine::EffectJournal::Names(Kind::Sound), (std::vector<std::string>{"SFX_UI_Button_Fail"}));
    EXPECT_TRUE(OperationsOf(public_::ElementOperateReduceTs).empty());
    // The shortage of the time price goes to the fill-up offer (a quick purchase of the currency).
    DialogBase* top = DialogUtil::GetTopMostDialog();
    EXPECT_TRUE(top || !TipManager::Shown.empty());
    if (top) { EXPECT_NE(dynamic_cast<BuyConfirmDialog*>(top), top); }
}

// An upgrade's and a skipped timer's costs reach the counters of their items; other answers don't.
TEST_F(BuildingTest, PaidCostsRefreshTheCountersOfTheirItems) {
    Enter();
    auto* home = View<BuildingMainHome>(kHome);
    RecordedCounters counters({201, 301, 109});
    struct Case {
        public_::ElementOperate behaviour;
        std::vector<int32_t> costs;
        std::vector<int32_t> refreshed;
    };
    const Case cases[] = {
        {public_::ElementOperateUpgrade, {201, 301}, {201, 301}},
        {public_::ElementOperateReduceTs, {109}, {109}},
        {public_::ElementOperateUpgrade, {}, {}},
        {public_::ElementOperateStore, {201}, {}},
        {public_::ElementOperateSpeedCrafting, {109}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.behaviour);
        response::ElementOperateResp resp;
        resp.set_behavior(c.behaviour);
        response::OperateDetailResp detail;
        detail.set_id(kHome);
        for (int32_t key : c.costs) *detail.add_costs() = protocol::ItemFromKey(key, 5);
        home->OnOperateResp(resp, detail);
        EXPECT_EQ(counters.Take(), c.refreshed);
    }
}

class SiteTest : public BuildingTest {
protected:
    void SetUp() override {
        Enter();
        building = View<BuildingEntity>(kSite);
        ASSERT_NE(building->UpgradeView, nullptr);
        site = building->UpgradeView;
        area = RelayOf(site);
        ASSERT_NE(area, nullptr);
    }
    // The site's next level requires `count` of item 201 (the loaded table, reloaded per test).
    void Require(int64_t count) {
        auto& entry = *building->Info->attr->level->levelV2[0];
        entry.requiredItems.Clear();
        entry.requiredItems.Set(201, count);
        site->model->SetLevelEntry(&entry);
        site->model->investedShown.Clear();
        site->topInfo->Init(site->model.get());  // the panel lists the new costs
    }
    // Progress of item 201 after each of `n` frames.
    std::vector<int64_t> Run(int n) {
        std::vector<int64_t> out;
        for (int i = 0; i < n; ++i) {
            Frames(1);
            out.push_back(site->model->investedShown[201]);
        }
        return out;
    }
    BuildingEntity* building = nullptr;
    BuildingUpgrade* site = nullptr;
    TriggerRelay* area = nullptr;
};

TEST_F(SiteTest, TenItemsMoveOneEveryPointTwelveSeconds) {
    Require(10);
    area->Enter(player);
    const auto progress = Run(120);
    std::vector<int> moves;  // frames at which one item moved
    for (size_t i = 0; i < progress.size(); ++i) {
        const int64_t before = i ? progress[i - 1] : 0;
        ASSERT_LE(progress[i] - before, 1);
        if (progress[i] > before) moves.push_back(static_cast<int>(i));
    }
    ASSERT_EQ(moves.size(), 10u);
    for (size_t i = 1; i < moves.size(); ++i) {
        EXPECT_GE(moves[i] - moves[i - 1], 7) << i;
        EXPECT_LE(moves[i] - moves[i - 1], 8) << i;
    }
    // Done by itself: one Upgrade of 10, the bag down by 10 once.
    auto ups = OperationsOf(public_::ElementOperateUpgrade);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].operatemap().at(kSite).investmap().at(201), 10);
    EXPECT_EQ(Held(201), 190);
}

// The paying visit ticks on the player's own tick sources, not through the shared sounds.
TEST_F(SiteTest, TheVisitTicksOnThePlayersOwnSounds) {
    const bool savedSfx = GameOptions::Instance().sfxOn;
    GameOptions::Instance().sfxOn = true;
    engine::audio::AudioClips::Register("Tick", 0.01f);
    CharacterAudioManager* audio = player->Audio();
    ASSERT_NE(audio, nullptr);
    engine::EffectJournal::Clear();
    Require(10);
    area->Enter(player);
    Run(120);
    size_t ticks = 0;
    for (const auto* s : audio->TickSources()) ticks += s->played.size();
    EXPECT_GE(ticks, 5u);  // one every pause of the loop
    const auto sounds = engine::EffectJournal::Names(Kind::Sound);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), std::string("Tick")), 0);
    GameOptions::Instance().sfxOn = savedSfx;
    engine::audio::AudioClips::Clear();
}

// Every item moved into the site shows at its counter at once; the visit's commit refreshes it
// once more with the upgrade's costs.
TEST_F(SiteTest, EachMovedItemRefreshesItsCounter) {
    Require(10);
    RecordedCounters counters({201});
    area->Enter(player);
    Run(120);
    ASSERT_EQ(OperationsOf(public_::ElementOperateUpgrade).size(), 1u);
    EXPECT_EQ(counters.Take(), std::vector<int32_t>(11, 201));
}

// While the player pays, pieces of each resource still owed and held stream to the site; the
// stream of a resource stops when it is paid and all stop when the visit ends.
TEST_F(SiteTest, PiecesStreamToTheSiteWhileAResourceIsOwedAndHeld) {
    int launched = 0;
    engine::Template::Register("CollectItem3d/201", [&launched](engine::GameObject&) { ++launched; });
    struct Case {
        const char* name;
        int64_t held, required;
        bool leaves;  // the player walks out half way
    };
    // In this order: only the last one completes the level.
    const Case cases[] = {
        {"nothing held", 0, 10, false},
        {"left half way", 200, 10, true},
        {"paid in full", 200, 10, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launched = 0;
        ResourceDeployer::ClearPool();
        SetHeld(201, c.held);
        Require(c.required);
        area->Enter(player);
        bool streamed = false;
        for (int i = 0; i < 150; ++i) {
            Frames(1);
            if (!site->Deployers().empty()) {
                streamed = true;
                EXPECT_EQ(site->Deployers().begin()->first, 201);
                EXPECT_LT(site->model->investedShown[201], c.required);  // a paid resource streams no more
            }
            if (c.leaves && i == 36) area->Exit(player);
        }
        EXPECT_EQ(streamed, c.held > 0);
        EXPECT_TRUE(site->Deployers().empty());
        EXPECT_EQ(launched > 0, c.held > 0);
        area->Exit(player);
        Frames(2);
    }
    engine::UnregisterTemplate("CollectItem3d/201");
    ResourceDeployer::ClearPool();
}

TEST_F(SiteTest, FiveThousandMoveATenthThenHalfPerSecondNeverMoreThanHeld) {
    SetHeld(201, 3000);
    Require(5000);
    area->Enter(player);
    const auto progress = Run(120);
    const int64_t early = static_cast<int64_t>(std::ceil(500.0 / 60)), late = static_cast<int64_t>(std::ceil(2500.0 / 60));
    int64_t before = 0;
    for (size_t i = 0; i < progress.size(); ++i) {
        const int64_t step = progress[i] - before;
        before = progress[i];
        if (step == 0) continue;
        const float elapsedAtMove = static_cast<float>(i) / 60.0f;
        if (elapsedAtMove <= 0.5f - 1e-3f) {
            EXPECT_EQ(step, early) << i;
        } else if (elapsedAtMove > 0.5f + 1.0f / 60) {
            EXPECT_TRUE(step == late || progress[i] == 3000) << i << " " << step;
        }
    }
    EXPECT_LE(progress.back(), 3000);
    // Held shows the reservations; leaving mid-way sends what moved, removed from the bag once.
    const int64_t moved = site->model->investedShown[201];
    ASSERT_GT(moved, 0);
    area->Exit(player);
    Frames(1);
    auto ups = OperationsOf(public_::ElementOperateUpgrade);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].operatemap().at(kSite).investmap().at(201), moved);
    EXPECT_EQ(Held(201), 3000 - moved);
    EXPECT_EQ(building->Data.basic->levelStage->investedResMap.Item(201), moved);
}

TEST_F(SiteTest, SteeringThroughSendsNothingAndLevelZeroOffersTheFillUpByItself) {
    stick->DriverPress({1, 0});
    area->Enter(player);
    Frames(20);
    area->Exit(player);
    stick->DriverRelease();
    Frames(5);
    EXPECT_TRUE(OperationsOf(public_::ElementOperateUpgrade).empty());
    EXPECT_EQ(Held(201), 200);

    SetHeld(201, 5);  // 15 needed
    area->Enter(player);
    Frames(60);
    auto ups = OperationsOf(public_::ElementOperateUpgrade);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_EQ(ups[0].operatemap().at(kSite).investmap().at(201), 5);
    EXPECT_TRUE(site->CanFill());
    auto* fill = dynamic_cast<QuickFillUpDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->dialogContext->LackItems.size(), 1u);
    EXPECT_EQ(fill->dialogContext->LackItems[0].count(), 10);
}

TEST_F(SiteTest, AFillCommittedMidVisitSendsTheMovedAmountsOnce) {
    // The fill-up's completion commits with the fill flag: the running loop ends with it, so
    // walking out afterwards sends nothing more and each moved item leaves the bag once.
    SetHeld(201, 3000);
    Require(5000);
    area->Enter(player);
    Run(20);
    const int64_t moved = site->model->investedShown[201];
    ASSERT_GT(moved, 0);
    EXPECT_TRUE(site->Commit(true));
    EXPECT_FALSE(site->Allocating());
    area->Exit(player);
    Frames(2);
    auto ups = OperationsOf(public_::ElementOperateUpgrade);
    ASSERT_EQ(ups.size(), 1u);
    EXPECT_TRUE(ups[0].isfill());
    EXPECT_EQ(ups[0].operatemap().at(kSite).investmap().at(201), moved);
}

TEST_F(SiteTest, TheUpgradeSignShowsWhileThePlayerIsNear) {
    ASSERT_NE(site->tipArea, nullptr);
    Frames(1);
    auto* tip = site->tipArea->GetGameObject()->GetComponent<TriggerRelay>();
    engine::GameObject* sign = site->tipArea->iconCanvas;
    ASSERT_TRUE(tip && sign);
    EXPECT_FALSE(sign->ActiveSelf());
    tip->Enter(player);
    EXPECT_TRUE(sign->ActiveSelf());
    site->ShowConstruction();
    EXPECT_TRUE(sign->ActiveSelf());
    tip->Exit(player);
    EXPECT_FALSE(sign->ActiveSelf());
}

// The panel over the site, as the scene makes it: the building's name, one entry per required
// resource with what is still owed, and the fill-up bubble, whose tap offers the missing amount.
TEST_F(SiteTest, ThePanelShowsNameAndCostsAndItsFillUpBubbleOffersTheShortfall) {
    ConstructionTopInfo* top = site->topInfo;
    ASSERT_NE(top, nullptr);
    ASSERT_NE(top->buildingNameText, nullptr);
    const std::string modelId = *building->Info->attr->modelId;
    EXPECT_EQ(top->buildingNameText->text, engine::Localization::Get("name_" + modelId));
    ASSERT_NE(top->costInfo, nullptr);
    const auto& entry = *building->Info->attr->level->levelV2[0];
    ASSERT_GT(entry.requiredItems.Count(), 0);
    EXPECT_EQ(top->costInfo->Items().Count(), entry.requiredItems.Count());
    EXPECT_TRUE(top->costInfo->GetGameObject()->ActiveInHierarchy());  // upgradable: costs shown
    for (const auto& [key, required] : entry.requiredItems) {
        const auto* item = top->costInfo->Items().Find(key);
        ASSERT_TRUE(item && item->Get()) << key;
        EXPECT_EQ((*item)->resCntText->text, std::to_string(required)) << key;
        engine::Transform* button = (*item)->GetTransform()->Find("Button");
        ASSERT_NE(button, nullptr);
        EXPECT_NE(button->GetGameObject()->GetComponent<engine::ui::Button>(), nullptr);
    }
    ASSERT_NE(top->FillUpRoot(), nullptr);
    EXPECT_FALSE(top->FillUpRoot()->ActiveSelf());

    // The bubble's tap (5 held of 15) offers the 10 missing.
    Require(15);
    SetHeld(201, 5);
    PointBubbleBase* bubble = top->FillUpBubble();
    ASSERT_NE(bubble, nullptr);
    engine::Transform* button = bubble->GetTransform()->Find("Button");
    ASSERT_NE(button, nullptr);
    EXPECT_NE(button->GetGameObject()->GetComponent<engine::ui::Button>(), nullptr);
    ASSERT_TRUE(bubble->ClickAction);
    bubble->ClickAction();
    auto* fill = dynamic_cast<QuickFillUpDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(fill, nullptr);
    ASSERT_EQ(fill->dialogContext->LackItems.size(), 1u);
    EXPECT_EQ(fill->dialogContext->LackItems[0].count(), 10);
}

// While a resource moves, its entry's icon punches and the pieces fly to that entry; when the
// moves end the icon is back at rest and no piece flies.
TEST_F(SiteTest, TheMovingResourcesEntryPunchesAndReceivesThePieces) {
    Require(10);
    const auto* item = site->topInfo->costInfo->Items().Find(201);
    ASSERT_TRUE(item && item->Get());
    engine::Transform* icon = (*item)->resIcon->GetTransform();
    area->Enter(player);
    bool punched = false;
    for (int i = 0; i < 30; ++i) {
        Frames(1);
        punched |= std::abs(icon->LocalScale().x - 1) > 1e-3f;
    }
    EXPECT_TRUE(punched);
    ASSERT_EQ(site->Deployers().count(201), 1u);
    Frames(120);  // all 10 moved: the moves end by themselves
    EXPECT_FALSE(site->Allocating());
    EXPECT_TRUE(site->Deployers().empty());
    EXPECT_FLOAT_EQ(icon->LocalScale().x, 1);
}

TEST_F(SiteTest, TheProgressPanelRisesOnceHoweverOftenTheSiteIsShown) {
    const float y = site->topInfo->progressPanelY;
    site->ShowConstruction();
    site->ShowConstruction();
    EXPECT_FLOAT_EQ(site->topInfo->progressPanelY, y);
    EXPECT_FLOAT_EQ(site->topInfo->progressPanelY, site->topInfo->templateProgressY + BuildingUpgrade::kProgressOffset);
}

TEST(CameraFitTest, NarrowScreensSeeTheSameWidth) {
    EXPECT_NEAR(CameraFit(10, 9.0f / 19.5f), 12.19f, 0.01f);
    EXPECT_FLOAT_EQ(CameraFit(10, 3.0f / 4.0f), 10);
    EXPECT_FLOAT_EQ(CameraFit(10, 9.0f / 16.0f), 10);
}

}  // namespace
}  // namespace homeland_views_test

namespace homeland_views_test {
namespace {

TEST_F(BuildingTest, TheUpgradeMarkFollowsTheBagAndHidesWhileThePlayerIsInside) {
    Enter();
    auto* home = View<BuildingMainHome>(kHome);
    ASSERT_NE(home->upgradeEffectController, nullptr);
    engine::GameObject* mark = home->upgradeEffectController->upgradeEffect;
    EXPECT_TRUE(mark->ActiveSelf());  // 80 of 201 and 20 of 301 are held
    SetHeld(301, 10);
    EXPECT_FALSE(mark->ActiveSelf());
    SetHeld(301, 20);
    EXPECT_TRUE(mark->ActiveSelf());
    // A tag's cost reduction counts: half of 20 is enough then.
    ASSERT_TRUE(Land().Buffs);
    ASSERT_FALSE(home->Info->attr->tags.Empty());
    Land().Buffs->elementUpgrade->reduceCostPer.SetItem(*home->Info->attr->tags.begin(), 0.5f);
    SetHeld(301, 10);
    EXPECT_TRUE(mark->ActiveSelf());
    SetHeld(301, 9);
    EXPECT_FALSE(mark->ActiveSelf());
    Land().Buffs->elementUpgrade->reduceCostPer.Clear();
    SetHeld(301, 20);
    TriggerRelay* area = RelayOf(home);
    area->Enter(player);
    EXPECT_FALSE(home->upgradeEffectController->upgradeEffectRoot->ActiveSelf());
    area->Exit(player);
    EXPECT_TRUE(home->upgradeEffectController->upgradeEffectRoot->ActiveSelf());
    // The level switcher: showing the current level again keeps it shown.
    home->stateSwitcher->Show(0);
    home->stateSwitcher->Show(0);
    EXPECT_TRUE(home->stateSwitcher->meshes[0]->ActiveSelf());
    home->stateSwitcher->Show(7);  // out of range: none shown
    EXPECT_FALSE(home->stateSwitcher->meshes[0]->ActiveSelf());
}

TEST_F(BuildingTest, TheUpgradeMarkWaitsForTheLevelsConditionsAndHearsThemChange) {
    Enter();
    auto* home = View<BuildingMainHome>(kHome);
    auto* warehouse = View<BuildingEntity>(kWarehouse);
    ASSERT_TRUE(warehouse->Data.basic && warehouse->Data.basic->levelStage);
    auto& lv = warehouse->Data.basic->levelStage->lv;
    // The home's next level needs the warehouse one level above its own.
    auto need = std::make_shared<::Core::Model::Component::Condition::ConditionCfg>();
    need->Key = "ele_lv";
    need->Expr = ">=";
    need->Value = lv.Value() + 1;
    need->CheckId = kWarehouse;
    need->Source = HomelandContext::LandDetail->LandType;  // this land
    auto& entry = *home->Info->attr->level->levelV2[static_cast<size_t>(home->Level())];
    entry.condList = {need};
    home->RefreshState();
    engine::GameObject* mark = home->upgradeEffectController->upgradeEffect;
    EXPECT_FALSE(mark->ActiveSelf());  // the bag holds the cost, the condition is unmet
    lv.SetValue(lv.Value() + 1);
    EXPECT_TRUE(mark->ActiveSelf());  // no change of the bag
    home->upgradeEffectController->StopWatching();
    lv.SetValue(lv.Value() - 1);
    EXPECT_TRUE(mark->ActiveSelf());  // no longer watching
    EXPECT_FALSE(home->upgradeEffectController->WatchingItems());
}

}  // namespace
}  // namespace homeland_views_test

namespace homeland_views_test {
namespace {

TEST_F(BuildingTest, AWorkerBoundToASiteBuildsOnItsWorkPlace) {
    Enter();
    auto* site = View<BuildingEntity>(kSite);
    ASSERT_NE(site, nullptr);
    IConstructionSite* asSite = site;
    ASSERT_NE(asSite->ConstructionWorkable(), nullptr);
    Interactable* work = asSite->ConstructionWorkable()->Interactable;
    ASSERT_NE(work, nullptr);
    EXPECT_EQ(work, site->interactable);

    auto* go = engine::GameObject::Create("Worker");
    go->SetActive(false);
    go->AddComponent<engine::BehaviourTree>();
    auto* worker = go->AddComponent<CharacterNPC>();
    go->SetActive(true);
    NpcSpawnArgs args;
    args.Id = 900;
    args.BindElementId = kSite;
    worker->Init(args, {});
    auto* runner = go->GetComponent<engine::BehaviourTreeRunner>();
    ASSERT_NE(runner, nullptr);
    std::string error;
    ASSERT_TRUE(runner->LoadText(R"({"root": {"task": "ActCharConstruction"}})", &error)) << error;
    runner->Tick();
    const InteractionTask* request = worker->CurrentRequest();
    ASSERT_NE(request, nullptr);
    EXPECT_EQ(request->Target, work);
}

}  // namespace
}  // namespace homeland_views_test

namespace homeland_views_test {
namespace {

TEST_F(BuildingTest, OnlyALevelledElementCarriesTheUpgradeMark) {
    Enter();
    auto* home = View<BuildingMainHome>(kHome);
    engine::GameObject* mark = home->upgradeEffectController->upgradeEffect;
    ASSERT_TRUE(mark->ActiveSelf());  // affordable
    home->Info->attr->capability &= ~1;
    home->RefreshState();
    EXPECT_FALSE(mark->ActiveSelf());
    home->Info->attr->capability |= 1;
    home->RefreshState();
    EXPECT_TRUE(mark->ActiveSelf());
}

}  // namespace
}  // namespace homeland_views_test

namespace homeland_views_test {
namespace {

// The upgrade dialog's focus with the template's camera and with a camera asset that does not
// exist: without one the live camera stays, the rest of the focus still runs.
TEST_F(BuildingTest, TheFocusHidesTheInterfaceWithOrWithoutItsCamera) {
    Enter();
    auto* home = View<BuildingMainHome>(kHome);
    auto* canvas = HomelandContext::CanvasAs<CoreGameCanvas>();
    ASSERT_NE(canvas, nullptr);
    auto count = [&](const char* call) { return std::count(canvas->calls.begin(), canvas->calls.end(), call); };
    const std::string packaged = home->upgradeCameraPath;
    struct Case {
        std::string path;
        bool camera;
    };
    for (const Case& c : {Case{packaged, true}, Case{"Camera/NoSuchCamera", false}}) {
        SCOPED_TRACE(c.path);
        canvas->calls.clear();
        engine::VirtualCamera* before = engine::VirtualCamera::Live();
        home->upgradeCameraPath = c.path;
        home->OpenUpgradeDialog();
        BuildingUpgradeDialog* dialog = TopUpgradeDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(home->FocusCamera != nullptr, c.camera);
        EXPECT_EQ(engine::VirtualCamera::Live() != before, c.camera);
        EXPECT_FALSE(stick->enabledInput());
        EXPECT_FALSE(home->uiRoot->ActiveSelf());
        EXPECT_EQ(count("SetHidden(true)"), 1);
        dialog->Close();
        EXPECT_EQ(home->FocusCamera, nullptr);
        EXPECT_TRUE(stick->enabledInput());
        EXPECT_TRUE(home->uiRoot->ActiveSelf());
        EXPECT_EQ(count("SetHidden(false)"), 1);
        Seconds(2.5f);
    }
}

}  // namespace
}  // namespace homeland_views_test
