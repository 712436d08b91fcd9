// Sphere overlaps and casts against the collision world, and the nearest point of a collider.
#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

namespace {

// Colliders touching a probe object, each once, up to a caller buffer's capacity (or just
// whether there is one, without a buffer).
struct ProbeOverlaps : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe;
    int32_t mask;
    bool triggers;
    Collider** out;
    int capacity;
    int count = 0;
    ProbeOverlaps(const btCollisionObject* p, int32_t m, bool t, Collider** o, int cap)
        : probe(p), mask(m), triggers(t), out(o), capacity(cap) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        // Ends the search early: a full buffer takes no more candidates, and without a buffer the
        // first touch is enough.
        if (out ? count >= capacity : count > 0) return false;
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        return obj != probe && QueryAccepts(obj, mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points with a small gap still between the shapes; a positive
        // distance is such a gap and does not count as touching.
        if (cp.getDistance() > 0) return 0;
        // The probe may come as either side of the contact, so the collider is whichever side is
        // not the probe.
        const btCollisionObject* o = a->getCollisionObject() == probe ? b->getCollisionObject() : a->getCollisionObject();
        auto* c = static_cast<Collider*>(o->getUserPointer());
        if (!out) {
            count = 1;
            return 0;
        }
        // One collider can give several contact points, as a mesh does with its triangles, so
        // those already in the buffer are passed over.
        if (std::find(out, out + count, c) != out + count || count >= capacity) return 0;
        out[count++] = c;
        return 0;
    }
};

int Overlap(const Vector3& center, float radius, Collider** results, int capacity, int32_t mask, bool triggers) {
    // The negated comparison also turns away NaN. Zero is let through and becomes a tiny sphere
    // below, so it works as a point test.
    if (!(radius >= 0) || !std::isfinite(radius)) return 0;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncAll();
    btSphereShape shape(std::max(radius, 1e-5f));
    btCollisionObject probe;
    // The probe only borrows the shape and never joins the world; the shape is declared first so
    // that it outlives the probe.
    probe.setCollisionShape(&shape);
    btTransform tr;
    tr.setIdentity();
    tr.setOrigin(Bt(center));
    probe.setWorldTransform(tr);
    ProbeOverlaps cb(&probe, mask, triggers, results, capacity);
    w.world.contactTest(&probe, cb);
    return cb.count;
}

struct MaskedSweep : btCollisionWorld::ClosestConvexResultCallback {
    int32_t mask;
    bool triggers;
    MaskedSweep(const btVector3& from, const btVector3& to, int32_t m, bool t)
        : ClosestConvexResultCallback(from, to), mask(m), triggers(t) {}
    // Replaces Bullet's own group and mask test: the layer mask and trigger choice alone decide
    // what the sweep can meet.
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return QueryAccepts(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
};

Vector3 ClosestOnSegment(const Vector3& a, const Vector3& b, const Vector3& p) {
    const Vector3 ab = b - a;
    const float len2 = ab.sqrMagnitude();
    // A segment of no length would divide by zero below; either end is the answer.
    if (len2 <= 0) return a;
    return a + ab * std::clamp(Vector3::Dot(p - a, ab) / len2, 0.0f, 1.0f);
}

// The nearest point of triangle abc to p (regions of the triangle's Voronoi diagram).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // Tries corner a, corner b, edge ab, corner c, edge ac, edge bc, then the inside. The d values
    // are the offsets from each corner projected on ab and ac; va, vb and vc are unnormalised
    // weights of the corners. With a (0,0,0), b (2,0,0), c (0,2,0) and p (0.5,0.5,3) they are 8, 4
    // and 4, giving (0.5,0.5,0).
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = Vector3::Dot(ab, ap), d2 = Vector3::Dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = Vector3::Dot(ab, bp), d4 = Vector3::Dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // d1 - d3 is the squared length of ab, so the ratio is how far along the edge p projects: 2 /
    // (2 + 2) lands halfway.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = Vector3::Dot(ab, cp), d6 = Vector3::Dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

Vector3 ClosestOnSphere(const Vector3& center, float r, const Vector3& p) {
    const Vector3 d = p - center;
    const float len = d.magnitude();
    // Outside, the offset is shortened to the radius: with r 2 and p 5 away it is scaled by 0.4.
    return len <= r ? p : center + d * (r / len);
}

}  // namespace

bool Physics::CheckSphere(const Vector3& center, float radius, int32_t layerMask, bool hitTriggers) {
    return Overlap(center, radius, nullptr, 0, layerMask, hitTriggers) > 0;
}

