// Reveal animations: staggered drops with their end pulses, a killed reveal restored, punched
// reveals of a list and of a container's children, and reveals of nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/EffectJournal.h"
#include "game/classes2/world/ItemRevealAnim.h"
#include "game/features/effects/Haptics.h"

namespace {

using Kind = engine::EffectJournal::Kind;

class ItemRevealAnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::EffectJournal::Clear();
        Haptics::pulses.clear();
    }
    void TearDown() override { player_.reset(); }
    // Runs until `done` holds (or `limit` seconds); the game time it first held, or -1.
    template <class F>
    float RunUntil(F done, float limit) {
        for (float t = 0; t < limit; t += kDt) {
            if (done()) return static_cast<float>(engine::Time::GameTime());
            player_->Tick(kDt);
        }
        return done() ? static_cast<float>(engine::Time::GameTime()) : -1.0f;
    }
    void Run(float seconds) { RunUntil([] { return false; }, seconds); }
    static size_t Sounds(const std::string& name) {
        size_t n = 0;
        for (const auto& s : engine::EffectJournal::Names(Kind::Sound)) n += s.rfind(name, 0) == 0;
        return n;
    }
    static constexpr float kDt = 0.01f;
    std::unique_ptr<engine::Player> player_;
};

TEST_F(ItemRevealAnimTest, ObjectsAppearOneAfterAnotherAndTheLastEndsTheReveal) {
    std::vector<engine::GameObject*> objects;
    for (int i = 0; i < 3; ++i) objects.push_back(engine::GameObject::Create("item" + std::to_string(i)));
    TweenGroup group;
    int shown = 0;
    ItemRevealAnim::RevealAll(objects, group, [&] { ++shown; });
    EXPECT_EQ(group.Count(), 3u);
    for (int i = 0; i < 3; ++i) {
        engine::GameObject* go = objects[static_cast<size_t>(i)];
        const float at = RunUntil([go] { return go->ActiveSelf(); }, 1.0f);
        EXPECT_NEAR(at, 0.2f * static_cast<float>(i), 0.02f) << i;
    }
    EXPECT_EQ(shown, 0);
    const float end = RunUntil([&] { return shown > 0; }, 2.0f);
    EXPECT_NEAR(end, 0.4f + ItemRevealAnim::baseDuration * (1.0f / 3 + 0.26666668f + 0.15f + 0.15f), 0.03f);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(Sounds("item_show_"), 3u);
    EXPECT_EQ(Haptics::pulses.size(), 3u);
    for (auto* go : objects) EXPECT_NEAR(go->GetTransform()->LocalScale().x, 1.0f, 1e-4f);
}

TEST_F(ItemRevealAnimTest, AKilledRevealPutsTheObjectBack) {
    auto* go = engine::GameObject::Create("card");
    go->GetTransform()->SetLocalPosition({1, 2, 3});
    TweenGroup group;
    bool done = false;
    ItemRevealAnim::RevealAll({go}, group, [&] { done = true; });
    Run(0.2f);
    group.KillAll();
    EXPECT_EQ(group.Count(), 0u);
    const auto* t = go->GetTransform();
    EXPECT_NEAR((t->LocalPosition() - engine::Vector3{1, 2, 3}).magnitude(), 0, 1e-5f);
    EXPECT_NEAR(t->LocalScale().y, 1.0f, 1e-5f);
    EXPECT_NEAR(t->LocalEulerAngles().magnitude(), 0, 1e-3f);
    Run(1.0f);
    EXPECT_FALSE(done);
}

TEST_F(ItemRevealAnimTest, ARevealOfNothingCompletesAtOnce) {
    auto* root = engine::GameObject::Create("root");
    auto* empty = engine::GameObject::Create("empty");
    struct Case {
        const char* name;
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
    EXPECT_TRUE(root->ActiveSelf());
    EXPECT_FALSE(box->GetTransform()->GetChild(2)->GetGameObject()->ActiveSelf());
    const float end = RunUntil([&] { return done; }, 2.0f);
    EXPECT_NEAR(end, 0.2f + 0.2f, 0.03f);
    EXPECT_EQ(Sounds(ItemRevealAnim::kUnlockSound), 3u);
    EXPECT_TRUE(box->GetTransform()->GetChild(2)->GetGameObject()->ActiveSelf());
}

TEST_F(ItemRevealAnimTest, APunchedListDividesItsTimeByItsFullLength) {
    auto* a = engine::GameObject::Create("a");
    auto* b = engine::GameObject::Create("b");
    bool done = false;
    ItemRevealAnim::PunchRevealAll({a->GetTransform(), nullptr, b->GetTransform()}, 0.9f, [&] { done = true; });
    EXPECT_FALSE(b->ActiveSelf());
    const float end = RunUntil([&] { return done; }, 2.0f);
    EXPECT_NEAR(end, 0.6f, 0.03f);  // two punches of 0.9 / 3
    ItemRevealAnim::PunchRevealAll({}, 1.0f, [&] { FAIL() << "an empty list calls nothing"; });
}

}  // namespace
