/*
 * Ray queries, trigger events, the character motor, rigid bodies and the physics library's memory
 * are tested, mostly in worlds of a few boxes. Ray queries answer straight away from the current
 * transforms, while trigger enters and stays, motor movement and body velocity need fixed steps,
 * which Step supplies by ticking the player. Trigger handlers append lines to the fixture's shared
 * log, and tests compare the whole list, so the order of events matters as much as their number.
 * The mover tests build on the same fixture and can replace the player to start from an empty
 * world.
 */
#include <LinearMath/btAlignedAllocator.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Physics.h"

using namespace engine;

namespace {

// Holds the player, its clock and the event log that trigger handlers write into through a raw
// pointer.
class PhysicsTest : public ::testing::Test {
protected:
    PhysicsTest() {
        Log::SetConsole(false);
        clock = std::make_shared<ManualClock>();
        player = std::make_unique<Player>(clock);
        Time::SetFixedDeltaTime(0.02f);
    }
    ~PhysicsTest() override {
        // Resetting the player here means that exits raised while its objects go away still find
        // the log alive and the console quiet.
        player.reset();
        Log::SetConsole(true);
    }
    BoxCollider* Box(const std::string& name, Vector3 pos, Vector3 size, int layer = 0, bool trigger = false) {
        GameObject* go = GameObject::Create(name);
        go->SetLayer(layer);
        go->GetTransform()->SetPosition(pos);
        auto* b = go->AddComponent<BoxCollider>();
        b->size = size;
        b->isTrigger = trigger;
        return b;
    }
    // With the default dt a tick is as long as the fixed step, so the count of frames is also the
    // count of fixed steps.
    void Step(int frames, float dt = 0.02f) {
        for (int i = 0; i < frames; ++i) player->Tick(dt);
    }
    std::vector<std::string> log;  // trigger events; outlives the player
    std::shared_ptr<ManualClock> clock;
    std::unique_ptr<Player> player;
};

TEST_F(PhysicsTest, RaycastBuffersKeepTheNearestHitsByMaskAndTriggerChoice) {
    // Boxes along +z at 2, 4, 6, 8, 10; the one at 6 is a trigger, the one at 8 on layer 3.
    for (int i = 1; i <= 5; ++i)
        Box("b" + std::to_string(i), {0, 0, 2.0f * i}, {1, 1, 0.2f}, i == 4 ? 3 : 0, i == 3);
    const Ray ray{{0, 0, 0}, {0, 0, 1}};
    struct Case {
        int capacity;
        int32_t mask;
        bool triggers;
        std::vector<float> zs;
    } cases[] = {
        {1, Physics::kAllLayers, true, {1.9f}},
        {3, Physics::kAllLayers, true, {1.9f, 3.9f, 5.9f}},
        {3, Physics::kAllLayers, false, {1.9f, 3.9f, 7.9f}},
        {6, 1, true, {1.9f, 3.9f, 5.9f, 9.9f}},
        {6, 1, false, {1.9f, 3.9f, 9.9f}},
    };
    // Each front face lies 0.1 before its box's centre, hence 1.9, 3.9 and so on. With triggers
    // left out, the box at 6 takes no slot in the buffer, so a capacity of 3 reaches on to 7.9.
    // Mask 1 is layer 0 alone and drops the box at 8.
    for (const Case& c : cases) {
        RaycastHit hits[6];
        const int n = Physics::RaycastNonAlloc(ray, hits, c.capacity, 100, c.mask, c.triggers);
        ASSERT_EQ(n, static_cast<int>(c.zs.size())) << c.capacity << " " << c.triggers;
        // Hits are compared by index, so they must come nearest first and not just be the right
        // set.
        for (int i = 0; i < n; ++i) EXPECT_NEAR(hits[i].point.z, c.zs[i], 1e-4) << i;
    }
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(ray, &hit, 100, 1 << 3));
    EXPECT_NEAR(hit.distance, 7.9f, 1e-4);
    // The first face is at 1.9, so a ray of length 1.5 ends before it.
    EXPECT_FALSE(Physics::Raycast(ray, &hit, 1.5f));
}

