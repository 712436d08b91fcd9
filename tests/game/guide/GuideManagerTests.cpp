// The guide manager: which step may run, layers, the save sent per started step, the order of a
// runner's step-done and finish, automatic triggers and the map chain.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "game/survival/WorldObserverFactory.h"
#include "game/homeland/AccountLevelLookup.h"
#include "game/phone/PhoneService.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/clanorder/ClanOrderRegistration.h"
#include "game/settings/ui/RateUsDialogs.h"
#include "game/wishing/WishingRegistration.h"
#include "game/guide/GuideManager.h"
#include "game/guide/GuideRunners.h"
#include "game/guide/MapGuideChain.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/homeland/HomelandFixture.h"
#include "game/guide/GuideArrowManager.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/input/Input.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ui/PointBubbleBase.h"
#include "game/guide/ui/GuideEightDialog.h"
#include "game/guide/GuideEntity.h"
#include "game/guide/GuideTriggerNextBuilding.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "model/Component.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/LandConfig.h"
#include "model/Social.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"

namespace homeland_test {
namespace {

namespace G = ::Core::Model::ModuleGuide;
using Condition = ::Core::Model::Component::Condition::ConditionCfg;

// A condition met from the given player level upwards; with this fixture's table, level 2 takes
// 100 experience and level 3 takes 300.
std::shared_ptr<Condition> Level(int64_t atLeast) {
    auto c = std::make_shared<Condition>();
    c->Key = "player_lv";
    c->Expr = ">=";
    c->Value = atLeast;
    return c;
}

// A runner that keeps the guide running until the test finishes it.
class HoldingRunner : public IGuideRunner {
public:
    // Reports the step as done at once but only stores the finish, so the manager goes on seeing
    // the guide as running. Each step replaces the stored finish, and the test calls the latest
    // one to end the guide.
    void RunStep(int32_t step, const GuideAction& s, const GuideAction& f) override {
        steps.push_back(step);
        finish = f;
        if (s) s();
    }
    std::vector<int32_t> steps;
    GuideAction finish;
};

// Builds on the homeland fixture and adds guide rows, a level table and access to the world
// observers. The tests start guides through the manager and read the outcome from the request
// queue, the observer list and the current arrow.
class GuideManagerTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        GameData::Reset();
        // An empty list brings back the built-in definitions: the registry test finds 48 of them
        // right after this call. It also undoes what Hold installed in an earlier test.
        GuideManager::SetDefinitions({});
        PhoneService::Instance().Reset();
        GuideArrowManager::Reset();
        Watchers().clear();
        config_ = std::make_shared<G::ModuleGuideCfgBundle>();
        ModuleUnlock::ModuleGuideConfig = config_;
        // These guides get a row without conditions and may start at once. A type left out, such
        // as Evolution or 7, has no row and cannot start until a test configures it.
        for (int32_t type : {1, 8, 9, 17, 21, 22, 23, 24, 26, 27, 28, 1001, 2001, 3001, 4001, 5001, 8001})
            Configure(type, {});
        ConfigTables::Account = std::make_shared<::Core::Model::Account::AccountCfgBundle>();
        ConfigTables::Account->accountLevelCfg.emplace();
        // The same three bands serve the "player_lv" conditions. No level 4 exists, so a condition
        // asking for it stays unmet whatever experience is given.
        for (auto [lv, start, end] : {std::tuple{1, 0, 100}, std::tuple{2, 100, 300}, std::tuple{3, 300, -1}}) {
            auto cfg = std::make_shared<::Core::Model::Account::AccountLevelCfg>();
            cfg->lv = lv;
            cfg->start = start;
            cfg->end = end;
            ConfigTables::Account->accountLevelCfg->push_back(cfg);
        }
    }
    void TearDown() override {
        ModuleUnlock::ModuleGuideConfig.reset();
        GuideManager::SetDefinitions({});
        PhoneService::Instance().Reset();
        Watchers().clear();
        GameData::Reset();
        HomelandFixture::TearDown();
    }
    // Returns the live list by reference, so clearing it here removes the observers for the game
    // code as well.
    static std::vector<std::shared_ptr<WorldObserverFactory::WorldObserver>>& Watchers() {
        return WorldObserverFactory::GetObserverBundle().observers;
    }
    // The watcher of `id` completes as its change would complete it: released, then called back
    // at the end of the frame.
    void Complete(int32_t id) {
        for (const auto& w : Watchers())
            if (w && w->Id() == id) {
                // A copy of the shared pointer keeps the watcher alive while it is released from
                // the very list the loop walks. The return further down leaves the loop before the
                // changed list is touched again.
                auto watcher = w;
                // The callback is taken out before the release and run after it, so that a new
                // watcher it adds is not mixed up with the one being released.
                auto done = watcher->OnComplete();
                WorldObserverFactory::ReleaseObserver(watcher);
                if (done) done();
                Run(0.05f);
                return;
            }
        // A missing watcher fails the test here; without this the later checks would fail with no
        // hint of the cause.
        ADD_FAILURE() << "no watcher of " << id;
    }
    // Sets the row by its type, so a second call for the same guide replaces its conditions. This
    // is how a test puts a level on a guide that started out free.
    void Configure(int32_t type, ConditionService::ConditionList conditions) {
        auto row = std::make_shared<G::GuideConfig>();
        row->guideId = type;
        row->unlockCondition = std::move(conditions);
        config_->guideCfg.Set(type, row);
    }
    // The guide types of the "guide.save" requests queued so far.
    static std::vector<int32_t> Saved() {
        // Nothing takes requests off the queue in these tests, so the result grows over a test:
        // first {8}, later {8, 9}. Other events in the queue are skipped.
        std::vector<int32_t> out;
        for (const auto& req : RequestSender::Instance().queue()) {
            if (req.sendmsgreq().event() != "guide.save") continue;
            request::GuideSaveReq body;
            EXPECT_TRUE(body.ParseFromString(req.sendmsgreq().data()));
            for (int32_t t : body.guides()) out.push_back(t);
        }
        return out;
    }
    // Replaces the guide's row by one of the layer with a holding runner.
    static HoldingRunner* Hold(GuideType type, GuideLayer layer) {
        auto runner = std::make_unique<HoldingRunner>();
        // The raw pointer is taken before ownership moves to the definition. It stays valid until
        // the definitions are replaced again, so a test must not use it after another Hold.
        HoldingRunner* raw = runner.get();
        std::vector<std::unique_ptr<GuideDefinition>> rows;
        // The other listed guides keep their layer but get a runner that passes straight through,
        // so they open no dialogs. Find is read without a null check, so each listed type needs a
        // definition at this point; types not listed have none afterwards.
        for (int32_t t : {1, 3, 5, 6, 7, 8, 9, 17, 21, 22, 23, 1001})
            if (t != static_cast<int32_t>(type))
                rows.push_back(std::make_unique<FixedGuideDefinition>(static_cast<GuideType>(t),
                                                                      GuideManager::Find(static_cast<GuideType>(t))->Layer(),
                                                                      std::make_unique<PassThroughRunner>()));
        rows.push_back(std::make_unique<FixedGuideDefinition>(type, layer, std::move(runner)));
        GuideManager::SetDefinitions(std::move(rows));
        return raw;
    }
    std::shared_ptr<G::ModuleGuideCfgBundle> config_;
};

