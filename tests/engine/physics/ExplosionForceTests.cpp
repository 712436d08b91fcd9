// An explosion's push: linear falloff to the radius, nothing beyond, the upward modifier lifting
// the direction, a radius of 0 reaching everything; an impulse changes a body's velocity at once.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/ExplosionForce.h"

namespace {
using engine::Vector3;

TEST(ExplosionForceTest, FalloffRadiusAndUpwardModifier) {
    const struct {
        Vector3 body;
        float force, radius, up;
        Vector3 expect;
    } cases[] = {
        {{2, 0, 0}, 10, 4, 0, {5, 0, 0}},    // half way out: half the force, straight away
        {{4, 0, 0}, 10, 4, 0, {0, 0, 0}},    // at the radius: nothing left
        {{5, 0, 0}, 10, 4, 0, {0, 0, 0}},    // beyond it: untouched
        {{0, 0, -1}, 8, 0, 0, {0, 0, -8}},   // radius 0: full force at any distance
        {{0, 0, 30}, 8, 0, 0, {0, 0, 8}},
        {{2, 0, 0}, 10, 4, 2, {3.5355339f, 3.5355339f, 0}},  // lowered by 2: pushed up at 45 degrees
        {{0, 0, 0}, 10, 4, 0, {0, 0, 0}},    // at the point itself: no direction
    };
    for (const auto& c : cases) {
        const Vector3 f = engine::ExplosionForceOn(c.body, c.force, {0, 0, 0}, c.radius, c.up);
        EXPECT_NEAR(f.x, c.expect.x, 1e-4f) << c.body.x << "," << c.body.z << " up " << c.up;
        EXPECT_NEAR(f.y, c.expect.y, 1e-4f) << c.body.x << "," << c.body.z << " up " << c.up;
        EXPECT_NEAR(f.z, c.expect.z, 1e-4f) << c.body.x << "," << c.body.z << " up " << c.up;
    }
}

TEST(ExplosionForceTest, AnImpulseMovesTheBodyFromItsCentre) {
    auto* go = engine::GameObject::Create("Crate");
    go->GetTransform()->SetPosition({0, 0, 3});
    go->SetActive(false);
    auto* body = go->AddComponent<engine::RigidBody>();
    body->useGravity = false;
    body->mass = 2;
    body->center = {0, 0, -1};  // its centre stands 2 from the explosion
    go->SetActive(true);
    engine::AddExplosionForce(*body, 8, {0, 0, 0}, 4, 0, engine::ForceMode::Impulse);
    EXPECT_NEAR(body->Velocity().z, 2.0f, 1e-4f);  // 8 x (1 - 2/4) / mass 2
    EXPECT_NEAR(body->Velocity().x, 0.0f, 1e-5f);
    engine::DestroyImmediate(go);
}

}  // namespace