TEST_F(PhysicsTest, CapsuleAndMeshCollidersAreHit) {
    GameObject* m = GameObject::Create("mesh");
    auto* mesh = m->AddComponent<MeshCollider>();
    mesh->vertices = {{-5, 0, -5}, {5, 0, -5}, {5, 0, 5}, {-5, 0, 5}};
    mesh->triangles = {0, 3, 2, 0, 2, 1, 7, 8, 9};  // the last triangle names no vertices: skipped
    // The vertices and triangles were filled in after the component had been added, so it is
    // switched off and on again to enter the world with them in place.
    mesh->SetEnabled(false);
    mesh->SetEnabled(true);
    GameObject* c = GameObject::Create("capsule");
    c->GetTransform()->SetPosition({0, 3, 0});
    c->AddComponent<CapsuleCollider>();
    RaycastHit hit;
    // Above the origin the capsule's top, at 4, comes before the mesh at 0. The second ray passes
    // 3 to the side in x and z, clear of the capsule, and goes on to the mesh.
    ASSERT_TRUE(Physics::Raycast(Ray{{0, 10, 0}, {0, -1, 0}}, &hit));
    EXPECT_EQ(hit.collider->GetGameObject(), c);
    EXPECT_NEAR(hit.point.y, 4.0f, 1e-3);
    ASSERT_TRUE(Physics::Raycast(Ray{{3, 10, 3}, {0, -1, 0}}, &hit));
    EXPECT_EQ(hit.collider, mesh);
    EXPECT_NEAR(hit.point.y, 0.0f, 1e-4);
}

TEST_F(PhysicsTest, AMeshColliderFollowsItsTransformAndItsChangedVertices) {
    GameObject* m = GameObject::Create("mesh");
    auto* mesh = m->AddComponent<MeshCollider>();
    // A 2 x 2 grid of quads; the middle vertex (index 4) is raised later.
    for (int z = 0; z < 3; ++z)
        for (int x = 0; x < 3; ++x) mesh->vertices.push_back({static_cast<float>(x - 1), 0, static_cast<float>(z - 1)});
    for (int z = 0; z < 2; ++z)
        for (int x = 0; x < 2; ++x) {
            // Index of the quad's first corner in rows of three. For z = 1, x = 0 it is 3, giving
            // the triangles 3, 6, 7 and 3, 7, 4, which share the diagonal from 3 to 7.
            const int a = z * 3 + x;
            mesh->triangles.insert(mesh->triangles.end(), {a, a + 3, a + 4, a, a + 4, a + 1});
        }
    mesh->SetEnabled(false);
    mesh->SetEnabled(true);
    const Ray down{{0, 10, 0}, {0, -1, 0}};
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(down, &hit));
    EXPECT_NEAR(hit.point.y, 0, 1e-4);
    const struct {
        Vector3 position;
        bool hitAtOrigin;
        float height;
    } moves[] = {{{0, 2, 0}, true, 2}, {{5, 0, 0}, false, 0}, {{0.5f, -1, 0}, true, -1}};
    // No tick runs between the move and the ray, so the query has to take up the new transform by
    // itself. At x = 5 the mesh covers 4 to 6 and the ray at 0 misses; at x = 0.5 it covers -0.5
    // to 1.5 and is hit at the new height.
    for (const auto& c : moves) {
        m->GetTransform()->SetPosition(c.position);
        EXPECT_EQ(Physics::Raycast(down, &hit), c.hitAtOrigin) << c.position.x;
        if (c.hitAtOrigin) {
            EXPECT_NEAR(hit.point.y, c.height, 1e-4) << c.position.x;
        }
    }
    m->GetTransform()->SetPosition({0, 0, 0});
    mesh->vertices[4].y = 1;  // the middle vertex, neither count nor end changes
    // A change made in place has to be announced with this call before the next query.
    mesh->MarkMeshChanged();
    ASSERT_TRUE(Physics::Raycast(down, &hit));
    EXPECT_NEAR(hit.point.y, 1, 1e-4);
    // The point lies halfway along the diagonal from the raised middle vertex, at height 1, to the
    // corner (1, 1), at height 0, so the surface there is at 0.5.
    ASSERT_TRUE(Physics::Raycast(Ray{{0.5f, 10, 0.5f}, {0, -1, 0}}, &hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3);
}

