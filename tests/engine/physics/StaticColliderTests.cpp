// Static colliders: placed when enabled, then left out of the per-query synchronisation.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

using namespace engine;

TEST(StaticColliderTest, PlacedWhenEnabledAndMovedOnlyByReEnabling) {
    Log::SetConsole(false);
    auto player = std::make_unique<Player>(std::make_shared<ManualClock>());
    auto* go = GameObject::Create("Wall");
    // Off while the static flag and position are set, because a static collider is placed at the
    // moment it is enabled.
    go->SetActive(false);
    auto* box = go->AddComponent<BoxCollider>();
    box->isStatic = true;
    go->GetTransform()->SetPosition({0, 0, 5});
    go->SetActive(true);
    RaycastHit hit;
    const Ray ahead{{0, 0, 0}, {0, 0, 1}};
    ASSERT_TRUE(Physics::Raycast(ahead, &hit, 20));
    // The box reaches half a unit towards the ray: 5 - 0.5 = 4.5.
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    go->GetTransform()->SetPosition({0, 0, 10});  // not followed while enabled
    ASSERT_TRUE(Physics::Raycast(ahead, &hit, 20));
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3);
    // Switching the collider off and on places it again at the transform's current position,
    // giving 10 - 0.5 = 9.5.
    box->SetEnabled(false);
    box->SetEnabled(true);
    ASSERT_TRUE(Physics::Raycast(ahead, &hit, 20));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
    // The player goes first, so anything logged during its shutdown stays off the console.
    player.reset();
    Log::SetConsole(true);
}