// The two types without a definition cannot be found, and trying to run them is refused without
// queueing a save.
TEST_F(GuideManagerTest, TheRegistryHoldsEveryGuideButTheTwoWithoutADefinition) {
    EXPECT_EQ(GuideManager::Definitions().size(), 48u);
    EXPECT_EQ(GuideManager::Find(GuideType::PhoneUnlock), nullptr);
    EXPECT_EQ(GuideManager::Find(GuideType::GuideMapOver), nullptr);
    EXPECT_EQ(GuideManager::Find(GuideType::GuideMap8001)->Layer(), GuideLayer::ThreeDEleUnlock);
    EXPECT_EQ(GuideManager::Find(GuideType::GuideAnimal3002)->Layer(), GuideLayer::ThreeDCamera);
    EXPECT_EQ(GuideManager::Find(GuideType::PartyGameUnlock)->Layer(), GuideLayer::ThreeD);
    EXPECT_FALSE(GuideManager::TryRunStep(GuideType::PhoneUnlock, 1));
    EXPECT_FALSE(GuideManager::TryRunStep(GuideType::GuideMapOver, 1));
    EXPECT_TRUE(Saved().empty());
}

// Starting is what marks a guide as finished for good: the save goes out with the start, and the
// second attempt is refused without another save.
TEST_F(GuideManagerTest, AStartedGuideIsSavedOnceAndNeverStartsAgain) {
    EXPECT_TRUE(GuideManager::TryRunStep(GuideType::FirstMove, 1));
    EXPECT_TRUE(GuideManager::IsGuideFinished(GuideType::FirstMove));
    EXPECT_FALSE(GuideManager::IsGuideRunning(GuideType::FirstMove));  // its runner finished it
    EXPECT_FALSE(GuideManager::TryRunStep(GuideType::FirstMove, 1));
    EXPECT_EQ(Saved(), std::vector<int32_t>{8});
    // A guide whose conditions do not hold, and one without configuration, do not start.
    Configure(9, {Level(2)});
    EXPECT_FALSE(GuideManager::TryRunStep(GuideType::RateUs, 1));
    EXPECT_FALSE(GuideManager::TryRunStep(GuideType::Evolution, 1));
    // 100 experience reaches level 2, so the guide refused a moment ago now starts and its type is
    // added to the saves.
    Give(AccountLevelLookup::ExpItemKey, 100);
    EXPECT_TRUE(GuideManager::TryRunStep(GuideType::RateUs, 1));
    EXPECT_EQ(Saved(), (std::vector<int32_t>{8, 9}));
}