// Writes each event as owner, event and other collider, such as "zone.Enter.a". The log pointer
// must be set before the first step that can raise an event, because the handlers use it
// unchecked.
class TriggerLog : public Behaviour, public TriggerHandler {
public:
    std::vector<std::string>* log = nullptr;
    std::function<void(Collider*)> onEnter, onExit;
    void OnTriggerEnter(Collider* o) override {
        log->push_back(GetGameObject()->Name() + ".Enter." + o->GetGameObject()->Name());
        // The hook runs after the line has been written, so events it causes appear in the log
        // behind the one that caused them.
        if (onEnter) onEnter(o);
    }
    void OnTriggerStay(Collider* o) override { log->push_back(GetGameObject()->Name() + ".Stay." + o->GetGameObject()->Name()); }
    void OnTriggerExit(Collider* o) override {
        log->push_back(GetGameObject()->Name() + ".Exit." + o->GetGameObject()->Name());
        if (onExit) onExit(o);
    }
};

TEST_F(PhysicsTest, TriggersRaiseEnterStayExitInInstanceOrderAndExitOnDisable) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    zone->GetGameObject()->AddComponent<TriggerLog>()->log = &log;
    auto* a = Box("a", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
    a->GetGameObject()->AddComponent<TriggerLog>()->log = &log;
    auto* b = Box("b", {5, 0, 0}, {0.5f, 0.5f, 0.5f});
    Step(1);
    // Boxes a and b lie on top of each other here, but neither is a trigger, so the pair raises
    // nothing.
    EXPECT_TRUE(log.empty());
    // b comes in first but a has the lower instance id.
    b->GetTransform()->SetPosition({0.5f, 0, 0});
    a->GetTransform()->SetPosition({-0.5f, 0, 0});
    Step(1);
    // For each pair the zone's handler comes before the other object's. Box b carries no handler,
    // so its pair leaves a single line.
    EXPECT_EQ(log, (std::vector<std::string>{"zone.Enter.a", "a.Enter.zone", "zone.Enter.b"}));
    log.clear();
    Step(2);
    // The step that raised Enter raised no Stay; the two steps after it give one round of three
    // lines each.
    EXPECT_EQ(log, (std::vector<std::string>{"zone.Stay.a", "a.Stay.zone", "zone.Stay.b", "zone.Stay.a",
                                             "a.Stay.zone", "zone.Stay.b"}));
    log.clear();
    b->SetEnabled(false);  // exit at once
    // Disabling raises the exit inside the call, without a tick, whereas moving a away is noticed
    // at the next fixed step.
    EXPECT_EQ(log, (std::vector<std::string>{"zone.Exit.b"}));
    log.clear();
    a->GetTransform()->SetPosition({5, 0, 0});
    Step(1);
    EXPECT_EQ(log, (std::vector<std::string>{"zone.Exit.a", "a.Exit.zone"}));
    log.clear();
    b->SetEnabled(true);
    Step(1);
    DestroyImmediate(b->GetGameObject());
    // Destroying a collider inside a trigger also ends the pair at once, so the exit is there
    // without another step.
    EXPECT_EQ(log, (std::vector<std::string>{"zone.Enter.b", "zone.Exit.b"}));
}

