// Casts, masks and box geometry of the gameplay physics toolbox over a small scene: a floor on
// layer 0, a crate on layer 8 above it and a trigger volume on layer 9 above the crate.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "game/kit/PhysicsQuery.h"
#include "game/homeland/TileGrid.h"

namespace {

using engine::Vector3;

// Checks the physics queries against a small stack of boxes whose faces lie on round numbers.
// SetUp builds the same scene for each test: a floor, a crate with a lid parented to it, and a
// trigger above them. The tests cast down or along a vector, filter by layer mask and compare the
// points with this tolerance. The mask test uses plain numbers and needs none of the boxes.
void ExpectNear(const Vector3& a, const Vector3& b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

class PhysicsToolboxTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // A box is centred on its position, so the floor's top is at y = 0. The crate spans 0 to
        // 2, the lid 2 to 2.5 and the trigger 3 to 5.
        floor = Box("Floor", {0, -0.5f, 0}, {20, 1, 20}, 0);
        crate = Box("Crate", {0, 1, 0}, {2, 2, 2}, 8);
        trigger = Box("Trigger", {0, 4, 0}, {2, 2, 2}, 9, true);
        child = Box("Lid", {0, 2.25f, 0}, {2, 0.5f, 2}, 8);
        // Parented after it is placed. Being a child, the lid shows whether a query that leaves
        // out the crate leaves out its children too.
        child->GetTransform()->SetParent(crate->GetTransform());
    }
    void TearDown() override { player.reset(); }
    engine::BoxCollider* Box(const char* name, Vector3 pos, Vector3 size, int layer, bool isTrigger = false) {
        auto* go = engine::GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(pos);
        auto* c = go->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = isTrigger;
        return c;
    }
    std::unique_ptr<engine::Player> player;
    engine::BoxCollider *floor = nullptr, *crate = nullptr, *trigger = nullptr, *child = nullptr;
};

TEST_F(PhysicsToolboxTest, CastsDown) {
    const int32_t crateMask = PhysicsQuery::MaskOfLayer(8);
    EXPECT_TRUE(PhysicsQuery::IsBlockedBelow(nullptr, {0, 10, 0}, 20, crateMask));
    EXPECT_FALSE(PhysicsQuery::IsBlockedBelow(crate->GetTransform(), {0, 10, 0}, 20, crateMask));  // itself and its lid
    // With the crate and its lid left out, the floor on layer 0 is what blocks.
    EXPECT_TRUE(PhysicsQuery::IsBlockedBelow(crate->GetTransform(), {0, 10, 0}, 20, PhysicsQuery::kAllLayers));
    // Nearest first, one entry for each collider: the lid and the crate both give 8, and the
    // repeat is kept.
    EXPECT_EQ(PhysicsQuery::LayersBelow({0, 10, 0}, 20), (std::vector<int32_t>{8, 8, 0}));  // the trigger is skipped

    Vector3 p;
    EXPECT_TRUE(PhysicsQuery::SnapToGround({5, 0.2f, 5}, PhysicsQuery::kAllLayers, p, 1));
    ExpectNear(p, {5, 0, 5});
    EXPECT_FALSE(PhysicsQuery::SnapToGround({5, 3, 5}, PhysicsQuery::kAllLayers, p, 1));
    // A miss writes zero into p; it does not keep the point found by the call before.
    ExpectNear(p, {0, 0, 0});

    // The first collider below decides, even with a mask layer further down.
    EXPECT_FALSE(PhysicsQuery::SnapToLayer({0, 3, 0}, PhysicsQuery::MaskOfLayer(0), p, true, 4));
    // The lid is the first solid collider below y = 3, so layer 8 matches where the floor's layer
    // did not.
    EXPECT_TRUE(PhysicsQuery::SnapToLayer({0, 3, 0}, crateMask, p, true, 4));
    EXPECT_TRUE(PhysicsQuery::SnapToLayer({0, 3, 0}, PhysicsQuery::MaskOfLayer(9), p, false, 4));  // triggers counted
}