// While a guide runs, only the step right after its current progress is accepted. The cases share
// one guide, so their order matters: each accepted step moves the progress for those after it.
TEST_F(GuideManagerTest, ARunningGuideMovesOneStepAtATime) {
    HoldingRunner* runner = Hold(GuideType::RoomUnlock, GuideLayer::UI);
    // Type 7 is not among the guides the set-up configures, and without a row even its first step
    // would be refused.
    Configure(7, {});
    ASSERT_TRUE(GuideManager::TryRunStep(GuideType::RoomUnlock, 1));
    struct Case {
        int32_t step;
        bool runs;
    } cases[] = {{3, false}, {1, false}, {2, true}, {2, false}, {3, true}};
    // From progress 1, step 3 would skip one and step 1 would repeat, so both are refused. Step 2
    // runs, is refused when repeated, and then step 3 is the next in line.
    for (const auto& c : cases) EXPECT_EQ(GuideManager::TryRunStep(GuideType::RoomUnlock, c.step), c.runs) << c.step;
    EXPECT_EQ(runner->steps, (std::vector<int32_t>{1, 2, 3}));
    EXPECT_EQ(GuideManager::GetProgress(GuideType::RoomUnlock), 3);
    // Each started step sends its own save, so the three accepted steps name type 7 three times
    // and the refused ones leave no trace.
    EXPECT_EQ(Saved(), (std::vector<int32_t>{7, 7, 7}));
    runner->finish();
    EXPECT_FALSE(GuideManager::TryRunStep(GuideType::RoomUnlock, 4));  // finished, no longer running
}

// A running guide blocks the other guides of its layer and leaves the other layers free. The first
// half gets its running guide from stored progress, the second from a runner that holds on until
// finish is called.
TEST_F(GuideManagerTest, OneGuideOfALayerAtATime) {
    GuideManager::GuideData().guideProgress.SetItem(1001, 1);  // restored mid-way
    // Guide 1001 has progress but is not finished, so it counts as running and keeps 8001, which
    // shares its layer, from starting.
    EXPECT_FALSE(GuideManager::TryRunStep(GuideType::GuideMap8001, 1));
    EXPECT_TRUE(GuideManager::TryRunStep(GuideType::RateUs, 1));  // another layer
    HoldingRunner* runner = Hold(GuideType::GuildOrder, GuideLayer::UI);
    ASSERT_TRUE(GuideManager::TryRunStep(GuideType::GuildOrder, 1));
    EXPECT_FALSE(GuideManager::TryRunStep(GuideType::NotifyPermission, 1));
    // Finishing frees the layer, and the guide refused just before can now start.
    runner->finish();
    EXPECT_TRUE(GuideManager::TryRunStep(GuideType::NotifyPermission, 1));
}