// A trigger removed with many overlaps ends each of them, in order, also when an exit handler
// removes another trigger over the same colliders meanwhile.
TEST_F(PhysicsTest, RemovingATriggerEndsAllItsOverlapsAlsoWhenAnExitRemovesAnother) {
    // Both triggers cover x from -1 to 11, and the boxes lie between -0.75 and 10.75 with gaps of
    // 0.5, so each box is inside both triggers and touches no other box.
    auto* outer = Box("outer", {5, 0, 0}, {12, 2, 2}, 0, true);
    auto* inner = Box("inner", {5, 0, 0}, {12, 2, 2}, 1, true);
    outer->excludeLayers = 1 << 1;  // the two triggers do not overlap each other
    constexpr int kBoxes = 12;
    std::vector<TriggerLog*> boxes;
    for (int i = 0; i < kBoxes; ++i) {
        auto* box = Box("b" + std::to_string(i), {static_cast<float>(i) - 0.5f, 0, 0}, {0.5f, 0.5f, 0.5f});
        boxes.push_back(box->GetGameObject()->AddComponent<TriggerLog>());
        boxes.back()->log = &log;
    }
    Step(1);
    log.clear();
    // Disables the second trigger from within the first one's run of exits, so the list of pairs
    // is changed while it is being worked through.
    boxes[1]->onExit = [&](Collider* from) {
        if (from == outer) inner->SetEnabled(false);
    };
    outer->SetEnabled(false);
    std::vector<std::string> expected;
    auto ends = [&](const std::string& trigger, int from, int to) {
        for (int i = from; i < to; ++i) expected.push_back("b" + std::to_string(i) + ".Exit." + trigger);
    };
    // Expected order: outer ends with b0 and b1, b1's handler then ends all twelve overlaps of
    // inner, and after that outer carries on from b2. That is 2 + 12 + 10 = 24 lines, with none
    // lost or doubled.
    ends("outer", 0, 2);
    ends("inner", 0, kBoxes);
    ends("outer", 2, kBoxes);
    EXPECT_EQ(log, expected);
    // Nothing stays paired: enabled again, both triggers enter every box again.
    log.clear();
    outer->SetEnabled(true);
    inner->SetEnabled(true);
    Step(1);
    // Just the number of enters is checked here, not their order. A pair left over from before
    // would raise no new Enter and leave the count below 24.
    EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const std::string& l) { return l.find(".Enter.") != std::string::npos; }),
              2 * kBoxes);
}

// A collider that shrank to nothing, or was made at nothing, touches again once it has grown back.
TEST_F(PhysicsTest, AColliderScaledToNothingTouchesAgainWhenGrownBack) {
    for (bool sphere : {false, true}) {
        // Destroying the grower inside the zone at the end of a round logs an exit, which must not
        // be carried into the next round.
        log.clear();
        auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
        zone->GetGameObject()->AddComponent<TriggerLog>()->log = &log;
        GameObject* go = GameObject::Create("grower");
        go->GetTransform()->SetPosition({5, 0, 0});
        // Scaled to zero before the collider is added, so the shape is created with no extent
        // instead of shrinking to it later.
        go->GetTransform()->SetLocalScale({0, 0, 0});
        if (sphere)
            go->AddComponent<SphereCollider>()->radius = 0.5f;
        else
            go->AddComponent<BoxCollider>()->size = {1, 1, 1};
        Step(1);
        go->GetTransform()->SetPosition({1.2f, 0, 0});  // its surface 0.2 inside the zone once grown
        Step(1);
        EXPECT_TRUE(log.empty()) << sphere;
        // Only the scale changes here, so growing has to be enough to raise the enter at the next
        // step.
        go->GetTransform()->SetLocalScale({1, 1, 1});
        Step(1);
        EXPECT_EQ(log, (std::vector<std::string>{"zone.Enter.grower"})) << sphere;
        DestroyImmediate(go);
        DestroyImmediate(zone->GetGameObject());
    }
}

TEST_F(PhysicsTest, TriggersNeverHappenOutsideTheFixedStep) {
    auto* zone = Box("zone", {0, 0, 0}, {2, 2, 2}, 0, true);
    zone->GetGameObject()->AddComponent<TriggerLog>()->log = &log;
    Box("a", {0, 0, 0}, {0.5f, 0.5f, 0.5f});
    Time::SetFixedDeltaTime(1.0f);
    // Half of a fixed step of 1 s has passed, so no step runs, although the box has been inside
    // the zone from the start. The second half completes the step and brings the one enter.
    player->Tick(0.5f);
    EXPECT_TRUE(log.empty());
    player->Tick(0.5f);
    EXPECT_EQ(log.size(), 1u);
}

