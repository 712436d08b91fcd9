#pragma once
// Colliders on layers and ray casts against them, on Bullet's collision world. Colliders follow
// their objects' transforms (position, rotation, lossy scale), synchronised before each query.
// Only enabled colliders on active objects take part; shape sizes are read when a collider is
// first enabled.
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/render/Camera.h"

namespace engine {

class Collider : public Behaviour {
public:
    Collider() = default;
    Collider(const Collider&) = delete;
    ~Collider() override;
    void OnEnable() override;
    void OnDisable() override;

    struct Body;  // the collision object (internal)
    Body* body() const { return body_; }

protected:
    virtual void MakeShape(Body& b) = 0;
    Body* body_ = nullptr;  // owned
};

class BoxCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    Vector3 size{1, 1, 1};

protected:
    void MakeShape(Body& b) override;
};

class SphereCollider : public Collider {
public:
    Vector3 center{0, 0, 0};
    float radius = 0.5f;

protected:
    void MakeShape(Body& b) override;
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
    // The nearest collider the ray hits within maxDistance among the layers of `layerMask`.
    static bool Raycast(const Ray& ray, RaycastHit* hit, float maxDistance = std::numeric_limits<float>::infinity(),
                        int32_t layerMask = kAllLayers);
};

}  // namespace engine