// Callers may depend on whether a guide still counts as running when its step-done arrives, so
// each runner's order is fixed here.
TEST_F(GuideManagerTest, RunnersCallStepDoneAndFinishInTheirOrder) {
    struct Case {
        GuideType type;
        const char* order;  // "SF": step-done while still running; "FS": after the finish
    } cases[] = {{GuideType::PrivacyPolicy, "SF"}, {GuideType::FirstMove, "SF"},     {GuideType::RateUs, "SF"},
                 {GuideType::NotifyPermission, "SF"}, {GuideType::GuildOrder, "FS"},  {GuideType::Arena, "FS"},
                 {GuideType::ArenaBp, "FS"},        {GuideType::CraftingDrag, "FS"}, {GuideType::HomelandUnlock, "FS"},
                 {GuideType::FarmGridDrag, "FS"}};
    for (const auto& c : cases) {
        std::string seen;
        ASSERT_TRUE(GuideManager::TryRunStep(c.type, 1, [&seen, type = c.type] {
            // Seen from inside the callback, a guide that still runs has not had its finish
            // called, hence "SF". If step-done were not called at all, the text would stay empty
            // and match neither order.
            seen = GuideManager::IsGuideRunning(type) ? "SF" : "FS";
        })) << static_cast<int>(c.type);
        EXPECT_EQ(seen, c.order) << static_cast<int>(c.type);
        EXPECT_FALSE(GuideManager::IsGuideRunning(c.type));
    }
    // An arena runner of another type shows nothing and still finishes, then steps.
    std::string order;
    // The runner is called directly, past the manager, so the two callbacks write the order
    // themselves.
    ArenaGuideRunner(GuideType::RateUs).RunStep(1, [&] { order += "S"; }, [&] { order += "F"; });
    EXPECT_EQ(order, "FS");
}

// The two callbacks part ways here: the finish runs at once, while step-done is left with the
// phone service as its after-close action.
TEST_F(GuideManagerTest, ProsperityFinishesAtOnceAndStepsWhenThePhoneSaysSo) {
    bool stepped = false;
    ASSERT_TRUE(GuideManager::TryRunStep(GuideType::Prosperity, 1, [&] { stepped = true; }));
    EXPECT_FALSE(GuideManager::IsGuideRunning(GuideType::Prosperity));
    EXPECT_FALSE(stepped);
    // The test calls the stored action itself, standing in for the phone being closed.
    auto after = PhoneService::Instance().afterCloseAction;
    ASSERT_TRUE(after);
    after();
    EXPECT_TRUE(stepped);
}

// A trigger only reacts to conditions that become met while it is armed. Arming it for a guide
// that could start right away neither starts the guide nor leaves a watcher.
TEST_F(GuideManagerTest, TriggersWatchOnlyWhatIsNotYetMet) {
    GuideAutoTrigger trigger;
    trigger.Arm(GuideType::RateUs);  // no conditions: nothing to watch
    EXPECT_EQ(trigger.guideType, GuideType::None);
    EXPECT_TRUE(Saved().empty());

    Configure(9, {Level(2)});
    Give(AccountLevelLookup::ExpItemKey, 150);
    trigger.Arm(GuideType::RateUs);  // already met: starts nothing
    EXPECT_EQ(trigger.guideType, GuideType::None);
    EXPECT_TRUE(Saved().empty());

    Configure(17, {Level(3)});
    // The player is level 2 with 150 experience, so the level 3 condition is open and gets the one
    // watcher.
    trigger.Arm(GuideType::NotifyPermission);
    EXPECT_EQ(trigger.guideType, GuideType::NotifyPermission);
    EXPECT_EQ(trigger.WatcherCount(), 1u);
    Give(AccountLevelLookup::ExpItemKey, 200);  // level 3
    EXPECT_EQ(Saved(), std::vector<int32_t>{17});
    // The experience changes again, but the guide has started already, so no second save may
    // follow.
    Give(AccountLevelLookup::ExpItemKey, 10);
    EXPECT_EQ(Saved(), std::vector<int32_t>{17});

    trigger.Arm(GuideType::NotifyPermission);  // finished: no watchers
    EXPECT_FALSE(trigger.HasWatchers());
    // Level 4 lies beyond the table and cannot be met, so it is Disarm that clears the trigger
    // here and not a completed condition.
    Configure(21, {Level(4)});
    trigger.Arm(GuideType::Prosperity);
    trigger.Disarm();
    EXPECT_EQ(trigger.guideType, GuideType::None);
    EXPECT_FALSE(trigger.HasWatchers());
}