class MoverTest : public PhysicsTest {
protected:
    // The centre is at half the height, 0.9 of 1.8, which puts the capsule's foot at the object's
    // origin. The y of its position is therefore the height of the ground it stands on.
    CharacterMotor* Player3(Vector3 at) {
        GameObject* go = GameObject::Create("player");
        go->GetTransform()->SetPosition(at);
        auto* cc = go->AddComponent<CharacterController>();
        cc->radius = 0.4f;
        cc->height = 1.8f;
        cc->center = {0, 0.9f, 0};
        return go->AddComponent<CharacterMotor>();
    }
    // Plays one walk in a new world and returns the final position as plain floats, which can be
    // compared byte by byte. With frames60 set, the steps argument is not used.
    std::vector<float> Run(Vector2 axis, float speed, int steps, bool wall, bool frames60 = false) {
        // The old player is destroyed before the new one is made; a plain assignment would build
        // the new one while the old was still alive. Objects created earlier in the test should
        // not be used after this.
        player.reset();
        player = std::make_unique<Player>(clock);
        Time::SetFixedDeltaTime(0.02f);
        Box("ground", {0, -0.5f, 0}, {100, 1, 100});
        if (wall) Box("wall", {0, 1, 5}, {40, 2, 0.1f});
        CharacterMotor* m = Player3({0, 0, 0});
        m->axisInput = axis;
        m->movementSpeed = speed;
        if (frames60) {
            // 60 frames a second until 150 fixed steps have run.
            for (int i = 0; i < 180; ++i) player->Tick(1.0f / 60.0f);
        } else {
            Step(steps);
        }
        const Vector3 p = m->GetTransform()->Position();
        return {p.x, p.y, p.z};
    }
};

TEST_F(MoverTest, HeldForwardWalksTwelveMetresInThreeSecondsTheSameEveryRun) {
    const auto a = Run({0, 1}, 4, 0, false, true);
    // 180 frames of 1/60 s are 3 s, or 150 fixed steps of 0.02 s, and at 4 m/s that is 12 m.
    EXPECT_NEAR(a[2], 12.0f, 1e-4);
    EXPECT_NEAR(a[1], 0.0f, 1e-3);
    EXPECT_NEAR(a[0], 0.0f, 1e-5);
    const auto b = Run({0, 1}, 4, 0, false, true);
    // Compares bytes, so the second run may not differ even by rounding; a tolerance would hide
    // any dependence on what was left from the first.
    EXPECT_EQ(std::memcmp(a.data(), b.data(), sizeof(float) * 3), 0);
}

TEST_F(MoverTest, WallsStopTheCapsuleAtAnySpeedAndItSlidesAlong) {
    for (float speed : {4.0f, 20.0f}) {
        const auto p = Run({0, 1}, speed, 100, true);
        // The wall's front face is at 5 - 0.05 = 4.95, so the capsule of radius 0.4 has to stop at
        // about 4.55. At 20 m/s a step is 0.4 m, four times the wall's thickness, so checking just
        // the end of each step could miss the wall.
        EXPECT_LT(p[2], 5.0f - 0.05f - 0.4f + 1e-3f) << speed;
        EXPECT_GT(p[2], 5.0f - 0.05f - 0.4f - 0.05f) << speed;
    }
    // Diagonal: blocked in z, keeps going in x.
    const auto p = Run({0.7071f, 0.7071f}, 4, 100, true);
    EXPECT_LT(p[2], 4.56f);
    // Unhindered, x would reach 0.7071 x 4 x 2 s, about 5.66. More than 3 shows that sliding along
    // the wall keeps most of that speed.
    EXPECT_GT(p[0], 3.0f);
}

TEST_F(MoverTest, InputAtTheThresholdDoesNotMove) {
    Box("ground", {0, -0.5f, 0}, {100, 1, 100});
    CharacterMotor* m = Player3({0, 0, 0});
    m->movementThreshold = 0.2f;
    m->axisInput = {0, 0.2f};
    // The threshold itself still counts as no input: 0.2 does not move, 0.21 does.
    EXPECT_FALSE(m->IsMoving());
    Step(10);
    EXPECT_FLOAT_EQ(m->GetTransform()->Position().z, 0);
    m->axisInput = {0, 0.21f};
    EXPECT_TRUE(m->IsMoving());
}