int Physics::OverlapSphereNonAlloc(const Vector3& center, float radius, Collider** results, int capacity,
                                   int32_t layerMask, bool hitTriggers) {
    // A null buffer must stop here, since Overlap would take it as a yes-or-no test and could
    // return 1 with nothing written.
    if (!results || capacity <= 0) return 0;
    return Overlap(center, radius, results, capacity, layerMask, hitTriggers);
}

bool Physics::SphereCast(const Vector3& origin, float radius, const Vector3& direction, RaycastHit* hit,
                         float maxDistance, int32_t layerMask, bool hitTriggers) {
    // A zero radius is refused here, unlike in the overlap tests; the negated comparisons also
    // catch NaN.
    if (!(radius > 0) || !std::isfinite(radius) || direction.sqrMagnitude() <= 0 || !(maxDistance > 0)) return false;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncAll();
    // The sweep needs a finite end point, so an unlimited cast reaches one million units and finds
    // nothing beyond.
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const Vector3 dir = direction.normalized();
    btTransform from, to;
    from.setIdentity();
    to.setIdentity();
    from.setOrigin(Bt(origin));
    to.setOrigin(Bt(origin + dir * length));
    btSphereShape shape(radius);
    MaskedSweep cb(from.getOrigin(), to.getOrigin(), layerMask, hitTriggers);
    w.world.convexSweepTest(&shape, from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->collider = static_cast<Collider*>(cb.m_hitCollisionObject->getUserPointer());
        hit->point = Ev(cb.m_hitPointWorld);
        hit->normal = Ev(cb.m_hitNormalWorld).normalized();
        // The fraction is of the whole sweep: 0.25 of a length of 40 is a distance of 10.
        hit->distance = cb.m_closestHitFraction * length;
    }
    return true;
}

Vector3 Collider::ClosestPoint(const Vector3& point) const {
    if (!body_) return point;
    // Must come before the transform and shape are read, as it may move the body or remake its
    // shape.
    SyncCollider(const_cast<Collider*>(this));
    const btTransform& tr = body_->object.getWorldTransform();
    switch (body_->kind) {
        case Body::Kind::Box: {
            // Bullet keeps the box's extents less its collision margin; this getter adds the
            // margin back to give the full half size.
            const btVector3 half = static_cast<const btBoxShape*>(body_->shape.get())->getHalfExtentsWithMargin();
            // In the box's own axes each coordinate can be clamped alone: with half sizes of 1,
            // (3, 0.5, -2) becomes (1, 0.5, -1), and an inside point is unchanged.
            btVector3 local = tr.invXform(Bt(point));
            local.setX(std::clamp(local.x(), -half.x(), half.x()));
            local.setY(std::clamp(local.y(), -half.y(), half.y()));
            local.setZ(std::clamp(local.z(), -half.z(), half.z()));
            return Ev(tr(local));
        }
        case Body::Kind::Sphere: {
            const float r = static_cast<const btSphereShape*>(body_->shape.get())->getRadius();
            return ClosestOnSphere(Ev(tr.getOrigin()), r, point);
        }
        case Body::Kind::Capsule: {
            const auto* cap = static_cast<const btCapsuleShape*>(body_->shape.get());
            // The half height leaves out the caps, so this reaches from the middle to a cap's
            // centre along the turned y axis. The capsule is then a sphere around the nearest
            // point of that segment.
            const btVector3 up = tr.getBasis().getColumn(1) * cap->getHalfHeight();
            const Vector3 axis = ClosestOnSegment(Ev(tr.getOrigin() - up), Ev(tr.getOrigin() + up), point);
            return ClosestOnSphere(axis, cap->getRadius(), point);
        }
        case Body::Kind::Mesh: {
            const auto* mc = static_cast<const MeshCollider*>(this);
            const Transform* t = GetTransform();
            const int nv = static_cast<int>(mc->vertices.size());
            // Stays the answer when the mesh has no usable triangle.
            Vector3 best = point;
            float bestD = INFINITY;
            // Tests every triangle in world space, so the cost grows with the mesh. Leftover
            // indices that make no full triangle are ignored: with 7, only two triangles are read.
            for (size_t i = 0; i + 2 < mc->triangles.size(); i += 3) {
                const int a = mc->triangles[i], b = mc->triangles[i + 1], c = mc->triangles[i + 2];
                if (a < 0 || b < 0 || c < 0 || a >= nv || b >= nv || c >= nv) continue;
                const Vector3 q = ClosestOnTriangle(point, t->TransformPoint(mc->vertices[a]),
                                                    t->TransformPoint(mc->vertices[b]), t->TransformPoint(mc->vertices[c]));
                const float d = (q - point).sqrMagnitude();
                if (d < bestD) bestD = d, best = q;
            }
            return best;
        }
    }
    return point;
}

}  // namespace engine
