#pragma once
// Colliders on layers, ray casts, triggers and a capsule character controller, on Bullet's
// collision world. Colliders follow their objects' transforms (position, rotation, lossy scale),
// synchronised before each query and step. Only enabled colliders on active objects take part;
// shapes are remade when their sizes change.
//
// The physics step runs once per fixed step, after FixedUpdate: rigid bodies move by their
// velocity, then triggers raise enter / stay / exit on the trigger handlers of both objects,
// ordered by the instance ids of (trigger, other). Disabling or destroying a collider that is
// inside a trigger raises exit at once.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Bounds.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace engine {

class Rigidbody;
struct PhysicsMaterial;

class Collider : public Behaviour {
public:
    Collider() = default;
    Collider(const Collider&) = delete;
    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;

    bool isTrigger = false;
    // Layers this collider does not touch: no trigger pair forms with a collider on one of them
    // (either side's exclusion is enough). Queries still see it.
    int32_t excludeLayers = 0;
    // Friction and bounce; recorded and combined (the collision world has no contact response).
    std::shared_ptr<PhysicsMaterial> sharedMaterial;
    // Never moves, scales or resizes while enabled: placed once when enabled, then skipped by
    // the synchronisation before queries and steps (set before enabling; re-enable after a move).
    bool isStatic = false;
    Rigidbody* attachedRigidbody() const;
    // World-space bounds (synchronised to the transform now).
    Bounds bounds() const;
    // The point on or in this collider nearest to `point` (the point itself when inside; for a
    // mesh the nearest point of its surface).
    Vector3 ClosestPoint(const Vector3& point) const;

    struct Body;  // the collision object (internal)
    Body* body() const { return body_; }

    // Rebuilds the shape when its sizes changed since it was made (internal).
    void RefreshShape();

protected:
    virtual void MakeShape(Body& b) = 0;
    // The sizes the shape was made from; a change remakes the shape at the next sync.
    virtual void ShapeParams(float out[8]) const = 0;
    Body* body_ = nullptr;  // owned
};

class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

protected:
    void MakeShape(Body& b) override;
    void ShapeParams(float out[8]) const override;
};

class SphereCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

protected:
    void MakeShape(Body& b) override;
    void ShapeParams(float out[8]) const override;
};

// Upright (y) capsule: height includes both caps.
class CapsuleCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float height = 2.0f;

protected:
    void MakeShape(Body& b) override;
    void ShapeParams(float out[8]) const override;
};

// A triangle mesh in local space; it follows its transform like any collider. A mesh whose
// vertices change (a deforming model baked each frame) calls MarkMeshChanged: its shape is remade
// at the next sync (a change of the counts is found without it).
class MeshCollider : public Collider {
public:
    std::vector<Vector3> vertices;
    std::vector<int> triangles;  // three indices per triangle
    void MarkMeshChanged() { ++meshVersion_; }

private:
    uint32_t meshVersion_ = 0;

protected:
    void MakeShape(Body& b) override;
    void ShapeParams(float out[8]) const override;
};

// Velocity integration for bodies that are not kinematic; a body with a rigid body is not part of
// the static geometry the walkable mesh is baked from.
class Rigidbody : public Behaviour {
public:
    Vector3 velocity;
    bool isKinematic = false;
    bool useGravity = false;
    void OnEnable() override;
    void OnDisable() override;
    ~Rigidbody() override;
};

// Receives trigger events of the colliders on its object (as trigger or as the other).
class TriggerHandler {
public:
    virtual ~TriggerHandler() = default;
    virtual void OnTriggerEnter(Collider* /*other*/) {}
    virtual void OnTriggerStay(Collider* /*other*/) {}
    virtual void OnTriggerExit(Collider* /*other*/) {}
};

struct RaycastHit {
    Collider* collider = nullptr;
    Vector3 point;
    Vector3 normal;
    float distance = 0;
};

class Physics {
public:
    static constexpr int32_t kAllLayers = -1;
    static Vector3 gravity;

    // The nearest collider the ray hits within maxDistance among the layers of `layerMask`.
    static bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        int32_t layerMask = kAllLayers, bool hitTriggers = true);
    // Up to `capacity` hits, nearest first; returns how many were written.
    static int RaycastNonAlloc(const Ray& ray, RaycastHit* hits, int capacity,
                               float maxDistance = std::numeric_limits<float>::infinity(),
                               int32_t layerMask = kAllLayers, bool hitTriggers = true);
    // Whether a sphere touches or overlaps any collider among the layers of `layerMask`.
    static bool CheckSphere(const Vector3& center, float radius, int32_t layerMask = kAllLayers,
                            bool hitTriggers = true);
    // Up to `capacity` colliders the sphere touches or overlaps, in no set order; returns how many.
    static int OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                                     int32_t layerMask = kAllLayers, bool hitTriggers = true);
    // Sweeps a sphere from `origin` along `direction`: the first collider it meets within
    // maxDistance (colliders it overlaps at the start are not reported). `hit->point` is where the
    // sphere touches it, `distance` how far the centre moved.
    static bool SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                           float maxDistance = std::numeric_limits<float>::infinity(),
                           int32_t layerMask = kAllLayers, bool hitTriggers = true);
    // One physics step (called by the frame loop after each fixed step).
    static void Simulate(float dt);
    // Triangles of the static, non-trigger colliders on the layers of layerMask under `root`
    // (every object when null), in world space, appended to verts (xyz) and tris.
    static void CollectStaticGeometry(const GameObject* root, int32_t layerMask, std::vector<float>& verts,
                                      std::vector<int>& tris);
    static int ColliderCount();
};

}  // namespace engine