TEST_F(MoverTest, FallsOffAnEdgeAndLandsOnTheStepBelow) {
    Box("high", {0, -0.5f, 0}, {2, 1, 2});
    Box("low", {0, -3.5f, 5}, {4, 1, 8});
    CharacterMotor* m = Player3({0, 0, 0});
    m->axisInput = {0, 1};
    // The upper block ends at z = 1 and the lower one runs from there to z = 9 with its top at -3.
    // The input is held for 0.8 s to get over the edge, then released so that the fall ends on the
    // lower block.
    Step(40);
    m->axisInput = {0, 0};
    Step(100);
    EXPECT_NEAR(m->GetTransform()->Position().y, -3.0f, 1e-2);
    EXPECT_TRUE(m->controller()->isGrounded());
}

}  // namespace

namespace {

TEST_F(PhysicsTest, RigidBodiesMoveByVelocityInTheFixedStepUnlessKinematicAndStayOutOfStaticGeometry) {
    auto* box = Box("body", {0, 0, 0}, {1, 1, 1});
    auto* rb = box->GetGameObject()->AddComponent<Rigidbody>();
    rb->velocity = {1, 0, 0};
    Step(50);  // 1 s at 50 Hz
    EXPECT_NEAR(box->GetTransform()->Position().x, 1.0f, 1e-4);
    // The velocity is still (1, 0, 0), but a kinematic body does not follow it, so x stays where
    // the first second left it.
    rb->isKinematic = true;
    Step(50);
    EXPECT_NEAR(box->GetTransform()->Position().x, 1.0f, 1e-4);
    rb->isKinematic = false;
    rb->useGravity = true;
    rb->velocity = {0, 0, 0};
    Step(1);
    EXPECT_LT(box->GetTransform()->Position().y, 0);
    Box("static", {5, 0, 0}, {1, 1, 1});
    std::vector<float> verts;
    std::vector<int> tris;
    Physics::CollectStaticGeometry(nullptr, Physics::kAllLayers, verts, tris);
    // A box has 6 faces of 2 triangles with 3 indices each, which makes 36. The box with the rigid
    // body is left out, although no parent or layer restricts the search.
    EXPECT_EQ(tris.size(), 36u);  // the static box only
    // The vertices are a flat list of coordinates, so the first entry is an x: 5 - 0.5 = 4.5.
    EXPECT_NEAR(verts[0], 4.5f, 1e-5);
}

// The physics library's memory is handed out 16-byte aligned and zeroed, as its own allocator
// gives it, also when a freed block of that size is handed out again; blocks up to 64 KB are
// reused (where the object pool pools), larger ones too big to keep still come and go.
TEST(PhysicsMemory, BlocksAreAlignedZeroedAndReused) {
    // The sizes include some that are no multiple of 16 and lie on both sides of the 64 KB limit:
    // 60000 is below 65536, 70000 above it.
    for (const size_t size : {size_t{8}, size_t{100}, size_t{480}, size_t{600}, size_t{1000}, size_t{5000},
                              size_t{60000}, size_t{70000}}) {
        SCOPED_TRACE(size);
        void* first = btAlignedAlloc(size, 16);
        ASSERT_NE(first, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first) % 16, 0u);
        const auto* bytes = static_cast<const unsigned char*>(first);
        EXPECT_TRUE(std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; }));
        // Fills the block with a non-zero pattern before freeing it, so a block handed out again
        // without being cleared fails the second check.
        std::memset(first, 0xAB, size);
        btAlignedFree(first);
        void* again = btAlignedAlloc(size, 16);
        // Under a sanitizer every block is its own heap allocation, as the object pool's are.
        if (size <= 60000 && engine::detail::ObjectPool::Pooling()) EXPECT_EQ(again, first);
        // The second block may be at another address, so the pointer has to be taken anew before
        // its bytes are read.
        bytes = static_cast<const unsigned char*>(again);
        EXPECT_TRUE(std::all_of(bytes, bytes + size, [](unsigned char b) { return b == 0; }));
        btAlignedFree(again);
    }
}

}  // namespace
