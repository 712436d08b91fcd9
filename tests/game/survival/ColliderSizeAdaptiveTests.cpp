// A decoration's colliders, marker and ground picture fitted to its footprint.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/ui/RectTransform.h"
#include "game/survival/ui/ColliderSizeAdaptive.h"

namespace {

// Each row gives a footprint and what Init must make of it. The body collider takes the size as it
// is, the trigger adds 2 to x and z and keeps y, and the marker gets 120 per unit of x and z, so
// {2, 1, 5} gives {4, 1, 7} and 240 by 600.
TEST(ColliderSizeAdaptive, FitsTheFootprint) {
    struct Case {
        engine::Vector3 size;
        engine::Vector3 trigger;
        engine::Vector2 marker;
        // Side of the square picture. The rows fit 84 times the shorter of x and z, counted as 3
        // at most: 2 gives 168, 1.5 gives 126, and both 3 and 4 give 252.
        float picture;
    };
    for (const Case& c : {Case{{2, 1, 5}, {4, 1, 7}, {240, 600}, 168},
                          Case{{4, 1, 6}, {6, 1, 8}, {480, 720}, 252},
                          Case{{1.5f, 1, 1.5f}, {3.5f, 1, 3.5f}, {180, 180}, 126},
                          Case{{5, 2, 3}, {7, 2, 5}, {600, 360}, 252}}) {
        // Tells the rows apart in a failure: 25, 46, 16.5 and 53.
        SCOPED_TRACE(c.size.x * 10 + c.size.z);
        auto* go = engine::GameObject::Create("Decoration");
        auto* fit = go->AddComponent<ColliderSizeAdaptive>();
        fit->col = engine::GameObject::Create("Body", go->GetTransform())->AddComponent<engine::BoxCollider>();
        fit->colChange = engine::GameObject::Create("Trigger", go->GetTransform())->AddComponent<engine::BoxCollider>();
        fit->InteractPoint = engine::GameObject::Create("Marker", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
        fit->decorationImage = engine::GameObject::Create("Ground", go->GetTransform())->AddComponent<engine::ui::RectTransform>();
        // Turned before Init, so the world rotation read below is tested under a parent that is
        // not at zero.
        go->GetTransform()->SetLocalEulerAngles({0, 45, 0});
        fit->Init(c.size, 0);
        EXPECT_EQ(fit->col->size, c.size);
        EXPECT_EQ(fit->colChange->size, c.trigger);
        EXPECT_FLOAT_EQ(fit->InteractPoint->sizeDelta.x, c.marker.x);
        EXPECT_FLOAT_EQ(fit->InteractPoint->sizeDelta.y, c.marker.y);
        EXPECT_FLOAT_EQ(fit->decorationImage->sizeDelta.x, c.picture);
        EXPECT_FLOAT_EQ(fit->decorationImage->sizeDelta.y, c.picture);
        const engine::Vector3 euler = fit->decorationImage->GetTransform()->Rotation().eulerAngles();
        EXPECT_NEAR(euler.x, 90.0f, 1e-3f);  // flat in the world, whatever the parent's turn
        engine::DestroyImmediate(go);
    }
}

}  // namespace
