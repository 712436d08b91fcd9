// Reveal animations: staggered drops with their end pulses, a killed reveal restored, punched
// reveals of a list and of a container's children, reveals of nothing, card turns, pop-ins, and
// the reward flights of an element.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/Template.h"
#include "engine/render/EffectJournal.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/app/GameOptions.h"
#include "game/items/ItemAssets.h"
#include "game/survival/ui/ItemRevealAnim.h"
#include "game/app/ConfigTables.h"
#include "game/kit/Haptics.h"
#include "game/items/RewardAnimator.h"
#include "game/homeland/CropMovableAgent.h"
#include "model/Component.h"
#include "model/Resource.h"
#include "protocol/model/ItemKey.h"

namespace {

using Kind = engine::EffectJournal::Kind;

// Runs each test on a fresh manual clock that starts at 0, so a time returned by RunUntil can be
// compared directly with a schedule. The effect journal and the haptic pulses are global and are
// emptied first, or counts from an earlier test would add up.
class ItemRevealAnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::EffectJournal::Clear();
        Haptics::pulses.clear();
        GameOptions::Instance().vibrateOn = true;  // the pulses reach the device
    }
    void TearDown() override {
        GameOptions::Instance().vibrateOn = false;
        player_.reset();
    }
    // Runs until `done` holds (or `limit` seconds); the game time it first held, or -1.
    template <class F>
    float RunUntil(F done, float limit) {
        // The condition is tested before each tick, so something already true returns without
        // moving the clock. The result is absolute game time: a test that has run for a while must
        // subtract its own start.
        for (float t = 0; t < limit; t += kDt) {
            if (done()) return static_cast<float>(engine::Time::GameTime());
            player_->Tick(kDt);
        }
        return done() ? static_cast<float>(engine::Time::GameTime()) : -1.0f;
    }
    // The condition never holds, so the whole limit is run.
    void Run(float seconds) { RunUntil([] { return false; }, seconds); }
    static size_t Sounds(const std::string& name) {
        size_t n = 0;
        // Adds 1 for each name that begins with the given text, so a numbered family of sounds can
        // be counted by its common prefix.
        for (const auto& s : engine::EffectJournal::Names(Kind::Sound)) n += s.rfind(name, 0) == 0;
        return n;
    }
    // The time tolerances of 0.02 and 0.03 in the tests are two or three of these steps.
    static constexpr float kDt = 0.01f;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(ItemRevealAnimTest, ObjectsAppearOneAfterAnotherAndTheLastEndsTheReveal) {
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 3; ++i) objects.push_back(engine::GameObject::Create("item" + std::to_string(i)));
    TweenGroup group;
    int shown = 0;
    ItemRevealAnim::RevealAll(objects, group, [&] { ++shown; });
    // One entry per object, all added up front; the later objects are waiting, not missing.
    EXPECT_EQ(group.Count(), 3u);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = objects[static_cast<size_t>(i)];
        const float at = RunUntil([go] { return go->ActiveSelf(); }, 1.0f);
        // The first object is active before any tick, the second appears at 0.2 s and the third at
        // 0.4 s.
        EXPECT_NEAR(at, 0.2f * static_cast<float>(i), 0.02f) << i;
    }
    EXPECT_EQ(shown, 0);
    const float end = RunUntil([&] { return shown > 0; }, 2.0f);
    // The last object starts at 0.4 s and then runs its own stages. Their shares add up to 1/3 +
    // 0.2667 + 0.15 + 0.15 = 0.9 of the base duration.
    EXPECT_NEAR(end, 0.4f + ItemRevealAnim::baseDuration * (1.0f / 3 + 0.26666668f + 0.15f + 0.15f), 0.03f);
    EXPECT_EQ(shown, 1);
    // Each object brings one sound and one pulse. The single callback belongs to the group, not to
    // the objects.
    EXPECT_EQ(Sounds("item_show_"), 3u);
    EXPECT_EQ(Haptics::pulses.size(), 3u);
    for (auto* go : objects) EXPECT_NEAR(go->GetTransform()->LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(ItemRevealAnimTest, AKilledRevealPutsTheObjectBack) {
    auto* go = engine::GameObject::Create("card");
    // Away from the origin, so that putting the object back can be told from merely zeroing its
    // position.
    go->GetTransform()->SetLocalPosition({1, 2, 3});
    TweenGroup group;
    bool done = false;
    ItemRevealAnim::RevealAll({go}, group, [&] { done = true; });
    Run(0.2f);
    // Killed in the middle of the drop, where position, scale and rotation may all be off. The
    // kill must restore them itself, as no later tick will.
    group.KillAll();
    EXPECT_EQ(group.Count(), 0u);
    const auto* t = go->GetTransform();
    EXPECT_NEAR((t->LocalPosition() - engine::Vector3{1, 2, 3}).magnitude(), 0, 1e-5f);
    EXPECT_NEAR(t->LocalScale().y, 1.0f, 1e-5f);
    EXPECT_NEAR(t->LocalEulerAngles().magnitude(), 0, 1e-3f);
    Run(1.0f);
    // A killed reveal never reports completion, even after the time it would have needed.
    EXPECT_FALSE(done);
}

TEST_F(ItemRevealAnimTest, ARevealOfNothingCompletesAtOnce) {
    auto* root = engine::GameObject::Create("root");
    auto* empty = engine::GameObject::Create("empty");
    struct Case {
        const char* name;
        // Each case takes the callback and starts its own reveal, so three different calls can
        // share one check.
        std::function<void(std::function<void()>)> run;
    } cases[] = {
        {"no objects", [](auto done) {
             TweenGroup group;
             ItemRevealAnim::RevealAll({}, group, done);
         }},
        {"only missing objects", [](auto done) {
             TweenGroup group;
             ItemRevealAnim::RevealAll({nullptr, nullptr}, group, done);
         }},
        {"an empty container", [&](auto done) { ItemRevealAnim::UnlockChildren(root, empty->GetTransform(), 0.2f, 0.1f, done); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        int calls = 0;
        c.run([&] { ++calls; });
        // Counted without a tick: the callback has to come from inside the call, and just once. A
        // caller waiting for it would otherwise hang on an empty list.
        EXPECT_EQ(calls, 1);
    }
}

TEST_F(ItemRevealAnimTest, AContainersChildrenArePunchedInStepsWithTheUnlockSound) {
    auto* root = engine::GameObject::Create("root");
    root->SetActive(false);
    auto* box = engine::GameObject::Create("box");
    for (int i = 0; i < 3; ++i) engine::GameObject::Create("c" + std::to_string(i), box->GetTransform());
    bool done = false;
    ItemRevealAnim::UnlockChildren(root, box->GetTransform(), 0.2f, 0.1f, [&] { done = true; });
    // The root is activated at once, but the children stay hidden until their turn.
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_FALSE(box->GetTransform()->GetChild(2)->GetGameObject()->ActiveSelf());
    const float end = RunUntil([&] { return done; }, 2.0f);
    // The third child starts after two steps of 0.1 s and its punch lasts 0.2 s, which gives 0.4
    // s.
    EXPECT_NEAR(end, 0.2f + 0.2f, 0.03f);
    EXPECT_EQ(Sounds(ItemRevealAnim::kUnlockSound), 3u);
    EXPECT_TRUE(box->GetTransform()->GetChild(2)->GetGameObject()->ActiveSelf());
}

TEST_F(ItemRevealAnimTest, APunchedListDividesItsTimeByItsFullLength) {
    auto* a = engine::GameObject::Create("a");
    auto* b = engine::GameObject::Create("b");
    bool done = false;
    // The missing entry counts for the division but takes no turn: each punch gets 0.9 / 3 = 0.3
    // s, and two of them end at 0.6 s.
    ItemRevealAnim::PunchRevealAll({a->GetTransform(), nullptr, b->GetTransform()}, 0.9f, [&] { done = true; });
    EXPECT_FALSE(b->ActiveSelf());
    const float end = RunUntil([&] { return done; }, 2.0f);
    EXPECT_NEAR(end, 0.6f, 0.03f);  // two punches of 0.9 / 3
    // Unlike RevealAll, an empty list here never calls back, so a caller must not wait for it.
    ItemRevealAnim::PunchRevealAll({}, 1.0f, [&] { FAIL() << "an empty list calls nothing"; });
}

TEST_F(ItemRevealAnimTest, ACardTurnsTheShortWayAndACollapsedCardLosesItsWidth) {
    auto* card = engine::GameObject::Create("card")->AddComponent<engine::ui::RectTransform>();
    card->sizeDelta = {100, 50};
    int turned = 0, done = 0;
    // The first callback comes when the card is edge on, the moment to swap its face; the second
    // comes when it is flat again.
    ItemRevealAnim::FlipCard(card, [&] { ++turned; }, [&] { ++done; });
    Run(0.3f);  // grown, on its way to -90
    const float y = card->GetTransform()->LocalEulerAngles().y;
    // Angles read as 0 to 360, so a card turning from 0 towards -90 shows values falling from 360
    // to 270.
    EXPECT_GT(y, 270.0f);
    EXPECT_LT(y, 355.0f);
    EXPECT_EQ(turned, 0);
    const float at = RunUntil([&] { return turned > 0; }, 1.0f);
    // The swap comes halfway, at 0.4 s of the 0.8 s turn.
    EXPECT_NEAR(at, 0.4f, 0.03f);
    Run(0.1f);  // on its way back the short way, not through 180
    const float back = card->GetTransform()->LocalEulerAngles().y;
    // Going back through 180 would give a value below 270 here.
    EXPECT_GT(back, 270.0f);
    EXPECT_LT(back, 359.0f);
    EXPECT_NEAR(RunUntil([&] { return done > 0; }, 1.0f), 0.8f, 0.03f);
    EXPECT_NEAR(card->GetTransform()->LocalScale().x, 1.0f, 1e-4f);

    int collapsed = 0;
    ItemRevealAnim::CollapseCard(card, [&] { ++collapsed; });
    Run(0.5f);
    EXPECT_EQ(collapsed, 1);
    EXPECT_NEAR(card->sizeDelta.x, 0.0f, 1e-4f);
    // Only the width is tweened; the height stays as it was.
    EXPECT_NEAR(card->sizeDelta.y, 50.0f, 1e-4f);
}

TEST_F(ItemRevealAnimTest, APanelPopsInAndACropPopsThenWanders) {
    auto* panel = engine::GameObject::Create("panel")->AddComponent<engine::ui::CanvasGroup>();
    panel->GetGameObject()->SetActive(false);
    ItemRevealAnim::PopIn(panel, 0.5f);
    EXPECT_TRUE(panel->GetGameObject()->ActiveSelf());
    Run(0.25f);
    // Halfway in, the alpha only has to be somewhere between its ends, so the test doesn't depend
    // on the easing.
    EXPECT_GT(panel->alpha, 0.2f);
    EXPECT_LT(panel->alpha, 0.95f);
    Run(0.26f);
    // The scale overshoots to 1.1 when the 0.5 s are over and then settles back to 1, which the
    // next run covers.
    EXPECT_NEAR(panel->GetTransform()->LocalScale().x, 1.1f, 0.02f);
    Run(0.2f);
    EXPECT_NEAR(panel->alpha, 1.0f, 1e-4f);
    EXPECT_NEAR(panel->GetTransform()->LocalScale().x, 1.0f, 1e-4f);

    auto* crop = engine::GameObject::Create("crop");
    auto* agent = crop->AddComponent<CropMovableAgent>();
    // Starts at 0, so that the later change to the wander speed can be seen.
    agent->speed = 0;
    ItemRevealAnim::DelayedCropPop(crop->GetTransform(), agent);
    EXPECT_FALSE(crop->ActiveSelf());
    const auto start = static_cast<float>(engine::Time::GameTime());
    // The clock already stands at about 0.7 s from the panel, so the start is subtracted.
    EXPECT_NEAR(RunUntil([&] { return crop->ActiveSelf(); }, 1.0f) - start, 0.35f, 0.03f);
    Run(0.5f);
    // Fully popped but still standing: the crop may not walk until about 1 s after the call, so it
    // never wanders while its scale is changing.
    EXPECT_EQ(agent->speed, 0);
    EXPECT_NEAR(crop->GetTransform()->LocalScale().y, 1.0f, 1e-4f);
    Run(0.15f);
    EXPECT_EQ(agent->speed, agent->wanderSpeed);
}

// An element's rewards: experience takes the experience flight, an item with a known model drops
// one model per unit, the rest are left out.
TEST_F(ItemRevealAnimTest, RewardsFlyOnlyForItemsTheyCanShow) {
    using namespace Core::Model::WorldV2::Resource;
    auto* animator = engine::GameObject::Create("RewardAnimator")->AddComponent<RewardAnimator>();
    // A new, empty bundle, so the rows below are the only ones the rewards can find.
    ConfigTables::Res = std::make_shared<ResCfgBundle>();
    auto model = [](int32_t key, const char* prefab) {
        auto m = std::make_shared<AssetsModel>();
        m->id = key;
        m->modelPrefab = prefab;
        ConfigTables::Res->assetsModel.Set(key, m);
    };
    // Each key fails for a reason of its own: no prefab name, a prefab that AssetExists denies, or
    // a display condition. The hidden one has a good prefab, so only its condition can keep it
    // out.
    const int32_t shown = 9'000'101, noPrefab = 9'000'201, unknownPrefab = 9'000'301, hidden = 9'000'401;
    model(ItemRevealAnim::kExperienceKey, "");
    model(shown, "model_wood");
    model(noPrefab, "");
    model(unknownPrefab, "model_missing");
    model(hidden, "model_wood");
    auto never = std::make_shared<Core::Model::Component::Condition::ConditionCfg>();
    // No condition is known under this key, and it counts as not met.
    never->Key = "no_such_condition";
    auto cnd = std::make_shared<ResUiCndCfg>();
    cnd->displayCondition = {never};
    ConfigTables::Res->resUiCondCfg.Set(hidden, cnd);
    // AssetExists is a global hook; it is kept here and put back at the end so that other tests
    // see the original.
    const auto savedExists = ElementDisplayKeys::AssetExists;
    ElementDisplayKeys::AssetExists = [](std::string_view name) { return name == "model_wood"; };
    static std::map<int32_t, int> drops;  // the templates outlive the test
    drops.clear();
    // Templates are registered for the unwanted keys too, so that a wrong drop would show up as a
    // count.
    for (int32_t key : {shown, noPrefab, unknownPrefab, hidden})
        engine::Template::Register(RewardAnimator::kModelTemplatePrefix + std::to_string(key),
                                   [key](engine::GameObject&) { ++drops[key]; });

    EXPECT_TRUE(ItemRevealAnim::ShouldShowReward(shown));
    EXPECT_FALSE(ItemRevealAnim::ShouldShowReward(hidden));
    auto* source = engine::GameObject::Create("tile")->GetTransform();
    std::vector<public_::Item> items;
    // Three units of each. 555 has no model row at all.
    for (int32_t key : {ItemRevealAnim::kExperienceKey, shown, noPrefab, unknownPrefab, hidden, 555})
        items.push_back(protocol::ItemFromKey(key, 3));
    ItemRevealAnim::FlyRewards(source, items);
    Run(0.2f);
    // Three units of experience still make a single flight, whereas the wood drops one model per
    // unit.
    EXPECT_EQ(animator->FlyingIcons(), 1);  // the experience
    // Comparing the whole map also proves that none of the other keys dropped anything.
    EXPECT_EQ(drops, (std::map<int32_t, int>{{shown, 3}}));
    ItemRevealAnim::FlyRewards(nullptr, items);
    EXPECT_EQ(drops[shown], 3);

    ElementDisplayKeys::AssetExists = savedExists;
    ConfigTables::Reset();
}

}  // namespace
