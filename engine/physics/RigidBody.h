#pragma once
// Dynamic rigid bodies on Bullet's dynamics world: boxes, spheres and capsules with mass and drag,
// forces and torques (continuous or impulse), kinematic bodies (walls, bouncers) that follow their
// transforms, and collision enter / stay with contact points and normals. The world advances in
// RigidBodyWorld::Step, one fixed step of dt (no wall clock), and writes the bodies' poses back.
#include <cstdint>
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"

namespace engine {

enum class ForceMode { Force, Impulse };

class RigidBody;

struct ContactPoint {
    Vector3 point;
    Vector3 normal;  // pointing from the other body towards this one
};

struct Collision {
    RigidBody* other = nullptr;
    std::vector<ContactPoint> contacts;
};

class RigidBody : public Behaviour {
public:
    enum class Shape { Box, Sphere, Capsule };  // capsule: along the local Y axis

    Shape shape = Shape::Box;
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};  // box
    float radius = 0.5f;    // sphere, capsule
    float height = 2.0f;    // capsule, end to end
    float mass = 1.0f;
    float drag = 0.0f;  // linear damping per second
    float angularDrag = 0.05f;
    float restitution = 0.0f;
    float friction = 0.5f;
    bool isKinematic = false;  // moved by its transform, pushes dynamic bodies
    bool useGravity = true;

    Event<const Collision&> onCollisionEnter;
    Event<const Collision&> onCollisionStay;

    RigidBody() = default;
    RigidBody(const RigidBody&) = delete;
    ~RigidBody() override;
    void OnEnable() override;
    void OnDisable() override;

    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    Vector3 AngularVelocity() const;
    // A force or impulse at a world point: it also turns the body about its centre of mass.
    void AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode = ForceMode::Force);
    // Linear damping of a body already in the world (the field alone is read when it enters).
    void SetDrag(float value);

    struct Impl;
    Impl* impl() const { return impl_; }

private:
    Impl* impl_ = nullptr;  // owned
};

class RigidBodyWorld {
public:
    static void Step(float dt);
    static void SetGravity(const Vector3& g);
    static int32_t BodyCount();
};

}  // namespace engine
