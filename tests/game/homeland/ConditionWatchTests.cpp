/*
 * Follows conditions from the moment they are watched to the single callback that reports them. A
 * watch starts from the present state, then reacts to level changes, items given and operation
 * results until it fires, is stopped or is dropped. WatchAll joins several watchers into one group
 * with one callback. The later tests put the same service behind a component that can change its
 * watches, and behind the question whether a module is unlocked.
 */
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/kit/ConditionWatcher.h"
#include "game/app/ConditionService.h"
#include "game/homeland/HomelandFixture.h"
#include "model/Component.h"
#include "model/Social.h"
#include "proto/game/response.pb.h"

namespace homeland_test {
namespace {

using Condition = ::Core::Model::Component::Condition::ConditionCfg;

std::shared_ptr<Condition> Make(const char* key, const char* expr, int64_t value, int32_t checkId = 0) {
    auto c = std::make_shared<Condition>();
    c->Key = key;
    c->Expr = expr;
    c->Value = value;
    c->CheckId = checkId;
    return c;
}

// A result names its land and the ids it unlocked. The same list serves elements and tiles here,
// and the land id decides whether a watcher takes notice.
response::ElementOperateResp Unlocking(int32_t landId, int32_t id) {
    response::ElementOperateResp r;
    r.set_landid(landId);
    r.add_unlockelementlist()->set_id(id);
    return r;
}

class ConditionWatchTest : public HomelandFixture {
protected:
    // Both pointers are static, and a configuration left over would lock modules for tests that
    // expect none.
    void TearDown() override {
        ModuleUnlock::GuideData.reset();
        ModuleUnlock::ModuleGuideConfig.reset();
        HomelandFixture::TearDown();
    }
};

TEST_F(ConditionWatchTest, ListsThatHoldOrCannotBeWatched) {
    EXPECT_TRUE(ConditionService::AreAllMet(std::optional<ConditionService::ConditionList>()));
    EXPECT_TRUE(ConditionService::AreAllMet(ConditionService::ConditionList{}));
    EXPECT_TRUE(ConditionService::IsMet(*Make("ele_lv", "<", 1, 50)));  // absent element: level 0

    int calls = 0;
    ConditionService::WatcherList watchers;
    // A list that already holds gives false, no watcher and no callback, so the caller has to act
    // on the false itself.
    EXPECT_FALSE(ConditionService::WatchAll({Make("ele_lv", "<", 1, 50)}, [&] { ++calls; }, watchers));
    EXPECT_TRUE(watchers.empty());

    const ConditionService::ConditionList unknown = {Make("no_such_kind", ">=", 0), Make("itemExist", "", 0, 201)};
    EXPECT_FALSE(ConditionService::AreAllMet(unknown));
    // True means that the list does not hold yet and the group was set up. It is no promise of
    // completion: the unknown key gets no watcher and keeps the list unmet.
    EXPECT_TRUE(ConditionService::WatchAll(unknown, [&] { ++calls; }, watchers));
    EXPECT_EQ(watchers.size(), 1u);  // none for the unregistered key
    std::shared_ptr<ConditionService::ConditionWatcher> single;
    // A single watch is stricter than a group: with an unknown key it returns false and leaves the
    // pointer null.
    EXPECT_FALSE(ConditionService::Watch(*Make("no_such_kind", ">=", 0), [] {}, single));
    EXPECT_EQ(single, nullptr);
    EXPECT_EQ(calls, 0);
}

TEST_F(ConditionWatchTest, GroupCompletesOnceAfterTheLastCondition) {
    auto element = AddElement(30, 1);
    int calls = 0;
    ConditionService::WatcherList watchers;
    ASSERT_TRUE(ConditionService::WatchAll({Make("ele_lv", ">=", 3, 30), Make("itemExist", "", 0, 201)},
                                           [&] { ++calls; }, watchers));
    ASSERT_EQ(watchers.size(), 2u);
    element->levelStage->lv.SetValue(2);  // not yet
    // Watchers stand in the order of the list, so index 0 is the level. It goes on at 2, stops at
    // 3, and the group then waits for the item.
    EXPECT_TRUE(watchers[0]->IsWatching());
    element->levelStage->lv.SetValue(3);
    EXPECT_FALSE(watchers[0]->IsWatching());
    EXPECT_EQ(calls, 0);
    Give(201, 1);
    EXPECT_EQ(calls, 1);
    // Another item and a higher level change what the group had watched; the count must stay at 1.
    Give(201, 1);
    element->levelStage->lv.SetValue(4);
    EXPECT_EQ(calls, 1);
}

TEST_F(ConditionWatchTest, ElementAndTileWatchersFollowOperationResults) {
    detail_->LandType = 0;
    int level = 0, tile = 0;
    std::shared_ptr<ConditionService::ConditionWatcher> levelWatcher, tileWatcher;
    // Neither element 40 nor tile 5 exists yet. Such a watch is accepted and waits for an
    // operation result before it looks again.
    ASSERT_TRUE(ConditionService::Watch(*Make("ele_lv", ">=", 2, 40), [&] { ++level; }, levelWatcher));
    ASSERT_TRUE(ConditionService::Watch(*Make("tile_unlocked", "==", 1, 5), [&] { ++tile; }, tileWatcher));

    auto element = AddElement(40, 1);  // appears with level 1
    // The result lets the watcher find the element and attach to its level. Level 1 does not meet
    // ">= 2", so nothing fires until the level itself changes.
    ConditionService::ElementOperationResults().Invoke(Unlocking(1001, 40));
    EXPECT_EQ(level, 0);
    element->levelStage->lv.SetValue(2);  // followed since the result
    EXPECT_EQ(level, 1);

    auto data = std::make_shared<TileData>();
    data->id = 5;
    data->state = 1;
    detail_->Data->tileMap.SetItem(5, data);
    // The tile is in the map with state 1, but the watcher waits for a result of its own land,
    // 1001. One from land 2002 is passed over.
    ConditionService::ElementOperationResults().Invoke(Unlocking(2002, 5));  // another land
    EXPECT_EQ(tile, 0);
    ConditionService::ElementOperationResults().Invoke(Unlocking(1001, 5));
    EXPECT_EQ(tile, 1);
    ConditionService::ElementOperationResults().Invoke(Unlocking(1001, 5));
    EXPECT_EQ(tile, 1);
}

TEST_F(ConditionWatchTest, StoppedWatchersStaySilent) {
    int calls = 0;
    ConditionService::WatcherList watchers;
    ASSERT_TRUE(ConditionService::WatchAll({Make("itemExist", "", 0, 201)}, [&] { ++calls; }, watchers));
    ConditionService::StopAll(watchers);
    // An empty list is accepted.
    ConditionService::StopAll({});
    Give(201, 1);
    EXPECT_EQ(calls, 0);
    // Stopping leaves the watchers in the list, which is why the first can still be asked.
    EXPECT_FALSE(watchers[0]->IsWatching());

    // A watcher dropped while watching removes its handlers.
    ASSERT_TRUE(ConditionService::WatchAll({Make("itemExist", "", 0, 202)}, [&] { ++calls; }, watchers));
    // The list held the last pointers, so clearing it destroys the watchers without a stop.
    watchers.clear();
    Give(202, 1);
    EXPECT_EQ(calls, 0);
}

// The component base: each Watch replaces the last, an empty list watches nothing, the bag is
// heard once however often it is asked for (also while inactive), and nothing after StopAll or
// the component's end.
class CountingWatcher : public ConditionWatcher {
public:
    int calls = 0;

protected:
    void OnConditionsChanged() override { ++calls; }
};

TEST_F(ConditionWatchTest, TheWatcherBaseReplacesWatchesAndHearsTheBagOnce) {
    auto element = AddElement(50, 1);
    auto* go = engine::GameObject::Create("Watcher");
    auto* w = go->AddComponent<CountingWatcher>();
    // One action and the state expected after it. The steps build on one another, so moving one
    // changes the totals of those that follow.
    struct Step {
        const char* what;
        std::function<void()> act;
        size_t watches;
        bool items;
        int calls;  // in total afterwards
    };
    const std::vector<Step> steps = {
        {"an empty list", [&] { w->Watch({}); }, 0, false, 0},
        {"a level", [&] { w->Watch({Make("ele_lv", ">=", 3, 50)}); }, 1, false, 0},
        {"replaced by an item", [&] { w->Watch({Make("itemExist", "", 0, 203)}); }, 1, false, 0},
        {"the old level is not heard", [&] { element->levelStage->lv.SetValue(3); }, 1, false, 0},
        {"the item is", [&] { Give(203, 1); }, 1, false, 1},
        {"the bag twice", [&] { w->WatchItems(), w->WatchItems(); }, 1, true, 1},
        {"one call per change", [&] { Give(201, 1); }, 1, true, 2},
        {"inactive, still heard", [&] { go->SetActive(false), Give(201, 1); }, 1, true, 3},
        {"stopped", [&] { w->StopAll(), Give(201, 1), Give(203, 1); }, 0, false, 3},
        {"the bag again", [&] { w->WatchItems(), Give(201, 1); }, 0, true, 4},
    };
    // The level step shows the replacement: level 3 would meet ">= 3" if the first watch were
    // still alive. The watch on item 203 still counts as 1 after it has fired. Item 201 is not in
    // that watch, so the calls it causes come from listening to the bag.
    for (const auto& st : steps) {
        st.act();
        EXPECT_EQ(w->Watches(), st.watches) << st.what;
        EXPECT_EQ(w->WatchingItems(), st.items) << st.what;
        EXPECT_EQ(w->calls, st.calls) << st.what;
    }
    // The component goes with its object, so go and w must not be used below. Giving an item now
    // would reach a listener that had stayed registered.
    engine::DestroyImmediate(go);
    Give(201, 1);  // no listener left behind
}

// Walks through the ways to be unlocked: no configuration, status 1 while the condition is unmet,
// the condition met while the status is 0, and a module without an entry. A configured module with
// neither status nor item stays locked.
TEST_F(ConditionWatchTest, ModuleUnlock) {
    EXPECT_TRUE(ModuleUnlock::IsModuleUnlocked(ModuleType::Shop));  // no configuration
    ModuleUnlock::ModuleGuideConfig = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
    auto cfg = std::make_shared<::Core::Model::ModuleGuide::ModuleConfig>();
    cfg->moduleId = static_cast<int32_t>(ModuleType::Shop);
    cfg->unlockCondition = ConditionService::ConditionList{Make("itemExist", "", 0, 201)};
    ModuleUnlock::ModuleGuideConfig->moduleUnlockCfg.Set(cfg->moduleId, cfg);
    EXPECT_FALSE(ModuleUnlock::IsModuleUnlocked(ModuleType::Shop));
    ModuleUnlock::GuideData = std::make_shared<::Core::Model::ModuleGuide::ModuleGuideDataBundle>();
    ModuleUnlock::GuideData->moduleStatus.SetItem(cfg->moduleId, 1);
    EXPECT_TRUE(ModuleUnlock::IsModuleUnlocked(ModuleType::Shop));
    ModuleUnlock::GuideData->moduleStatus.SetItem(cfg->moduleId, 0);
    Give(201, 1);
    EXPECT_TRUE(ModuleUnlock::IsModuleUnlocked(ModuleType::Shop));
    EXPECT_TRUE(ModuleUnlock::IsModuleUnlocked(ModuleType::Mail));
}

}  // namespace
}  // namespace homeland_test