TEST_F(PhysicsToolboxTest, CastsAlongAVector) {
    const int32_t floorMask = PhysicsQuery::MaskOfLayer(0);
    ExpectNear(PhysicsQuery::HitOrGroundPlane(floorMask, {5, 10, 5}, {0, -20, 0}), {5, 0, 5});
    // The floor ends at x = 10, so nothing is hit and the plane answers. Here only the direction
    // counts: a vector of length 1 still reaches the plane 10 below.
    ExpectNear(PhysicsQuery::HitOrGroundPlane(floorMask, {50, 10, 0}, {0, -1, 0}), {50, 0, 0});  // the plane y = 0
    ExpectNear(PhysicsQuery::HitOrGroundPlane(floorMask, {50, 10, 0}, {1, 0, 0}), {0, 0, 0});    // parallel
    ExpectNear(PhysicsQuery::HitOrGroundPlane(floorMask, {50, 10, 0}, {0, 1, 0}), {0, 0, 0});    // behind

    Vector3 p;
    EXPECT_FALSE(PhysicsQuery::TryHitAlong({5, 10, 5}, {0, -5, 0}, floorMask, p));  // too short
    // After a miss p holds the start point, not the vector's end at y = 5. The length matters in
    // this query: the floor is 10 below, so 5 misses and 11 hits.
    ExpectNear(p, {5, 10, 5});
    EXPECT_TRUE(PhysicsQuery::TryHitAlong({5, 10, 5}, {0, -11, 0}, floorMask, p));
    ExpectNear(p, {5, 0, 5});
}

TEST_F(PhysicsToolboxTest, Masks) {
    // Layer 31 is the sign bit, so the mask is a negative number; a test for "greater than zero"
    // would miss it. The shift is done unsigned and then converted.
    EXPECT_TRUE(PhysicsQuery::LayerInMask(31, static_cast<int32_t>(1u << 31)));
    EXPECT_FALSE(PhysicsQuery::LayerInMask(3, 0b10));
    // The layer wraps at 32: 33 becomes 1, whose bit is 0b10.
    EXPECT_EQ(PhysicsQuery::MaskOfLayer(33), 0b10);
    EXPECT_TRUE(PhysicsQuery::LayersOfMask(0).empty());
    // Layers are listed from the highest bit down.
    EXPECT_EQ(PhysicsQuery::LayersOfMask(static_cast<int32_t>(1u << 31 | 1u)), (std::vector<int32_t>{31, 0}));
    EXPECT_TRUE(PhysicsQuery::AnyLayerInMask({2, 5}, 0b100000));
    // No layers give false even when the mask has every bit set.
    EXPECT_FALSE(PhysicsQuery::AnyLayerInMask({}, -1));
    // A vector that points down is reversed as a whole, not just in y. With y = 0 it is left
    // alone.
    ExpectNear(PhysicsQuery::Upward({1, -2, 3}), {-1, 2, -3});
    ExpectNear(PhysicsQuery::Upward({1, 0, 3}), {1, 0, 3});
}

TEST_F(PhysicsToolboxTest, BoxGeometry) {
    ExpectNear(PhysicsQuery::BoxesCenter({}), {0, 0, 0});
    crate->GetTransform()->SetLocalScale({2, 1, 1});  // x from -2 to 2, the lid with it
    trigger->GetTransform()->SetPosition({6, 4, 0});  // x from 5 to 7
    // The middle of the bounds around both boxes, not the mean of their centres: x runs from -2 to
    // 7, giving 2.5, where the mean of 0 and 6 would be 3.
    ExpectNear(PhysicsQuery::BoxesCenter({crate, trigger}), {2.5f, 2.5f, 0});

    const auto c = PhysicsQuery::BoxCorners(*trigger);
    // Corners 0 to 3 go round the bottom face and 4 to 7 follow above them, so corner 6 lies over
    // corner 2.
    ExpectNear(c[0], {5, 3, -1});
    ExpectNear(c[2], {7, 3, 1});
    ExpectNear(c[3], {5, 3, 1});
    ExpectNear(c[6], {7, 5, 1});
    const auto u = PhysicsQuery::UnitCubeCorners({1, 1, 1});
    // The order differs from BoxCorners: here the bits of the index choose the sides, 1 for x, 2
    // for y and 4 for z, each half a unit from the centre.
    ExpectNear(u[1], {1.5f, 0.5f, 0.5f});
    ExpectNear(u[2], {0.5f, 1.5f, 0.5f});
    ExpectNear(u[4], {0.5f, 0.5f, 1.5f});
    EXPECT_EQ(TileGrid::TileSize, 6);
}

}  // namespace
