// The element manager on a small land: elements with and without data, shown while locked, in a
// group with data, a group without, group 0 and a group with no entity; unlock answers with
// unknown and repeated ids.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "tests/game/survival/SurvivalTestSupport.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/homeland/EleEntity.h"
#include "game/survival/MapEntity.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/SurvivalScenario.h"

using namespace survivaltest;
using sandbox::SurvivalScenario;

namespace {

// An element that supports both optional reactions, unlocking and being displayed while locked,
// and counts how often each is asked for. The counts of set-ups and releases come from its base
// class.
class RecEle : public EleEntity, public IUnlockEffect, public ILockedDisplay {
public:
    void PlayUnlock() override { ++unlockFx; }
    void ShowLocked() override { ++shownLocked; }
    int unlockFx = 0, shownLocked = 0;
};

// Keeps one inner list per call, so the tests can check the number of calls, which ids came
// together and in which order.
class RecGroup : public ElementGroupEntity, public IGroupUnlockHandler {
public:
    void OnElementsUnlocked(const std::vector<const response::UnlockElementData*>& bucket) override {
        // Only the ids are kept. The bucket holds pointers to entries of the response, and that
        // response is gone once its test row ends.
        std::vector<int32_t> ids;
        for (const auto* u : bucket) ids.push_back(u->id());
        buckets.push_back(ids);
    }
    std::vector<std::vector<int32_t>> buckets;
    // Each hook with whether the group counted as initialised when it ran.
    std::vector<std::pair<std::string, bool>> hooks;

protected:
    // The state is read inside the hook itself, because afterwards it would no longer show whether
    // the flag changed before or after the group's own work.
    void OnGroupInit() override { hooks.emplace_back("init", IsInitialised()); }
    void OnGroupRelease() override { hooks.emplace_back("release", IsInitialised()); }
};

// Builds the land on request instead of in SetUp, because one test needs a new land for each row
// of its table. Build has to run before Enter: it registers the entities with the map and supplies
// the land's details, and Enter then works from both.
class ElementManagerTest : public SceneTest {
protected:
    // 100: data, group 1; 101: shown while locked, group 1; 102: group 2 (no member has data);
    // 103: group 0; 104: group 3, which has no entity; a second entity that also says 100.
    void Build() {
        auto ele = [this](int32_t id, bool shown) {
            auto* go = engine::GameObject::Create("Ele_" + std::to_string(id));
            go->GetTransform()->SetParent(map->GetGameObject()->GetTransform());
            auto* e = go->AddComponent<RecEle>();
            e->id = id;
            if (shown) e->tags.push_back("visible_when_locked");
            map->eleEntities.push_back(e);
            return e;
        };
        for (int32_t id : {100, 101, 102, 103, 104}) eles[id] = ele(id, id == 101);
        // Registered after the first entity with id 100, so the order in the list decides which of
        // the two holds the id.
        duplicate = ele(100, false);
        // Only groups 1 and 2 get an entity. Group 3 exists solely as a number in the membership
        // below, which gives element 104 a group that cannot be found.
        for (int32_t g : {1, 2}) {
            auto* go = engine::GameObject::Create("Group_" + std::to_string(g));
            go->GetTransform()->SetParent(map->GetGameObject()->GetTransform());
            groups[g] = go->AddComponent<RecGroup>();
            groups[g]->groupId = g;
            map->eleGroupEntities.push_back(groups[g]);
        }
        game->fill = [](LandDetail& l) {
            l.LandType = 1;
            l.LandId = 7;
            // Element 100 is the only one with data at the start. The memberships below do not
            // count as data, so the other four begin locked.
            SurvivalScenario::SetElementData(l, 100);
            const std::pair<int32_t, int32_t> membership[] = {{100, 1}, {101, 1}, {102, 2}, {103, 0}, {104, 3}};
            for (auto [id, g] : membership) SurvivalScenario::SetElementGroup(l, id, g);
        };
    }
    std::map<int32_t, RecEle*> eles;
    std::map<int32_t, RecGroup*> groups;
    RecEle* duplicate = nullptr;
};

TEST_F(ElementManagerTest, InitShowsLockedElementsOnlyWhenTaggedAndInitialisesGroupsWithData) {
    Build();
    game->Enter();
    EXPECT_TRUE(eles[100]->IsInitialised());
    EXPECT_EQ(HomelandContext::MapData->Elements().At(100).Get(), eles[100]);  // the first of two ids holds
    EXPECT_FALSE(eles[101]->IsInitialised());
    EXPECT_EQ(eles[101]->shownLocked, 1);
    EXPECT_TRUE(eles[101]->GetGameObject()->ActiveSelf());
    // These three have neither data nor the tag, so they are hidden, and the locked display is not
    // even asked for.
    for (int32_t id : {102, 103, 104}) {
        EXPECT_FALSE(eles[id]->GetGameObject()->ActiveSelf()) << id;
        EXPECT_EQ(eles[id]->shownLocked, 0) << id;
    }
    EXPECT_TRUE(groups[1]->IsInitialised());
    // Group 2 does have an entity, but its only member, 102, has no data, and that keeps the group
    // uninitialised.
    EXPECT_FALSE(groups[2]->IsInitialised());
    game->Exit();
    EXPECT_EQ(eles[100]->releases, 1);
    EXPECT_EQ(HomelandContext::MapData->Elements().Count(), 0);
}

// A group's own set-up runs once, before it counts as initialised; its tear-down once, while it
// still does; a group never initialised tears nothing down.
TEST_F(ElementManagerTest, GroupHooksRunOncePerChangeOfState) {
    Build();
    game->Enter();
    RecGroup* live = groups[1];
    RecGroup* idle = groups[2];
    using Hooks = std::vector<std::pair<std::string, bool>>;
    EXPECT_EQ(live->hooks, (Hooks{{"init", false}}));
    // A second Init on a live group has to return without running the hook again, or its set-up
    // would be done twice.
    live->Init();
    EXPECT_EQ(live->hooks.size(), 1u);
    game->Exit();
    EXPECT_EQ(live->hooks, (Hooks{{"init", false}, {"release", true}}));
    EXPECT_FALSE(live->IsInitialised());
    // Neither call may add a hook: the first group was already released by Exit, and the second
    // was never initialised.
    live->Release();
    idle->Release();
    EXPECT_EQ(live->hooks.size(), 2u);
    EXPECT_TRUE(idle->hooks.empty());
}

// Each row goes through a whole cycle of building the land, entering, handling one answer and
// leaving, so no row sees what another one unlocked.
TEST_F(ElementManagerTest, UnlockAnswers) {
    struct Case {
        const char* name;
        std::vector<int32_t> withData;  // element data the answer brought
        std::vector<int32_t> unlocks;   // the answer's unlock list
        std::map<int32_t, int> fx;      // unlock effects by element
        std::map<int32_t, std::vector<std::vector<int32_t>>> buckets;  // by group
        std::vector<int32_t> initialised;  // elements newly initialised
        bool group2Initialised;
    };
    // In the last row the list is 102, 101, 100. Element 102 goes to group 2, while 101 and 100 go
    // to group 1 in the order listed, giving the buckets {101, 100} and {102}. Element 100 plays
    // its effect too, but it was initialised on entering, so only 101 and 102 count as new. In the
    // row before, 999 matches no entity and the second 101 is ignored, which leaves one effect and
    // one bucket.
    const Case cases[] = {
        {"empty unlock list", {}, {}, {}, {}, {}, false},
        {"already initialised element", {}, {100}, {{100, 1}}, {{1, {{100}}}}, {}, false},
        {"first unlock initialises its group", {102}, {102}, {{102, 1}}, {{2, {{102}}}}, {102}, true},
        {"group 0 and a group without entity", {103, 104}, {103, 104}, {{103, 1}, {104, 1}}, {}, {103, 104}, false},
        {"unknown and repeated ids", {101}, {999, 101, 101, 999}, {{101, 1}}, {{1, {{101}}}}, {101}, false},
        {"one bucket per group in first order", {101, 102}, {102, 101, 100}, {{100, 1}, {101, 1}, {102, 1}},
         {{1, {{101, 100}}}, {2, {{102}}}}, {101, 102}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        eles.clear();
        groups.clear();
        Build();
        game->Enter();
        ASSERT_TRUE(game->Live());
        // The data must arrive after Enter and before the answer. Had it been there on entering,
        // these elements would be initialised already and the answer would have nothing new to set
        // up.
        for (int32_t id : c.withData) SurvivalScenario::SetElementData(*HomelandContext::LandDetail, id);
        std::map<int32_t, int> initsBefore;
        // Taken after Enter, so that element 100's first set-up is not mistaken for the work of
        // the answer.
        for (auto& [id, e] : eles) initsBefore[id] = e->inits;
        // The list is static and outlives a row. Clearing it here leaves only the pops that this
        // answer causes.
        PopAnimation::played.clear();
        response::ElementOperateResp resp;
        resp.set_landid(7);
        resp.set_behavior(public_::ElementOperateUnlockTile);
        for (int32_t id : c.unlocks) resp.add_unlockelementlist()->set_id(id);
        game->HandleOperateResp(resp);

        std::map<int32_t, int> fx;
        std::vector<int32_t> initialised;
        for (auto& [id, e] : eles) {
            // Elements without an effect are left out, because the table lists only those that
            // have one and the two maps are compared whole.
            if (e->unlockFx) fx[id] = e->unlockFx;
            if (e->inits > initsBefore[id]) initialised.push_back(id);
        }
        EXPECT_EQ(fx, c.fx);
        EXPECT_EQ(initialised, c.initialised);
        // Rows that unlock id 100 must reach only the entity that holds the id, never the second
        // one carrying the same number.
        EXPECT_EQ(duplicate->unlockFx, 0);
        EXPECT_EQ(PopAnimation::played.size(), c.fx.size());
        std::map<int32_t, std::vector<std::vector<int32_t>>> buckets;
        for (auto& [g, group] : groups)
            if (!group->buckets.empty()) buckets[g] = group->buckets;
        EXPECT_EQ(buckets, c.buckets);
        EXPECT_EQ(groups[2]->IsInitialised(), c.group2Initialised);
        for (int32_t id : c.initialised) EXPECT_TRUE(eles[id]->GetGameObject()->ActiveSelf()) << id;
        game->Exit();
        // Exit has already released the entities. They are destroyed at once, and not at a later
        // frame, so the next row starts with new ones only.
        for (auto& [id, e] : eles) engine::DestroyImmediate(e->GetGameObject());
        for (auto& [g, group] : groups) engine::DestroyImmediate(group->GetGameObject());
        engine::DestroyImmediate(duplicate->GetGameObject());
    }
}

}  // namespace