// Types 9999 and 4 have no definition, so both rows are removed with one warning each, while the
// known row 27 stays. Dropping them changes the bundle that is passed in.
TEST_F(GuideManagerTest, UnknownGuideRowsAreDroppedWithAWarning) {
    Configure(9999, {});
    Configure(4, {});
    engine::LogCapture capture;
    EXPECT_EQ(GuideManager::DropUnknownGuides(*config_), 2);
    EXPECT_EQ(config_->guideCfg.Find(9999), nullptr);
    EXPECT_NE(config_->guideCfg.Find(27), nullptr);
    EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 2u);
    // Server records of unknown types are kept and change nothing.
    GuideManager::GuideData().guideProgress.SetItem(9999, 3);
    EXPECT_TRUE(GuideManager::TryRunStep(GuideType::RateUs, 1));
}

// Drives one goal of the chain from a missing item, through the tile's unlock, to the next goal.
// Each Complete lets the chain look at the state afresh, so the state must be changed before the
// call.
TEST_F(GuideManagerTest, TheMapChainStartsTheFirstUnfinishedGoalAndPointsAtIt) {
    // 1001 finished; 2001 waits for tile 701, which needs 5 wood (201) the player lacks.
    GuideManager::GuideData().guideState.SetItem(1001, 1);
    auto tile = std::make_shared<TileData>();
    tile->id = 701;
    // The tile is present but not yet unlocked; with no tile at all the chain would halt at this
    // goal, as it does later at 3001.
    detail_->Data->tileMap.SetItem(701, tile);
    auto profile = AddTileProfile(701);
    profile->basic->unlockCfg = std::make_shared<::Core::Model::Component::Unlock::UnlockCfg>();
    profile->basic->unlockCfg->requiredItems.Set(201, 5);
    // A second missing item shows that the chain deals with one at a time: two are lacking, yet
    // only one watcher is set.
    profile->basic->unlockCfg->requiredItems.Set(501, 5);
    MapGuideChain::StartChain();
    EXPECT_TRUE(GuideManager::IsGuideRunning(GuideType::GuideMap2001));
    ASSERT_EQ(Watchers().size(), 1u);       // only the first missing item
    EXPECT_EQ(Watchers()[0]->Id(), 23602);  // 24002 cannot produce
    EXPECT_EQ(GuideArrowManager::Current().targetId, 23602);
    EXPECT_FLOAT_EQ(GuideArrowManager::Current().height, 3);
    // The wood made and the second item held: the tile is pointed at and its unlock awaited.
    Give(201, 5);
    Give(501, 5);
    Complete(23602);
    EXPECT_EQ(GuideArrowManager::Current().targetId, 701);
    EXPECT_FLOAT_EQ(GuideArrowManager::Current().radius, 6);
    // Unlocked: the guide finishes and the chain moves on (3001 has no tile here: it halts).
    tile->state = 1;
    Complete(701);
    EXPECT_FALSE(GuideManager::IsGuideRunning(GuideType::GuideMap2001));
    EXPECT_FALSE(GuideManager::IsGuideFinished(GuideType::GuideMap3001));
    // Everything finished and nothing running: the arrow hides.
    for (int32_t t = 1001; t < MapGuideChain::kChainEnd; t += 1000) GuideManager::GuideData().guideState.SetItem(t, 1);
    MapGuideChain::StartChain();
    EXPECT_FALSE(GuideArrowManager::Current().shown);
    // A finished goal still running halts the chain.
    GuideArrowManager::ShowArrow(1, 0, 0);
    GuideManager::GuideData().guideProgress.SetItem(4001, 1);
    MapGuideChain::StartChain();
    EXPECT_TRUE(GuideArrowManager::Current().shown);
}

