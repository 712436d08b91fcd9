#pragma once
// The collision world shared by the physics sources (internal to engine/physics).
#include <btBulletCollisionCommon.h>

#include <memory>
#include <vector>

#include "engine/core/ObjectPool.h"
#include "engine/physics/Physics.h"

class btTriangleMesh;

namespace engine {

struct Collider::Body {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    std::unique_ptr<btTriangleMesh> mesh;  // before shape: the shape refers to it
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    Vector3 center;
    Vector3 half{0.5f, 0.5f, 0.5f};  // box half size
    Kind kind = Kind::Box;
    bool inWorld = false;
    float params[8] = {};

    // Bodies come and go with their colliders (a scene's walls by the hundred): from the pool.
    static void* operator new(std::size_t size) { return detail::ObjectPool::Allocate(size); }
    static void operator delete(void* p, std::size_t size) noexcept { detail::ObjectPool::Free(p, size); }
};
static_assert(sizeof(Collider::Body) <= detail::ObjectPool::kLargest && alignof(Collider::Body) <= 16);

struct PhysicsWorld {
    struct Pair {
        Collider* trigger;
        Collider* other;
        int32_t triggerId;
        int32_t otherId;
    };
    struct Event {
        enum Kind { Enter, Stay, Exit };
        Pair pair;
        Kind kind;
    };
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<Collider*> colliders;
    std::vector<Rigidbody*> bodies;
    std::vector<Pair> pairs;  // current trigger overlaps, sorted by (trigger id, other id)
    std::vector<Pair> scratch;
    std::vector<Event> events, dispatching;
    std::vector<Collider*> found;
    std::vector<Pair> ending;  // pairs of removed colliders whose exits are being dispatched

    static PhysicsWorld& Get();
    void SyncAll();
    // Room in the overlap and event buffers for two per collider (one in the buffer of one
    // trigger's overlaps), made as colliders join, so that a step whose overlaps reach a new peak
    // does not grow them.
    void ReserveOverlaps();
};

inline btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 Ev(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
void SyncCollider(Collider* c);
// Whether a query with this mask and trigger choice takes the object.
bool QueryAccepts(const btCollisionObject* obj, int32_t mask, bool triggers);
// Whether either collider excludes the other's layer.
bool LayersExcluded(const Collider* a, const Collider* b);
bool ColliderLive(const Collider* c);

}  // namespace engine
