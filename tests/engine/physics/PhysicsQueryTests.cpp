/*
 * Overlap tests, sphere casts, closest points, layer exclusion and friction rules are checked
 * against shapes whose answers can be worked out by hand. Make places a collider, the test then
 * sets its size or other fields, and the queries are asked directly, mostly without a tick in
 * between, so they have to see the current fields and transforms. The trigger test is the one that
 * ticks the player, because pairs begin and end in the fixed step. Most tests run a table of cases
 * and print the case's values on failure.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsMaterial.h"

using namespace engine;

namespace {

// Supplies a fresh player for each test and resets it before console output returns. The manual
// clock keeps real time out of the results.
class PhysicsQueryTest : public ::testing::Test {
protected:
    PhysicsQueryTest() {
        Log::SetConsole(false);
        player = std::make_unique<Player>(std::make_shared<ManualClock>());
        Time::SetFixedDeltaTime(0.02f);
    }
    ~PhysicsQueryTest() override {
        player.reset();
        Log::SetConsole(true);
    }
    // Returns the collider rather than the object, so that a test can go on to set its size,
    // radius or vertices. Layer and position are set before the component is added; the shape
    // fields are filled in afterwards.
    template <class C = BoxCollider>
    C* Make(const std::string& name, Vector3 pos, int layer = 0, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(pos);
        auto* c = go->AddComponent<C>();
        c->isTrigger = trigger;
        return c;
    }
    std::unique_ptr<Player> player;
};

void ExpectNear(const Vector3& a, const Vector3& b, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, 1e-4f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-4f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-4f) << what;
}

TEST_F(PhysicsQueryTest, SphereOverlapsByDistanceMaskAndTriggerChoice) {
    // A unit box at the origin (layer 0), a trigger box at x 5 (layer 2), a sphere of radius 0.5 at z 5 (layer 3).
    Make("box", {0, 0, 0});
    Make("zone", {5, 0, 0}, 2, true);
    Make<SphereCollider>("ball", {0, 0, 5}, 3);
    struct Case {
        Vector3 center;
        float radius;
        int32_t mask;
        bool triggers;
        std::vector<std::string> found;
    } cases[] = {
        {{0, 1.4f, 0}, 0.5f, Physics::kAllLayers, true, {}},          // 0.9 above the box's top
        {{0, 0.9f, 0}, 0.5f, Physics::kAllLayers, true, {"box"}},     // reaches 0.1 into it
        {{0, 0, 0}, 0.1f, Physics::kAllLayers, true, {"box"}},        // wholly inside
        {{0, 0.9f, 0}, 0.5f, 1 << 2, true, {}},                       // masked out
        {{4.2f, 0, 0}, 0.5f, Physics::kAllLayers, true, {"zone"}},
        {{4.2f, 0, 0}, 0.5f, Physics::kAllLayers, false, {}},         // triggers left out
        {{0, 0, 3.95f}, 0.6f, Physics::kAllLayers, true, {"ball"}},   // 1.05 apart, radii 1.1
        {{0, 0, 3.85f}, 0.6f, Physics::kAllLayers, true, {}},         // 1.15 apart
        {{2.5f, 0, 2.5f}, 4.0f, Physics::kAllLayers, true, {"ball", "box", "zone"}},
        {{2.5f, 0, 2.5f}, 4.0f, ~(1 << 3), true, {"box", "zone"}},
    };
    // The wide sphere at (2.5, 0, 2.5) with radius 4 reaches all three shapes: the nearest points
    // of box and zone are about 2.83 away, and the ball's centre is 3.54 away against radii of 4.5
    // together.
    for (const auto& c : cases) {
        Collider* out[4] = {};
        const int n = Physics::OverlapSphereNonAlloc(c.center, c.radius, out, 4, c.mask, c.triggers);
        std::vector<std::string> names;
        for (int i = 0; i < n; ++i) names.push_back(out[i]->GetGameObject()->Name());
        // The names are sorted because the order in which overlaps are written is not part of what
        // is tested.
        std::sort(names.begin(), names.end());
        EXPECT_EQ(names, c.found) << c.center.x << "," << c.center.y << "," << c.center.z << " r " << c.radius;
        // Both queries must agree: CheckSphere is true exactly where the overlap list is expected
        // to hold something.
        EXPECT_EQ(Physics::CheckSphere(c.center, c.radius, c.mask, c.triggers), !c.found.empty());
    }
    Collider* one[1] = {};
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({2.5f, 0, 2.5f}, 4.0f, one, 1), 1);  // stops at the buffer's end
    // A null buffer yields 0 even though the capacity says 4, and a NaN radius touches nothing.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1, nullptr, 4), 0);
    EXPECT_FALSE(Physics::CheckSphere({0, 0, 0}, NAN));
}

TEST_F(PhysicsQueryTest, SphereCastsFindTheFirstSurfaceTheSphereMeets) {
    // A wall 1 thick at z 10 (front face z 9.5), a floor below y -1 (top face y -1).
    auto* wall = Make("wall", {0, 0, 10});
    wall->size = {10, 10, 1};
    auto* floor = Make("floor", {0, -1.5f, 0}, 4);
    // The floor reaches 20 out from the origin, so it also lies under the casts along z. The
    // sphere of radius 1 starting at y 0 just touches its top at y -1, and that graze must not
    // count: the wall is still the hit, at 8.5.
    floor->size = {40, 1, 40};
    struct Case {
        Vector3 origin, dir;
        float radius, maxDistance;
        int32_t mask;
        bool hit;
        float distance;
        const char* name;
    } cases[] = {
        {{0, 0, 0}, {0, 0, 1}, 0.5f, 100, Physics::kAllLayers, true, 9.0f, "wall"},
        {{0, 0, 0}, {0, 0, 1}, 1.0f, 100, Physics::kAllLayers, true, 8.5f, "wall"},
        {{0, 0, 0}, {0, 0, 1}, 0.5f, 8.9f, Physics::kAllLayers, false, 0, ""},  // stops short
        {{0, 0, 0}, {0, 0, -1}, 0.5f, 100, Physics::kAllLayers, false, 0, ""},
        {{0, 2, 0}, {0, -1, 0}, 0.5f, 100, Physics::kAllLayers, true, 2.5f, "floor"},
        {{0, 2, 0}, {0, -1, 0}, 0.5f, 100, ~(1 << 4), false, 0, ""},
        {{5.4f, 0, 0}, {0, 0, 1}, 0.5f, 100, Physics::kAllLayers, true, 9.2f, "wall"},  // meets its edge (x 5) off-centre
        {{5.6f, 0, 0}, {0, 0, 1}, 0.5f, 100, Physics::kAllLayers, false, 0, ""},
        {{0, 0, 0}, {0, 0, 0}, 0.5f, 100, Physics::kAllLayers, false, 0, ""},        // no direction
    };
    // The distance is how far the centre travels, not the gap between surfaces. Towards the wall
    // it is 9.5 - 0.5 = 9.0, and down to the floor 2 - (-1) - 0.5 = 2.5. At x 5.4 the centre
    // passes 0.4 beside the edge, so the sphere of radius 0.5 meets it 0.3 before the face, at
    // 9.2; at x 5.6 it is 0.6 off and misses.
    for (const auto& c : cases) {
        RaycastHit hit;
        const bool got = Physics::SphereCast(c.origin, c.radius, c.dir, &hit, c.maxDistance, c.mask);
        ASSERT_EQ(got, c.hit) << c.name << " r " << c.radius << " from " << c.origin.x << "," << c.origin.y;
        if (!got) continue;
        EXPECT_EQ(hit.collider->GetGameObject()->Name(), c.name);
        EXPECT_NEAR(hit.distance, c.distance, 0.02f) << c.name;
        // A face met head-on: its normal faces the sphere; the edge pushes back at a slant.
        const float facing = Vector3::Dot(hit.normal, c.dir.normalized());
        // For the edge hit the normal runs from the edge to the sphere's centre, 0.4 sideways and
        // 0.3 back over a length of 0.5, so its part along the cast is -0.3 / 0.5 = -0.6.
        if (c.origin.x < 5) EXPECT_NEAR(facing, -1.0f, 1e-3f) << c.name;
        else EXPECT_NEAR(facing, -0.6f, 0.01f) << c.name;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0, 0, 0}, 0.5f, {0, 0, 1}, &hit));
    EXPECT_NEAR(hit.point.z, 9.5f, 0.02f);  // where the sphere touches the wall
}

TEST_F(PhysicsQueryTest, ClosestPointOfEachShapeInItsPlacement) {
    auto* box = Make("box", {10, 0, 0});
    box->size = {2, 2, 2};
    // Half the diagonal of a 2 by 2 square is the root of 2, so after this turn a corner lies at x
    // = 10 + 1.414, which is further out than the face at 11 before it.
    box->GetTransform()->SetRotation(Quaternion::Euler(0, 45, 0));
    auto* ball = Make<SphereCollider>("ball", {0, 10, 0});
    ball->radius = 1;
    ball->GetTransform()->SetLocalScale({2, 2, 2});  // radius 2 in the world
    auto* cap = Make<CapsuleCollider>("cap", {0, 0, 10});
    cap->radius = 0.5f;
    // The height includes both caps: 3 / 2 - 0.5 leaves 1 of segment either way. With the centre
    // raised by 1, the segment runs from y 0 to 2 in the world and the caps end at -0.5 and 2.5.
    cap->height = 3;  // segment y in [-1, 1] around its centre
    cap->center = {0, 1, 0};
    auto* mesh = Make<MeshCollider>("mesh", {0, 0, -10});
    // The long edge runs from (2, 0, 0) to (0, 0, 2) in the mesh's own space. The last case's
    // point is (2, 1, 2) there and drops onto the edge's middle (1, 0, 1), which the object's
    // position turns into (1, 0, -9).
    mesh->vertices = {{0, 0, 0}, {2, 0, 0}, {0, 0, 2}};
    mesh->triangles = {0, 1, 2};
    const float r2 = std::sqrt(2.0f);
    struct Case {
        Collider* c;
        Vector3 point, closest;
    } cases[] = {
        {box, {20, 0, 0}, {10 + r2, 0, 0}},            // the corner of the turned box points along x
        {box, {10, 5, 0}, {10, 1, 0}},
        {box, {10.2f, 0.1f, 0}, {10.2f, 0.1f, 0}},     // inside: itself
        {ball, {0, 20, 0}, {0, 12, 0}},
        {ball, {0, 10, 1}, {0, 10, 1}},
        {cap, {3, 1, 10}, {0.5f, 1, 10}},              // beside the segment
        {cap, {0, 10, 10}, {0, 2.5f, 10}},             // above: the top cap
        {cap, {0, -10, 10}, {0, -0.5f, 10}},
        {mesh, {0.5f, 3, -9.5f}, {0.5f, 0, -9.5f}},    // over the triangle
        {mesh, {-1, 0, -11}, {0, 0, -10}},             // beyond a corner
        {mesh, {2, 1, -8}, {1, 0, -9}},                // beyond the long edge
    };
    for (const auto& c : cases)
        ExpectNear(c.c->ClosestPoint(c.point), c.closest, c.c->GetGameObject()->Name());
}

TEST_F(PhysicsQueryTest, ExcludedLayersMakeNoTriggerPairsEitherWay) {
    // Sits on the trigger's object and counts its events. Inside this test the name hides the
    // engine's own Log.
    struct Log : Behaviour, TriggerHandler {
        int enters = 0, exits = 0;
        void OnTriggerEnter(Collider*) override { ++enters; }
        void OnTriggerExit(Collider*) override { ++exits; }
    };
    struct Case {
        int32_t triggerExcludes, otherExcludes;
        bool pairs;
    } cases[] = {
        {0, 0, true},
        {1 << 5, 0, false},       // the trigger ignores the other's layer
        {0, 1 << 6, false},       // the other ignores the trigger's layer
        {1 << 7, 1 << 7, true},   // neither on an excluded layer
    };
    // The zone is on layer 6 and the other box on layer 5, so bit 5 matters in the zone's mask and
    // bit 6 in the other's. One side excluding is enough to prevent the pair. The two boxes stay
    // in the same place throughout, so a change in the events can come from the masks alone.
    for (const auto& c : cases) {
        auto* zone = Make("zone", {0, 0, 0}, 6, true);
        auto* log = zone->GetGameObject()->AddComponent<Log>();
        auto* other = Make("other", {0, 0, 0}, 5);
        zone->excludeLayers = c.triggerExcludes;
        other->excludeLayers = c.otherExcludes;
        player->Tick(0.02f);
        EXPECT_EQ(log->enters, c.pairs ? 1 : 0) << c.triggerExcludes << " " << c.otherExcludes;
        // The mask picks out the other box alone. Exclusion governs pairs, so this has to be true
        // in the cases without a pair as well.
        EXPECT_TRUE(Physics::CheckSphere({0, 0, 0}, 0.1f, 1 << 5));  // queries still see it
        // Excluding while inside ends the pair at the next step.
        other->excludeLayers = 1 << 6;
        player->Tick(0.02f);
        // An exit follows an enter and nothing else: where no pair was made, excluding the layer
        // again must not raise one.
        EXPECT_EQ(log->exits, c.pairs ? 1 : 0);
        // Both objects go before the next case, which puts its own pair at the same spot.
        DestroyImmediate(zone->GetGameObject());
        DestroyImmediate(other->GetGameObject());
    }
}

TEST_F(PhysicsQueryTest, CapsuleResizedAtRunTimeIsQueriedAtItsNewSize) {
    auto* cap = Make<CapsuleCollider>("cap", {0, 0, 0});
    cap->radius = 0.5f;
    cap->height = 2;
    cap->center = {0, 1, 0};
    const Ray down{{0, 5, 0}, {0, -1, 0}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, &hit));
    // The top is the centre plus half the height: 1 + 2 / 2 = 2. After the change it is 0.5 + 1 /
    // 2 = 1, and the second ray must see that without a tick.
    EXPECT_NEAR(hit.point.y, 2.0f, 1e-3f);
    cap->height = 1;  // crouched: half as tall, centred lower
    cap->center = {0, 0.5f, 0};
    ASSERT_TRUE(Physics::Raycast(down, &hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
    // The sphere's lowest point is 1.6 - 0.3 = 1.3, above the new top of 1 but inside the old
    // capsule, so a stale shape would be caught here.
    EXPECT_FALSE(Physics::CheckSphere({0, 1.6f, 0}, 0.3f));
}

// When the two rules differ, the higher-ranked one decides for both. The cases put Minimum above
// Average, and Multiply and Maximum above Minimum: 0.2 with Minimum against 0.6 with Multiply
// gives 0.2 x 0.6 = 0.12, not 0.2.
TEST(PhysicsMaterialTest, FrictionCombinesByTheHigherRule) {
    using R = PhysicsMaterialCombine;
    struct Case {
        float a;
        R ra;
        float b;
        R rb;
        float expected;
    } cases[] = {
        {0.2f, R::Average, 0.6f, R::Average, 0.4f},  {0.2f, R::Minimum, 0.6f, R::Average, 0.2f},
        {0.2f, R::Average, 0.6f, R::Minimum, 0.2f},  {0.2f, R::Minimum, 0.6f, R::Multiply, 0.12f},
        {0.2f, R::Maximum, 0.6f, R::Minimum, 0.6f},  {0.5f, R::Multiply, 0.4f, R::Multiply, 0.2f},
    };
    for (const auto& c : cases)
        EXPECT_FLOAT_EQ(PhysicsMaterial::Combine(c.a, c.ra, c.b, c.rb), c.expected)
            << static_cast<int>(c.ra) << " " << static_cast<int>(c.rb);
    PhysicsMaterial floor;
    floor.dynamicFriction = floor.staticFriction = 0.18f;
    floor.frictionCombine = R::Minimum;
    EXPECT_FLOAT_EQ(PhysicsMaterial::CombinedDynamicFriction(&floor, nullptr), 0.18f);  // against the default 0.6
    // A missing material stands for the default one, so two of them combine to the default
    // friction of 0.6.
    EXPECT_FLOAT_EQ(PhysicsMaterial::CombinedStaticFriction(nullptr, nullptr), 0.6f);
}

}  // namespace