// The call returns false, points the arrow at the target itself and sets no watcher. Nothing is
// left that could call the retry, which is why the arrow stays there for good.
TEST_F(GuideManagerTest, ResourceOneHundredOneWithoutTheExchangePointsAtTheTargetForGood) {
    MapGuideChain::Counts required;
    required.Set(101, 50);
    int retries = 0;
    EXPECT_FALSE(MapGuideChain::GuideToMissingResource(777, nullptr, required, [&] { ++retries; }));
    EXPECT_EQ(GuideArrowManager::Current().targetId, 777);
    EXPECT_FLOAT_EQ(GuideArrowManager::Current().height, 0);
    EXPECT_FLOAT_EQ(GuideArrowManager::Current().radius, 4);
    EXPECT_TRUE(Watchers().empty());
    // An element whose level is past its configured levels stops that guidance.
    AddElement(103, 0);  // not built, and no level 0 configured
    auto p = AddProfile(103, 1);
    // The level data exists but holds no levels, so whatever level the element needs next cannot
    // be found.
    p->attr->level = std::make_shared<::Core::Model::WorldV2::ElementConfig::LevelInfo>();
    // The arrow left by the first half is cleared, so that the check below speaks for this call
    // alone.
    GuideArrowManager::Reset();
    MapGuideChain::GuideToElementBuild(103, [&] { ++retries; });
    EXPECT_FALSE(GuideArrowManager::Current().shown);
    EXPECT_EQ(retries, 0);
}

}  // namespace
}  // namespace homeland_test

#include "game/guide/ConditionGuideCheck.h"

