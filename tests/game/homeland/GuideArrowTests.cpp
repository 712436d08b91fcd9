// The guide arrow on the homeland: on the ground 3.6 units towards the target while the player is
// far, hovering and bobbing over it within the reach radius, hidden by HideArrow.
#include <gtest/gtest.h>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/homeland/RegisteredEntity.h"
#include "game/guide/GuideArrowManager.h"

namespace homeland_views_test {
namespace {

using engine::Vector3;

class Target : public RegisteredEntity {
public:
    int32_t id = 0;
    int32_t Id() const override { return id; }
};

class GuideArrowTest : public HomelandSceneTest {
protected:
    void SetUp() override {
        engine::Template::Register(GuideArrowManager::kArrowTemplate,
                                   [](engine::GameObject& root) { engine::GameObject::Create("Arrow", root.GetTransform()); });
        Enter();
        GuideArrowManager::Reset();
        MoveTo({0, 0, 0});
    }
    void TearDown() override { GuideArrowManager::Reset(); }
    Target* AddTarget(int32_t id, Vector3 at) {
        auto* go = engine::GameObject::Create("Target");
        go->GetTransform()->SetPosition(at);
        auto* t = go->AddComponent<Target>();
        t->id = id;
        t->Init();
        return t;
    }
    void MoveTo(Vector3 p) { player->GetTransform()->SetPosition(p); }
    GuideArrowManager* M() const { return GuideArrowManager::Instance(); }
    Vector3 ArrowAt() const { return M()->arrow->GetTransform()->Position(); }
    Vector3 ChildEuler() const { return M()->arrow->GetTransform()->GetChild(0)->LocalEulerAngles(); }
};

void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(GuideArrowTest, PointsFromThePlayerWhenFarAndHoversWithinTheRadius) {
    AddTarget(71, {10, 0, 0});
    GuideArrowManager::ShowArrow(71, 3, 4);
    Frames(1);
    ExpectNear(ArrowAt(), {3.6f, 0, 0});
    ExpectNear(ChildEuler(), {90, 180, 0});
    EXPECT_FALSE(M()->Hovering());

    MoveTo({7, 0, 0});  // 3 from the target: near
    Frames(1);
    EXPECT_TRUE(M()->Hovering());
    ExpectNear(ChildEuler(), {0, 180, 0});
    float top = 0, bottom = 100;
    for (int i = 0; i < 80; ++i) {
        Frames(1);
        EXPECT_NEAR(ArrowAt().x, 10, 1e-3f);
        top = std::max(top, ArrowAt().y);
        bottom = std::min(bottom, ArrowAt().y);
    }
    EXPECT_NEAR(bottom, 3, 0.02f);
    EXPECT_NEAR(top, 3.5f, 0.02f);

    // The same target keeps the bob, another restarts it.
    auto running = M()->bob;
    GuideArrowManager::ShowArrow(71, 3, 4);
    EXPECT_EQ(M()->bob, running);
    AddTarget(72, {10, 0, 1});
    GuideArrowManager::ShowArrow(72, 3, 4);
    EXPECT_FALSE(running->IsActive());
    Frames(1);
    EXPECT_TRUE(M()->Hovering());
    EXPECT_NEAR(ArrowAt().z, 1, 1e-3f);

    // Walking out points again and stops the bob.
    MoveTo({0, 0, 1});
    Frames(1);
    EXPECT_FALSE(M()->Hovering());
    ExpectNear(ArrowAt(), {3.6f, 0, 1});
    ExpectNear(ChildEuler(), {90, 180, 0});
}

TEST_F(GuideArrowTest, UnknownTargetsHideAndHeightsBringTheArrowCloser) {
    // An id no entity has: nothing to show yet.
    GuideArrowManager::ShowArrow(4242, 0, 4);
    ASSERT_NE(M(), nullptr);
    const Vector3 start = ArrowAt();
    Frames(2);
    ExpectNear(ArrowAt(), start);

    // A target above the player: the direction is three-dimensional.
    AddTarget(73, {3, 4, 0});
    GuideArrowManager::ShowArrow(73, 0, 1);
    Frames(1);
    ExpectNear(ArrowAt(), {3.6f * 0.6f, 0, 0});
    // The unknown id keeps the previous target.
    GuideArrowManager::ShowArrow(4242, 0, 1);
    Frames(1);
    ExpectNear(ArrowAt(), {3.6f * 0.6f, 0, 0});

    GuideArrowManager::HideArrow();
    EXPECT_FALSE(M()->arrow->ActiveSelf());
    MoveTo({0, 0, 2});
    M()->arrow->GetTransform()->SetPosition({1, 1, 1});
    Frames(2);
    ExpectNear(ArrowAt(), {1, 1, 1});  // hidden: the frame step does nothing
}

}  // namespace
}  // namespace homeland_views_test
