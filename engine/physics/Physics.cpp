#include "engine/physics/Physics.h"

#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <vector>

#include "engine/core/Transform.h"

namespace engine {

struct Collider::Body {
    std::unique_ptr<btCollisionShape> shape;
    btCollisionObject object;
    Vector3 center;
    Vector3 baseExtents{0.5f, 0.5f, 0.5f};  // box half size or sphere radius (x)
    bool sphere = false;
    bool inWorld = false;
};

namespace {

struct World {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    std::vector<Collider*> colliders;
};

World& W() {
    static World* w = new World();  // lives for the process: colliders may go at exit
    return *w;
}

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Ev(const btVector3& v) { return {v.x(), v.y(), v.z()}; }

void Sync(Collider* c) {
    Collider::Body* b = c->body();
    Transform* t = c->GetTransform();
    const Vector3 scale = t->LossyScale();
    const Vector3 abs{std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)};
    if (b->sphere) {
        const float s = std::max({abs.x, abs.y, abs.z});
        b->shape->setLocalScaling(btVector3(s, s, s));
    } else {
        b->shape->setLocalScaling(Bt(abs));
    }
    const Vector3 origin = t->TransformPoint(b->center);
    const Quaternion q = t->Rotation();
    btTransform tr;
    tr.setOrigin(Bt(origin));
    tr.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    b->object.setWorldTransform(tr);
}

struct MaskedClosest : btCollisionWorld::ClosestRayResultCallback {
    int32_t mask;
    MaskedClosest(const btVector3& from, const btVector3& to, int32_t m) : ClosestRayResultCallback(from, to), mask(m) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        auto* c = static_cast<Collider*>(obj->getUserPointer());
        if (!c || !c->IsActiveAndEnabled()) return false;
        const int32_t layer = c->GetGameObject()->Layer();
        return (mask & (1 << layer)) != 0;
    }
};

}  // namespace

Collider::~Collider() {
    if (body_ && body_->inWorld) {
        W().world.removeCollisionObject(&body_->object);
        auto& l = W().colliders;
        l.erase(std::remove(l.begin(), l.end(), this), l.end());
    }
    delete body_;
}

void Collider::OnEnable() {
    if (!body_) {
        body_ = new Body();
        MakeShape(*body_);
        body_->object.setCollisionShape(body_->shape.get());
        body_->object.setUserPointer(this);
    }
    if (!body_->inWorld) {
        Sync(this);
        W().world.addCollisionObject(&body_->object);
        W().colliders.push_back(this);
        body_->inWorld = true;
    }
}

void Collider::OnDisable() {
    if (body_ && body_->inWorld) {
        W().world.removeCollisionObject(&body_->object);
        auto& l = W().colliders;
        l.erase(std::remove(l.begin(), l.end(), this), l.end());
        body_->inWorld = false;
    }
}

void BoxCollider::MakeShape(Body& b) {
    b.center = center;
    b.shape = std::make_unique<btBoxShape>(Bt(size * 0.5f));
    b.shape->setMargin(0);
}

void SphereCollider::MakeShape(Body& b) {
    b.center = center;
    b.sphere = true;
    b.shape = std::make_unique<btSphereShape>(radius);
}

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int32_t layerMask) {
    World& w = W();
    for (Collider* c : w.colliders) Sync(c);
    w.world.updateAabbs();
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const Vector3 dir = ray.direction.normalized();
    const btVector3 from = Bt(ray.origin), to = Bt(ray.origin + dir * length);
    MaskedClosest cb(from, to, layerMask);
    w.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->collider = static_cast<Collider*>(cb.m_collisionObject->getUserPointer());
        hit->point = Ev(cb.m_hitPointWorld);
        hit->normal = Ev(cb.m_hitNormalWorld);
        hit->distance = cb.m_closestHitFraction * length;
    }
    return true;
}

}  // namespace engine