namespace homeland_test {
namespace {

// Guiding to "ele_lv" needs three things: the element exists, the wanted level is configured, and
// that level's own conditions are met. The checks add them one after another.
TEST_F(GuideManagerTest, LevelConditionsCanBeGuidedToOnlyWhenTheirLevelsConditionsHold) {
    auto profile = AddProfile(307, 1);
    profile->attr->level = std::make_shared<::Core::Model::WorldV2::ElementConfig::LevelInfo>();
    auto lv2 = std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementLevelCfg>();
    lv2->lv = 2;
    auto need = std::make_shared<Condition>();
    need->Key = "itemExist";
    need->CheckId = 501;
    // Reaching level 2 itself asks for item 501, so the element alone is not enough until the item
    // is given.
    lv2->condList = {need};
    profile->attr->level->levelV2.push_back(lv2);
    auto condition = [](const char* key, int32_t id, int64_t value) {
        Condition c;
        c.Key = key;
        c.CheckId = id;
        c.Value = value;
        return c;
    };
    // A condition that is not about an element's level has nothing further to check and passes.
    EXPECT_TRUE(ConditionGuideCheck::IsLevelConditionMet(condition("tile_unlocked", 4, 1)));
    EXPECT_FALSE(ConditionGuideCheck::IsLevelConditionMet(condition("ele_lv", 307, 2)));  // no element yet
    // The element exists at level 1 now, but the answer stays false because item 501 is still
    // missing.
    AddElement(307, 1);
    EXPECT_FALSE(ConditionGuideCheck::IsLevelConditionMet(condition("ele_lv", 307, 2)));
    Give(501, 1);
    EXPECT_TRUE(ConditionGuideCheck::IsLevelConditionMet(condition("ele_lv", 307, 2)));
    EXPECT_FALSE(ConditionGuideCheck::IsLevelConditionMet(condition("ele_lv", 307, 5)));  // no such level
    EXPECT_FALSE(ConditionGuideCheck::IsLevelConditionMet(condition("ele_lv", 999, 2)));
    EXPECT_EQ(ElementEntities::Find(307), nullptr);  // no scene entity
}

// The first part shows that the guide opens the gesture hint; the cases then open the hint
// directly, since the guide cannot be started a second time.
TEST_F(GuideManagerTest, TheGestureHintOfTheFirstMoveClosesOnADragPastFiftyPixels) {
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    ASSERT_TRUE(GuideManager::TryRunStep(GuideType::FirstMove, 1));
    EXPECT_NE(dynamic_cast<GuideEightDialog*>(DialogUtil::GetTopMostDialog()), nullptr);
    DialogUtil::CloseAll();
    // The limit itself does not close the hint: a drag from y = 100 to 150 is exactly 50 pixels
    // and leaves it open, while 151 closes it.
    const std::pair<float, bool> cases[] = {{50, false}, {51, true}};
    for (const auto& [drag, closes] : cases) {
        SCOPED_TRACE(drag);
        engine::InputDriver input;
        auto* hint = DialogUtil::ShowDialog<GuideEightDialog>(std::make_shared<DialogContext>(), DialogShowOption::kToast,
                                                               GuideEightDialog::kTemplate);
        ASSERT_NE(hint, nullptr);
        input.Down({100, 100});
        input.MoveTo({100, 100 + drag});
        input.Idle();
        // Three frames of 0.05 s, with the finger still down, so the closing is due to the
        // distance and not to the release.
        Run(0.15f, 0.05f);
        EXPECT_EQ(DialogUtil::GetTopMostDialog() == nullptr, closes);
        // The finger is lifted and one more frame run, so that the next case does not begin in the
        // middle of a drag.
        input.Up({100, 100 + drag});
        Run(0.05f, 0.05f);
        DialogUtil::CloseAll();
    }
}

// Each guide that is a dialog opens one in the client as started (its domains registered, the
// packaged dialogs resolvable), before the screen that also shows it has ever been opened.
TEST_F(GuideManagerTest, EveryDialogGuideOpensItsDialog) {
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    // What the start-up registers before its world (an earlier test's world took the templates).
    RegisterRateUsTemplates();
    RegisterClanOrder();
    RegisterWishing();
    ActivityDialogTemplates::Install();
    const GuideType types[] = {GuideType::RateUs,          GuideType::FirstMove,          GuideType::GuildOrder,
                               GuideType::ShellWish,       GuideType::ActivityLandRank,   GuideType::ActivityLandReward,
                               GuideType::ActivityLandBp,  GuideType::Arena,              GuideType::ArenaBp};
    for (GuideType type : types) {
        SCOPED_TRACE(static_cast<int32_t>(type));
        GuideDefinition* definition = GuideManager::Find(type);
        ASSERT_NE(definition, nullptr);
        // Counts active dialogs in every loaded scene and in the one that survives scene loads,
        // since a dialog may be placed in either. Inactive objects are searched as well and then
        // add 0.
        auto count = [] {
            size_t n = 0;
            std::vector<engine::Scene*> scenes{&engine::SceneManager::DontDestroyOnLoadScene()};
            for (int i = 0; i < engine::SceneManager::SceneCount(); ++i) scenes.push_back(&engine::SceneManager::GetSceneAt(i));
            for (engine::Scene* scene : scenes)
                for (engine::GameObject* root : scene->GetRootGameObjects())
                    for (DialogBase* d : root->GetComponentsInChildren<DialogBase>(true)) n += d->GetGameObject()->ActiveInHierarchy();
            return n;
        };
        DialogUtil::CloseAll();
        // Taken after closing everything, so that a dialog object that stays active in a scene
        // does not count as newly opened.
        const size_t before = count();
        int done = 0;
        // Calls the runner directly, so conditions, layers and earlier starts play no part. Both
        // callbacks add to one counter, which must reach 2: the dialog opens without holding the
        // guide up.
        definition->Runner().RunStep(1, [&done] { ++done; }, [&done] { ++done; });
        EXPECT_EQ(done, 2);
        EXPECT_EQ(count(), before + 1);
        DialogUtil::CloseAll();
    }
}

// Entering tries the listed types in their order, here 9 and then 8, and one visit can start both.
// A null actor starts nothing, and a second visit is refused because both guides have been
// started.
TEST_F(GuideManagerTest, AGuideAreaTriesItsKindsInOrderForThePlayerOnly) {
    auto* area = engine::GameObject::Create("Area")->AddComponent<GuideTriggerNextBuilding>();
    area->TriggerTypes = {GuideType::RateUs, GuideType::FirstMove};
    auto* player = engine::GameObject::Create("Player")->AddComponent<CharacterPlayer>();
    area->OnActorEnter(nullptr);
    EXPECT_TRUE(Saved().empty());
    area->OnActorEnter(player);
    EXPECT_EQ(Saved(), (std::vector<int32_t>{9, 8}));
    area->OnActorEnter(player);  // both started already
    EXPECT_EQ(Saved().size(), 2u);
    DialogUtil::CloseAll();
}

// Takes a marker through its life: hidden for a started guide, shown and moving while its guide is
// ready, the bubble starting the guide, and the model removed when the marker is switched off.
TEST_F(GuideManagerTest, AMarkerShowsWhileItsGuideIsReadyAndItsBubbleStartsIt) {
    engine::Template::Register("Test/MarkerMesh", [](engine::GameObject&) {});
    engine::Template::Register(GuideEntity::kBottomEffect, [](engine::GameObject&) {});
    auto* player = engine::GameObject::Create("Player")->AddComponent<CharacterPlayer>();
    auto make = [](GuideType type) {
        auto* go = engine::GameObject::Create("Marker");
        // The object is inactive while the component is added and its fields are filled, so the
        // marker is first enabled by the test, with its guide type, roots and mesh path in place.
        go->SetActive(false);
        auto* marker = go->AddComponent<GuidePartyGameEntity>();
        marker->guideType = type;
        marker->root = engine::GameObject::Create("Root", go->GetTransform());
        marker->meshRoot = engine::GameObject::Create("MeshRoot", marker->root->GetTransform())->GetTransform();
        marker->meshPath = "Test/MarkerMesh";
        marker->showCamera = engine::GameObject::Create("Camera", go->GetTransform());
        auto* bubble = engine::GameObject::Create("Bubble", go->GetTransform());
        marker->bubble = bubble->AddComponent<PointBubbleBase>();
        // The bubble starts hidden, so seeing it active later shows that the player's entry
        // brought it up.
        bubble->SetActive(false);
        return marker;
    };
    // A guide already started keeps its marker hidden.
    ASSERT_TRUE(GuideManager::TryRunStep(GuideType::FirstMove, 1));
    DialogUtil::CloseAll();
    GuidePartyGameEntity* done = make(GuideType::FirstMove);
    done->GetGameObject()->SetActive(true);
    EXPECT_FALSE(done->root->ActiveSelf());
    EXPECT_FALSE(done->mesh);

    GuidePartyGameEntity* marker = make(GuideType::RateUs);
    marker->GetGameObject()->SetActive(true);
    EXPECT_TRUE(marker->root->ActiveSelf());
    ASSERT_TRUE(marker->mesh);
    EXPECT_TRUE(marker->mesh->GetTransform()->IsChildOf(marker->meshRoot));
    ASSERT_TRUE(marker->bottomEffect);
    // Height is compared with the value at the start, since the bobbing is relative to wherever
    // the mesh root stands.
    const float y0 = marker->meshRoot->LocalPosition().y;
    Run(0.75f, 0.05f);
    EXPECT_GT(marker->meshRoot->LocalPosition().y, y0 + 0.1f);  // bobbing up
    EXPECT_GT(std::abs(marker->meshRoot->LocalEulerAngles().y), 1.f);  // turning

    marker->OnActorEnter(player);
    EXPECT_TRUE(marker->bubble->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(marker->showCamera->ActiveSelf());
    ASSERT_TRUE(marker->bubble->ClickAction);
    // The bubble's action is called in place of a tap. It starts guide 9, which joins the 8 saved
    // at the beginning of the test.
    marker->bubble->ClickAction();
    EXPECT_EQ(Saved(), (std::vector<int32_t>{8, 9}));
    EXPECT_FALSE(marker->root->ActiveSelf());  // the guide ran
    // Leaving must hide the bubble even though the guide has already run and the marker's root is
    // hidden.
    marker->OnActorExit(player);
    EXPECT_FALSE(marker->bubble->GetGameObject()->ActiveSelf());

    // A second reference tells two things apart: marker->mesh would also be empty if it had only
    // been reset, but this one turns false only when the model itself is destroyed.
    engine::Ref<engine::GameObject> model = marker->mesh;
    marker->GetGameObject()->SetActive(false);
    // One frame is run before looking, to give the removal of the model time to take effect.
    Run(0.05f, 0.05f);
    EXPECT_FALSE(marker->mesh);
    EXPECT_FALSE(model);
    marker->GetGameObject()->SetActive(true);
    EXPECT_FALSE(marker->root->ActiveSelf());  // started: hidden for good
    DialogUtil::CloseAll();
}

}  // namespace
}  // namespace homeland_test
