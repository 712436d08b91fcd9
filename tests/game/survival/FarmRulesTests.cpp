// The sandbox's crop-update checks, the drop look, workers and the character actions' edge cases.
#include <gtest/gtest.h>

#include <cmath>

#include "tests/game/survival/SurvivalTestSupport.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenShapes.h"
#include "game/homeland/BackItemManager.h"
#include "game/phone/EnvInteraction.h"
#include "game/survival/ActionBasic.h"
#include "game/survival/ui/CharacterActions.h"
#include "game/survival/CharacterNPC.h"
#include "game/survival/Interactable.h"
#include "game/survival/ui/BuildingStorage.h"
#include "game/storage/ui/WareHouseTopInfo.h"
#include "game/survival/CropResProgressEntity.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/SurvivalScenario.h"

using namespace survivaltest;
using sandbox::SurvivalScenario;

namespace {

// Packs the requests in their given order into one batch message and returns its serialized bytes,
// the form AnswerBatch takes and parses itself.
std::string Batch(std::vector<request::ElementOperateReq> reqs) {
    request::ElementOperateBatchReq b;
    for (auto& r : reqs) *b.add_batchlist() = r;
    return b.SerializeAsString();
}

// Builds an update for a single element: the id serves both as the map key and inside the entry,
// and influence maps a product slot to the units claimed from it. Another land's id can be passed
// to get a request the scenario skips.
request::ElementOperateReq Crop(int32_t id, int32_t state, std::map<int32_t, int32_t> influence, int32_t land = SurvivalScenario::kLandId) {
    request::ElementOperateReq r;
    r.set_behavior(public_::ElementOperateCropUpdate);
    r.set_landid(land);
    r.set_operatefromid(106);
    auto& info = (*r.mutable_operatemap())[id];
    info.set_eleid(id);
    info.set_state(state);
    for (auto [k, n] : influence) (*info.mutable_influencemap())[k] = n;
    return r;
}

// Element 400 starts at stage 1 with five units in slot 0. The refused cases must leave all five,
// since the later steps count on them: 2 are granted, then the remaining 3.
TEST(SurvivalCropChecks, MalformedUpdatesAreRefusedAndApplyNothing) {
    engine::Log::SetConsole(false);
    SurvivalScenario s;
    const struct {
        const char* what;
        request::ElementOperateReq req;
        const char* says;
    } bad[] = {
        {"negative", Crop(400, 1, {{0, -1}}), "malformed influence"},
        {"huge", Crop(400, 1, {{0, 2'000'000'000}}), "malformed influence"},
        {"unknown product", Crop(400, 1, {{7, 1}}), "malformed influence"},
        {"wrong stage", Crop(400, 2, {{0, 1}}), "stage 2 is not 1"},
    };
    // One scenario serves all the cases, so a refused update that still took units would show up
    // in the taken count here and in the cases after it.
    for (const auto& c : bad) {
        const auto a = s.AnswerBatch(Batch({c.req}));
        EXPECT_EQ(a.errCode, SurvivalScenario::kErrRefused) << c.what;
        EXPECT_NE(a.errMsg.find(c.says), std::string::npos) << c.what << ": " << a.errMsg;
        EXPECT_TRUE(a.granted.empty()) << c.what;
        EXPECT_EQ(s.StageOf(400).products.at(0).taken, 0) << c.what;
    }
    // A valid one next to an unknown element: the valid one is applied, the unknown refused.
    auto both = Crop(400, 1, {{0, 2}});
    // The second element goes into the same request as the valid one, so the refusal has to work
    // per element. Its claimed state 9 does not match stage 1, at which the scenario holds 300.
    auto& unknown = (*both.mutable_operatemap())[300];
    unknown.set_eleid(300);
    unknown.set_state(9);
    // The request for land 8 also asks for a unit of 400. Had it been applied, the taken count
    // below would be 3 instead of 2.
    const auto a = s.AnswerBatch(Batch({both, Crop(400, 1, {{0, 1}}, 8)}));
    response::ElementOperateBatchResp resp;
    ASSERT_TRUE(resp.ParseFromString(a.data));
    ASSERT_EQ(resp.resplist_size(), 1);  // the other land's entry is skipped
    ASSERT_EQ(resp.resplist(0).resplist_size(), 1);
    EXPECT_EQ(resp.resplist(0).resplist(0).id(), 400);
    EXPECT_EQ(resp.resplist(0).resplist(0).products(0).count(), 2);
    EXPECT_EQ(a.granted.at(2101), 2);
    EXPECT_EQ(s.StageOf(400).products.at(0).taken, 2);
    EXPECT_EQ(s.StageOf(300).stage, 1);
    // The last three are clamped to what is left; the node moves to its empty stage.
    const auto rest = s.AnswerBatch(Batch({Crop(400, 1, {{0, 9}})}));
    // An excess claim is cut down, unlike the two billion above, which is refused outright: with 2
    // of 5 units gone, asking for 9 grants 3.
    EXPECT_EQ(rest.granted.at(2101), 3);
    EXPECT_NE(rest.errMsg.find("9 clamped to 3"), std::string::npos);
    EXPECT_EQ(s.StageOf(400).stage, 2);
    engine::Log::SetConsole(true);
}

// Fixture for tests that drive workers and targets directly in a scene, without a server. The
// helpers return raw pointers to components that belong to their game objects, so the tests do not
// delete them.
class FarmActorTest : public SceneTest {
protected:
    // The object is inactive while it is placed and given its component, so it becomes active
    // already in position; Init comes after activation. Storage is 10.9 so that truncation (10)
    // can be told from rounding (11).
    CharacterNPC* MakeWorker(engine::Vector3 at, bool backItems) {
        auto* go = engine::GameObject::Create("Worker");
        go->SetActive(false);
        go->GetTransform()->SetPosition(at);
        auto* w = go->AddComponent<CharacterNPC>();
        go->SetActive(true);
        NpcSpawnArgs args;
        args.Id = 900;
        args.HasBackItems = backItems;
        w->Init(args, {{static_cast<int32_t>(BasicAttr::Storage), 10.9f}});
        return w;
    }
    Interactable* Target(engine::Vector3 at, int32_t useMax = 8) {
        auto* go = engine::GameObject::Create("Target");
        go->GetTransform()->SetPosition(at);
        auto* i = go->AddComponent<Interactable>();
        i->use_max = useMax;
        return i;
    }
};

TEST_F(FarmActorTest, WorkerPausesResumesAndCarriesByStorage) {
    CharacterNPC* w = MakeWorker({0, 0, 0}, true);
    ASSERT_NE(w->BackItems(), nullptr);
    EXPECT_EQ(w->BackItems()->Capacity(), 10);  // Storage truncated
    int called = 0;
    // The two callbacks add different amounts, 1 and 100, so the final count tells which of them
    // ran.
    w->PauseFor(1, [&] { ++called; });
    w->PauseFor(5, [&] { called += 100; });  // ignored while paused
    EXPECT_TRUE(w->Paused());
    EXPECT_FALSE(w->IsNavigating());
    // At 60 frames a second this is 1.1 s, just past the one-second pause.
    Frames(66);
    EXPECT_EQ(called, 1);
    w->PauseFor(1, [&] { ++called; });
    w->Resume();  // ends the pause without its callback
    // 1.5 s is well past the resumed pause's end, so a callback that had survived Resume would
    // have raised the count to 2.
    Frames(90);
    EXPECT_EQ(called, 1);
    EXPECT_FALSE(w->Paused());
}

// Each row pairs an optional action with an optional target and says whether the worker accepts
// it. The worker keeps a pointer to the accepted action, so the actions are locals that outlive
// the loop.
TEST_F(FarmActorTest, TryStartRequestTable) {
    CharacterNPC* w = MakeWorker({0, 0, 0}, false);
    ActionResting resting;
    ActionMove move;
    Interactable* full = Target({3, 0, 0}, 0);  // use_max 0: full at once
    Interactable* open = Target({3, 0, 3});
    const struct {
        const char* what;
        InteractionTask req;
        bool started;
    } cases[] = {
        {"no target, an action", {&move, nullptr, {}, false}, false},  // move needs a target
        {"not approachable (full)", {&resting, full, {}, false}, false},
        {"move-only to an open target", {nullptr, open, {}, false}, true},
        {"an action on an open target", {&resting, open, {}, false}, true},
    };
    for (const auto& c : cases) {
        // Drops the actions of the previous row, so that each request is judged without them.
        w->ClearActions();
        EXPECT_EQ(w->TryStartRequest(c.req), c.started) << c.what;
    }
    // Nothing is cleared after the loop, so both checks see the state after the last row: the
    // move-only request is reported even though that row carried an action, and that action is the
    // pending one.
    EXPECT_TRUE(w->HasMoveOnlyRequest());
    EXPECT_EQ(w->PendingAction(), &resting);
}

TEST_F(FarmActorTest, StoringWithAnEmptyBackOnlyRefreshesAndRestingOnAFullTarget) {
    CharacterNPC* w = MakeWorker({0, 0, 0}, true);
    Interactable* house = Target({2, 0, 0});
    auto* storage = house->GetGameObject()->AddComponent<BuildingStorage>();
    auto* top = house->GetGameObject()->AddComponent<WareHouseTopInfo>();
    ActionStore store;
    // An empty back does not forbid storing: the action may start, and then it refreshes the
    // storage without asking for an icon.
    ASSERT_TRUE(store.CanPerform(w, house));
    store.Start(w, house);
    EXPECT_EQ(storage->refreshes, 1);
    EXPECT_TRUE(top->iconsAsked.empty());
    w->BackItems()->AddItem(2101);
    w->BackItems()->AddItem(2101);
    store.Start(w, house);
    // Two units of the same resource ask for one icon, so icons go by kind and not by unit.
    // Storing also leaves the back empty.
    EXPECT_EQ(top->iconsAsked, std::vector<int32_t>{2101});
    EXPECT_EQ(w->BackItems()->Carried(), 0);

    ActionResting resting;
    Interactable* bench = Target({3, 0, 0}, 0);
    EXPECT_FALSE(resting.CanPerform(w, bench));
    // Fishing on a target without a pond does nothing and is refused.
    ActionFishing fishing;
    EXPECT_FALSE(fishing.CanPerform(w, bench));
    // Start is called in spite of the refusal above. No check follows, because the call simply has
    // to return without a pond to work on.
    fishing.Start(w, bench);
}

TEST_F(FarmActorTest, ABumpWhileFlyingIsRefused) {
    CharacterNPC* w = MakeWorker({0, 0, 0}, false);
    EXPECT_TRUE(w->OnVehicleBump({-1, 0, 0}));
    EXPECT_EQ(w->MotionMode(), NpcMotionMode::Fly);
    EXPECT_FALSE(w->OnVehicleBump({-1, 0, 0}));
    Frames(40);  // 0.67 s: landed, stunned
    EXPECT_EQ(w->MotionMode(), NpcMotionMode::Wait);
    // 120 frames, or 2 s, after the bump the stun is over as well and the worker is back to
    // normal.
    Frames(80);
    EXPECT_EQ(w->MotionMode(), NpcMotionMode::Normal);
    // The worker is in Normal mode again, so this flag alone is what makes the next bump fail.
    w->insideEnvInteraction = true;
    EXPECT_FALSE(w->OnVehicleBump({-1, 0, 0}));
}

TEST_F(FarmActorTest, TheDropLookDropsOneFruitPerUnitAndNothingPastItsSlots) {
    auto* go = engine::GameObject::Create("Bush");
    auto* look = go->AddComponent<CropResProgressAnimDrop>();
    look->fruitsRoot = engine::GameObject::Create("Fruits", go->GetTransform())->GetTransform();
    for (int i = 0; i < 5; ++i) engine::GameObject::Create("Slot", look->fruitsRoot)->GetTransform()->SetLocalPosition({0, 1.5f, 0.5f});
    look->fruitDropRoot = engine::GameObject::Create("Drop", go->GetTransform())->GetTransform();
    look->fruitDropRoot->SetLocalPosition({0, 1, 0});
    // The slots and both roots are in place before Init; afterwards the look holds one fruit per
    // slot.
    look->Init(static_cast<ResourceKind>(2101));
    ASSERT_EQ(look->fruits.size(), 5u);
    look->ShowState(5, 5);
    // Going from 5 units to 3 drops two, taken from the front: fruits 0 and 1 are hidden and each
    // drop adds a clone, while fruit 2 stays.
    look->ChangeCount(3, nullptr);
    EXPECT_EQ(look->clones.size(), 2u);
    EXPECT_FALSE(look->fruits[0]->ActiveSelf());
    EXPECT_FALSE(look->fruits[1]->ActiveSelf());
    EXPECT_TRUE(look->fruits[2]->ActiveSelf());
    // Above the drop root a clone rises for 0.2 s, falls to 0.45 by 0.5 s, then jumps for 0.4 s
    // to its second target, two units out from the drop root, at 0.45.
    engine::Transform* clone = look->clones[0]->GetTransform();
    // 8 frames are 0.13 s, still within the 0.2 s rise, so the clone is above its slot's height of
    // 1.5.
    Frames(8);
    EXPECT_GT(clone->Position().y, 1.5f);
    Frames(22);  // 0.5 s: the fall ends as the jump begins
    EXPECT_NEAR(clone->Position().y, 0.45f, 0.1f);
    // 60 frames in all make 1.0 s, past the jump's end at 0.9 s, hence the much tighter tolerance.
    Frames(30);
    EXPECT_NEAR(clone->Position().y, 0.45f, 1e-4);
    const engine::Vector3 out = clone->Position() - look->fruitDropRoot->Position();
    // The slot lies (0, 0.5, 0.5) from the drop root, a length of 0.707. Two units further along
    // that line is 2.707, and its horizontal share is 0.5 / 0.707 = 0.707, which gives about
    // 1.914. Height is left out because the clone ends at 0.45 whatever the line's slope.
    EXPECT_NEAR(std::sqrt(out.x * out.x + out.z * out.z), (std::sqrt(0.25f + 0.25f) + 2) * std::sqrt(0.5f), 0.05f);
    // Eight units over five slots: the three without a fruit drop nothing.
    look->ShowState(8, 8);
    // The clones of the first drop may still be in the list, so the second drop is measured as a
    // difference.
    const size_t before = look->clones.size();
    look->ChangeCount(0, nullptr);
    EXPECT_EQ(look->clones.size(), before + 5);
}

}  // namespace

namespace {

// The three tweens run one after another on the same transform. Each wait outlasts its tween, so
// the next one starts from a settled pose: identity rotation for the shake, scale 1 for the punch.
TEST_F(FarmActorTest, ShapedTweensEndOnTheirValues) {
    auto* go = engine::GameObject::Create("Shaped");
    engine::Transform* t = go->GetTransform();
    // A 0.4 s jump of power 1: at its middle 1 unit above the line, at its end on the target.
    auto jump = engine::tween::DOJump(t, {2, 0, 0}, 1, 1, 0.4f);
    Frames(13);  // the first frame only starts it: 0.2 s in
    EXPECT_NEAR(t->Position().y, 1.0f, 0.05f);
    // 32 counted frames are 0.53 s, beyond the 0.4 s jump, so the position must match the target
    // almost exactly.
    Frames(20);
    EXPECT_NEAR(t->Position().x, 2.0f, 1e-5);
    EXPECT_NEAR(t->Position().y, 0.0f, 1e-5);
    // A shake moves the rotation and ends where it started; a punch ends at the start scale.
    auto shake = engine::tween::DOShakeRotation(t, 0.3f, 15, 50, 90, true);
    // About 0.07 s into the 0.3 s shake. The shake's direction is not checked, just that the
    // rotation has left identity by more than 0.1 degrees.
    Frames(5);
    EXPECT_GT(engine::Quaternion::Angle(t->LocalRotation(), engine::Quaternion::identity), 0.1f);
    Frames(30);
    EXPECT_NEAR(engine::Quaternion::Angle(t->LocalRotation(), engine::Quaternion::identity), 0.0f, 1e-3);
    auto punch = engine::tween::DOPunchScale(t, {0.2f, 0.2f, 0.2f}, 0.4f, 1, 1);
    // Halfway through the 0.4 s punch, where the scale must still be visibly above its start; the
    // 0.2 punch is not expected in full.
    Frames(13);
    EXPECT_GT(t->LocalScale().x, 1.05f);
    Frames(30);
    EXPECT_NEAR(t->LocalScale().x, 1.0f, 1e-5);
}

}  // namespace
