/*
 * Keeps a Bullet collision world in step with the engine's colliders and answers ray queries,
 * trigger events and geometry requests from it. Transforms are the source: raycasts, steps and
 * geometry collection first copy them into Bullet, rebuilding shapes whose parameters changed. A
 * fixed step moves the simple rigid bodies, collects what the triggers overlap, merges that with
 * the previous step's sorted pairs and sends enter, stay and exit to handlers on both sides.
 * Handlers may switch colliders off meanwhile, so the step tests a pair again before dispatching
 * it, and removing a collider raises its exits at once.
 */
#include "engine/physics/Physics.h"

#include <BulletCollision/CollisionShapes/btBvhTriangleMeshShape.h>
#include <BulletCollision/CollisionShapes/btTriangleMesh.h>
#include <LinearMath/btAlignedAllocator.h>
#include <LinearMath/btQuickprof.h>
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <mutex>
#include <tuple>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/ObjectPool.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"
#include "engine/physics/RigidBody.h"

namespace engine {

// Read again in each step, so a change takes effect from the next one.
Vector3 Physics::gravity{0, -9.81f, 0};

namespace {

// Simple bodies and trigger events go first; the separate rigid-body world follows, and is stepped
// only while it holds bodies.
void StepHook(float dt) {
    Physics::Simulate(dt);
    if (RigidBodyWorld::BodyCount() > 0) RigidBodyWorld::Step(dt);
}

// Bullet times every zone of its steps with its built-in profiler (a clock read and a thread
// look-up each); nothing reads those timings here.
void NoProfileZoneEnter(const char*) {}
void NoProfileZoneLeave() {}

// Bullet's memory, reused: its broadphase proxies, tree nodes and pair caches come and go as
// colliders and bodies switch on and off, and each query takes a traversal stack of 1 KB. Small
// blocks come from the engine's object pool; larger ones up to kKeptLargest from free lists by
// power of two kept here. Each block starts with its size (16 bytes keep the alignment) and is
// zeroed, as Bullet's own allocator gives it. Installed before main, so before any physics object
// exists; a program may put its own in place after that. Under a sanitizer every block is its
// own heap allocation, as the object pool's are.
constexpr std::size_t kBlockHeader = 16;
constexpr std::size_t kKeptSmallest = 1024, kKeptLargest = 64 * 1024;

struct KeptBlocks {
    std::mutex lock;
    std::array<std::vector<void*>, 7> free;  // 1 KB .. 64 KB
};
KeptBlocks& Kept() {
    static KeptBlocks* kept = new KeptBlocks;  // never destroyed: bodies may go at exit
    return *kept;
}
// Gives the smallest class that holds the request: 3000 bytes give class 2, a 4096-byte block.
// Callers pass at most kKeptLargest, which keeps the result within the seven lists.
std::size_t KeptClass(std::size_t bytes) {
    std::size_t c = 0;
    while ((kKeptSmallest << c) < bytes) ++c;
    return c;
}

// Chooses the source by size alone while pooling is on. A block for the kept lists is allocated at
// its full class size, not at the size asked for, so that a later request of the same class can
// reuse it.
void* TakeBlock(std::size_t bytes) {
    if (bytes <= detail::ObjectPool::kLargest) return detail::ObjectPool::Allocate(bytes);
    if (bytes > kKeptLargest || !detail::ObjectPool::Pooling()) return ::operator new(bytes);
    const std::size_t c = KeptClass(bytes);
    KeptBlocks& kept = Kept();
    {
        std::lock_guard<std::mutex> hold(kept.lock);
        if (!kept.free[c].empty()) {
            void* p = kept.free[c].back();
            kept.free[c].pop_back();
            return p;
        }
    }
    return ::operator new(kKeptSmallest << c);
}

// Has to take the same branch as TakeBlock did, so `bytes` must be the size asked for then, header
// included. Otherwise a block would go back to the wrong allocator, or into a list whose users
// expect a larger one.
void GiveBlock(void* block, std::size_t bytes) {
    if (bytes <= detail::ObjectPool::kLargest) return detail::ObjectPool::Free(block, bytes);
    if (bytes > kKeptLargest || !detail::ObjectPool::Pooling()) return ::operator delete(block);
    KeptBlocks& kept = Kept();
    std::lock_guard<std::mutex> hold(kept.lock);
    kept.free[KeptClass(bytes)].push_back(block);
}

void* PhysicsAlloc(std::size_t size) {
    auto* block = static_cast<unsigned char*>(TakeBlock(size + kBlockHeader));
    // Bullet frees with a bare pointer, so PhysicsFree reads the size back from here to find where
    // the block belongs.
    std::memcpy(block, &size, sizeof size);
    std::memset(block + kBlockHeader, 0, size);
    return block + kBlockHeader;
}

void PhysicsFree(void* p) {
    if (!p) return;
    unsigned char* block = static_cast<unsigned char*>(p) - kBlockHeader;
    std::size_t size;
    std::memcpy(&size, block, sizeof size);
    GiveBlock(block, size + kBlockHeader);
}

[[maybe_unused]] const bool physicsMemoryInstalled = (btAlignedAllocSetCustom(&PhysicsAlloc, &PhysicsFree), true);

// Constructed once, by the first PhysicsWorld::Get, so the step hook is in place as soon as there
// is a world to step.
struct HookInstaller {
    HookInstaller() {
        Player::SetFixedStepHook(&StepHook);
        btSetCustomEnterProfileZoneFunc(&NoProfileZoneEnter);
        btSetCustomLeaveProfileZoneFunc(&NoProfileZoneLeave);
    }
};

}  // namespace

PhysicsWorld& PhysicsWorld::Get() {
    static PhysicsWorld* w = new PhysicsWorld();  // lives for the process: colliders may go at exit
    static HookInstaller installer;
    return *w;
}

// Static colliders are passed over: they keep the placement from OnEnable or from the last
// bounds() call, which saves comparing them before every query.
void PhysicsWorld::SyncAll() {
    for (Collider* c : colliders)
        if (!c->isStatic) SyncCollider(c);
}

// Makes room when a collider joins, so that a usual step need not allocate. Growth at least
// doubles, so enabling colliders one by one does not reallocate each time: 5 colliders need 10
// pairs, and a buffer of 8 goes to 16. Two pairs per collider is an estimate; push_back still
// grows a buffer beyond it.
void PhysicsWorld::ReserveOverlaps() {
    const size_t need = 2 * colliders.size();
    for (auto* buffer : {&pairs, &scratch})
        if (buffer->capacity() < need) buffer->reserve(std::max(need, 2 * buffer->capacity()));
    for (auto* buffer : {&events, &dispatching})
        if (buffer->capacity() < need) buffer->reserve(std::max(need, 2 * buffer->capacity()));
    if (found.capacity() < colliders.size()) found.reserve(std::max(colliders.size(), 2 * found.capacity()));
}

bool ColliderLive(const Collider* c) {
    return c && c->body() && c->body()->inWorld && c->IsActiveAndEnabled();
}

// Brings Bullet's copy in line with the collider: shape first, then scaling, then placement. The
// collider must already have a body.
void SyncCollider(Collider* c) {
    // A rebuilt shape starts with unit scaling, so this has to come before the scaling is compared
    // and set.
    c->RefreshShape();
    Collider::Body* b = c->body();
    Transform* t = c->GetTransform();
    const Vector3 scale = t->LossyScale();
    // Never quite zero: a shape scaled to zero divides by its scale when scaled again and would
    // stay without extent (an object that grows in from nothing, or shrinks and comes back).
    constexpr float kLeast = 1e-4f;
    const Vector3 abs{std::max(std::fabs(scale.x), kLeast), std::max(std::fabs(scale.y), kLeast), std::max(std::fabs(scale.z), kLeast)};
    btVector3 scaling;
    if (b->kind == Collider::Body::Kind::Sphere) {
        // A sphere stays round, so the largest axis decides: scale (1, 3, 2) triples the radius.
        const float s = std::max({abs.x, abs.y, abs.z});
        scaling = btVector3(s, s, s);
    } else if (b->kind == Collider::Body::Kind::Capsule) {
        // The cross-section has to stay round, so x and z share the larger factor while y
        // stretches the part between the caps: scale (2, 3, 1) becomes (2, 3, 2).
        const float r = std::max(abs.x, abs.z);
        scaling = btVector3(r, abs.y, r);
    } else {
        scaling = Bt(abs);
    }
    // Shapes are built around their own origin, so the collider's local centre goes into the
    // object's position instead.
    const Vector3 origin = t->TransformPoint(b->center);
    const Quaternion q = t->Rotation();
    btTransform tr;
    tr.setOrigin(Bt(origin));
    tr.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    // A collider that did not move keeps its bounds in the broadphase.
    bool moved = false;
    // Setting a new scaling on a triangle mesh shape makes Bullet rebuild its tree, another reason
    // to do it only on a change.
    if (!(b->shape->getLocalScaling() == scaling)) {
        b->shape->setLocalScaling(scaling);
        moved = true;
    }
    if (!(b->object.getWorldTransform() == tr)) {
        b->object.setWorldTransform(tr);
        moved = true;
    }
    // During OnEnable the object has no broadphase entry yet; adding it afterwards computes the
    // bounds.
    if (moved && b->inWorld) PhysicsWorld::Get().world.updateSingleAabb(&b->object);
}

namespace {

// The common filter of the ray queries. A layer is a bit number in the mask: layer 3 passes when
// bit value 8 is set.
bool Accept(const btCollisionObject* obj, int32_t mask, bool triggers) {
    auto* c = static_cast<Collider*>(obj->getUserPointer());
    if (!c || !c->IsActiveAndEnabled()) return false;
    if (!triggers && c->isTrigger) return false;
    const int32_t layer = c->GetGameObject()->Layer();
    return (mask & (1 << layer)) != 0;
}

}  // namespace

bool QueryAccepts(const btCollisionObject* obj, int32_t mask, bool triggers) { return Accept(obj, mask, triggers); }

// One side is enough: the pair is excluded if either collider excludes the other's layer.
bool LayersExcluded(const Collider* a, const Collider* b) {
    const int32_t la = a->GetGameObject()->Layer(), lb = b->GetGameObject()->Layer();
    return (a->excludeLayers & (1 << lb)) != 0 || (b->excludeLayers & (1 << la)) != 0;
}

namespace {

// Filtering happens in needsCollision, ahead of the exact ray test, so a refused collider cannot
// hide an accepted one behind it.
struct MaskedClosest : btCollisionWorld::ClosestRayResultCallback {
    int32_t mask;
    bool triggers;
    MaskedClosest(const btVector3& from, const btVector3& to, int32_t m, bool t)
        : ClosestRayResultCallback(from, to), mask(m), triggers(t) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accept(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
};

// Keeps the nearest `capacity` hits in a caller buffer, sorted by distance.
struct MaskedBuffer : btCollisionWorld::RayResultCallback {
    int32_t mask;
    bool triggers;
    RaycastHit* hits;
    int capacity;
    int count = 0;
    btVector3 from, to;
    float length;
    MaskedBuffer(const btVector3& f, const btVector3& t, float len, int32_t m, bool tr, RaycastHit* h, int cap)
        : mask(m), triggers(tr), hits(h), capacity(cap), from(f), to(t), length(len) {}
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        return Accept(static_cast<btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    // Bullet calls this in no fixed order of distance, so each hit is inserted where it belongs.
    // With room for two and distances 3 and 7 held, a hit at 5 replaces the 7, while one at 9 is
    // dropped.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorld) override {
        const float d = r.m_hitFraction * length;
        auto* c = static_cast<Collider*>(r.m_collisionObject->getUserPointer());
        // One hit per collider: a mesh may report several triangles.
        for (int i = 0; i < count; ++i)
            if (hits[i].collider == c) {
                if (d >= hits[i].distance) return 1;
                // The new hit is nearer than the one recorded for this collider. Closing the gap
                // keeps the array sorted and leaves a slot for the insertion below.
                std::copy(hits + i + 1, hits + count, hits + i);
                --count;
                break;
            }
        if (count == capacity && d >= hits[count - 1].distance) return 1;
        RaycastHit h;
        h.collider = c;
        h.point = Ev(from.lerp(to, r.m_hitFraction));
        // The normal may come in the object's own space; then its rotation turns it into world
        // space.
        const btVector3 n = normalInWorld ? r.m_hitNormalLocal
                                          : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        h.normal = Ev(n);
        h.distance = d;
        // In a full buffer the last slot holds the farthest hit, which the test above has shown to
        // be farther than this one, so it is given up.
        int at = count < capacity ? count++ : capacity - 1;
        while (at > 0 && hits[at - 1].distance > d) {
            hits[at] = hits[at - 1];
            --at;
        }
        hits[at] = h;
        m_closestHitFraction = 1;  // keep looking at every hit
        return 1;
    }
};

// Gathers the distinct colliders that touch `self`; both `self` and `out` must be set before the
// contact test. Other triggers are accepted as well as solid colliders.
struct OverlapCollector : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* self;
    std::vector<Collider*>* out;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* obj = static_cast<btCollisionObject*>(proxy->m_clientObject);
        if (obj == self) return false;
        auto* c = static_cast<Collider*>(obj->getUserPointer());
        return c && c->IsActiveAndEnabled() && !LayersExcluded(static_cast<const Collider*>(self->getUserPointer()), c);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* a, int, int,
                             const btCollisionObjectWrapper* b, int, int) override {
        // Bullet also reports points of shapes that are close but still apart, with a positive
        // distance. Those are no overlap.
        if (cp.getDistance() > 0) return 0;
        // Bullet may put `self` on either side of the contact, so the other one has to be picked
        // out.
        const btCollisionObject* o = a->getCollisionObject() == self ? b->getCollisionObject() : a->getCollisionObject();
        auto* c = static_cast<Collider*>(o->getUserPointer());
        // One collider can yield several contact points, and a second entry would become a
        // duplicate pair.
        if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return 0;
    }
};

// Calls one handler method on the active behaviours of the object that implement TriggerHandler.
// An exception is logged and the remaining handlers still run.
template <void (TriggerHandler::*Fn)(Collider*)>
void Dispatch(Collider* on, Collider* other) {
    GameObject* go = on->GetGameObject();
    const size_t n = go->ComponentCount();
    // The count from the start leaves out components that a handler adds during the loop; the
    // current count ends it early if some were removed.
    for (size_t i = 0; i < n && i < go->ComponentCount(); ++i) {
        Component* c = go->GetComponentAt(i);
        auto* b = c ? c->AsBehaviour() : nullptr;
        if (!b || !b->IsActiveAndEnabled()) continue;
        if (auto* h = dynamic_cast<TriggerHandler*>(b)) {
            try {
                (h->*Fn)(other);
            } catch (...) {
                Log::Exception(std::current_exception());
            }
        }
    }
}

// The first side's handlers may switch off either collider, so the second side is told only if
// both are still live.
template <void (TriggerHandler::*Fn)(Collider*)>
void DispatchPair(Collider* trigger, Collider* other) {
    Dispatch<Fn>(trigger, other);
    if (ColliderLive(trigger) && ColliderLive(other)) Dispatch<Fn>(other, trigger);
}

// Finishes all bookkeeping before the first handler runs, so that handlers, and removals they
// cause, already see this collider as gone.
void RemoveFromWorld(Collider* c) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.world.removeCollisionObject(&c->body()->object);
    std::erase(w.colliders, c);
    c->body()->inWorld = false;
    // Pairs with this collider end now. They are moved to the end of the world's buffer of ending
    // pairs, which keeps its room between removals; a handler may remove further colliders
    // meanwhile, whose pairs go after these and are gone again before these are read on.
    const auto involves = [c](const PhysicsWorld::Pair& p) { return p.trigger == c || p.other == c; };
    const size_t count = static_cast<size_t>(std::count_if(w.pairs.begin(), w.pairs.end(), involves));
    if (count == 0) return;
    std::vector<PhysicsWorld::Pair>& ending = w.ending;
    const size_t from = ending.size();
    if (ending.capacity() < from + count) ending.reserve(std::max(from + count, 2 * ending.capacity()));
    for (const auto& p : w.pairs)
        if (involves(p)) ending.push_back(p);
    // Has to happen before the dispatch: a nested removal would otherwise find these pairs again
    // and raise their exits twice.
    std::erase_if(w.pairs, involves);
    for (size_t i = from; i < from + count; ++i) {
        // A copy, because a nested removal may grow the buffer and move its elements.
        const PhysicsWorld::Pair p = ending[i];
        // Calls Dispatch for each side directly: DispatchPair would leave out the second, as the
        // removed collider no longer counts as live.
        Dispatch<&TriggerHandler::OnTriggerExit>(p.trigger, p.other);
        Dispatch<&TriggerHandler::OnTriggerExit>(p.other, p.trigger);
    }
    // Back to the size found on entry, not to empty, so an outer removal still in its loop keeps
    // its entries.
    ending.resize(from);
}

// Appends a box as 8 corners and 12 triangles. In the corner number bit 0 chooses x, bit 1 y and
// bit 2 z, a set bit meaning the positive side: corner 6 is (-x, +y, +z). The face table relies on
// this numbering.
void AppendBox(const btTransform& tr, const btVector3& half, std::vector<float>& v, std::vector<int>& t) {
    // Indices continue after the vertices already there: 24 floats are 8 vertices, so this box
    // starts at 8.
    const int base = static_cast<int>(v.size() / 3);
    for (int i = 0; i < 8; ++i) {
        const btVector3 local((i & 1) ? half.x() : -half.x(), (i & 2) ? half.y() : -half.y(),
                              (i & 4) ? half.z() : -half.z());
        const btVector3 w = tr(local);
        v.push_back(w.x());
        v.push_back(w.y());
        v.push_back(w.z());
    }
    // Counter-clockwise seen from outside with y up (Recast's winding: up faces walkable).
    static const int faces[12][3] = {{2, 6, 7}, {2, 7, 3}, {0, 1, 5}, {0, 5, 4}, {0, 4, 6}, {0, 6, 2},
                                     {1, 3, 7}, {1, 7, 5}, {0, 2, 3}, {0, 3, 1}, {4, 5, 7}, {4, 7, 6}};
    for (const auto& f : faces)
        for (int k = 0; k < 3; ++k) t.push_back(base + f[k]);
}

}  // namespace

// A collider still in the world leaves it first, or Bullet and the engine's lists would go on
// pointing to it.
Collider::~Collider() {
    if (body_ && body_->inWorld) RemoveFromWorld(this);
    delete body_;
}

// Rebuilds the Bullet shape when the collider's fields differ from those it was built from, so
// callers can change size or centre freely and the next sync picks it up.
void Collider::RefreshShape() {
    // Starts at zero because a shape fills only its own slots, while all eight are compared.
    float now[8] = {};
    ShapeParams(now);
    if (std::equal(now, now + 8, body_->params)) return;
    const bool was = body_->inWorld;
    PhysicsWorld& w = PhysicsWorld::Get();
    // Bullet ties cached contacts and bounds to the shape, so the object is taken out during the
    // swap. The engine's own lists keep the collider, so no exit event is raised.
    if (was) w.world.removeCollisionObject(&body_->object);
    // The mesh shape refers to the triangle data, so the shape goes before the mesh.
    body_->shape.reset();
    body_->mesh.reset();
    MakeShape(*body_);
    std::copy(now, now + 8, body_->params);
    body_->object.setCollisionShape(body_->shape.get());
    if (was) w.world.addCollisionObject(&body_->object);
}

// The body is made on the first enabling and kept through later disabling, so enabling again only
// syncs it and adds it to the world.
void Collider::OnEnable() {
    if (!body_) {
        body_ = new Body();
        MakeShape(*body_);
        ShapeParams(body_->params);
        body_->object.setCollisionShape(body_->shape.get());
        body_->object.setUserPointer(this);
    }
    if (!body_->inWorld) {
        // Comes before adding, so Bullet computes the first bounds from the right pose. SyncAll
        // does not do this later for a static collider.
        SyncCollider(this);
        PhysicsWorld& w = PhysicsWorld::Get();
        w.world.addCollisionObject(&body_->object);
        w.colliders.push_back(this);
        w.ReserveOverlaps();
        body_->inWorld = true;
    }
}

void Collider::OnDisable() {
    if (body_ && body_->inWorld) RemoveFromWorld(this);
}

Rigidbody* Collider::attachedRigidbody() const { return GetComponentInParent<Rigidbody>(); }

// A collider that was never enabled has no body and gives default bounds. Otherwise it is synced
// first, static or not, so the result fits the transform at the time of the call.
Bounds Collider::bounds() const {
    Bounds b;
    if (!body_) return b;
    SyncCollider(const_cast<Collider*>(this));
    btVector3 mn, mx;
    body_->shape->getAabb(body_->object.getWorldTransform(), mn, mx);
    b.SetMinMax(Ev(mn), Ev(mx));
    return b;
}

void BoxCollider::MakeShape(Body& b) {
    b.center = center;
    b.kind = Body::Kind::Box;
    // Kept unscaled; CollectStaticGeometry multiplies it by the shape's current scaling.
    b.half = size * 0.5f;
    b.shape = std::make_unique<btBoxShape>(Bt(size * 0.5f));
    b.shape->setMargin(0);
}

void SphereCollider::MakeShape(Body& b) {
    b.center = center;
    b.kind = Body::Kind::Sphere;
    b.shape = std::make_unique<btSphereShape>(radius);
}

void CapsuleCollider::MakeShape(Body& b) {
    b.center = center;
    b.kind = Body::Kind::Capsule;
    // Bullet wants the distance between the cap centres, while `height` runs from tip to tip:
    // height 2 with radius 0.5 gives 1. A height below twice the radius gives 0, which leaves a
    // sphere.
    const float cyl = std::max(0.0f, height - 2 * radius);
    b.shape = std::make_unique<btCapsuleShape>(radius, cyl);
}

void MeshCollider::MakeShape(Body& b) {
    b.center = Vector3::zero;
    b.kind = Body::Kind::Mesh;
    b.mesh = std::make_unique<btTriangleMesh>();
    const int nv = static_cast<int>(vertices.size());
    for (size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i], c = triangles[i + 1], d = triangles[i + 2];
        // A triangle that points outside the vertex array is left out and the others still
        // collide. An incomplete triple at the end is ignored by the loop condition.
        if (a < 0 || c < 0 || d < 0 || a >= nv || c >= nv || d >= nv) continue;
        b.mesh->addTriangle(Bt(vertices[a]), Bt(vertices[c]), Bt(vertices[d]), false);
    }
    if (b.mesh->getNumTriangles() == 0) {
        // An empty mesh collides with nothing: a degenerate box far below stands in.
        b.shape = std::make_unique<btBoxShape>(btVector3(0, 0, 0));
        b.kind = Body::Kind::Box;
        return;
    }
    // The shape refers to the triangle mesh without owning it, so the body has to keep both.
    b.shape = std::make_unique<btBvhTriangleMeshShape>(b.mesh.get(), true);
}

// Lists the values MakeShape builds from. A new field that affects the shape belongs here too, or
// RefreshShape will not notice its changes.
void BoxCollider::ShapeParams(float o[8]) const {
    o[0] = center.x, o[1] = center.y, o[2] = center.z, o[3] = size.x, o[4] = size.y, o[5] = size.z;
}
void SphereCollider::ShapeParams(float o[8]) const {
    o[0] = center.x, o[1] = center.y, o[2] = center.z, o[3] = radius;
}
void CapsuleCollider::ShapeParams(float o[8]) const {
    o[0] = center.x, o[1] = center.y, o[2] = center.z, o[3] = radius, o[4] = height;
}
// A cheap fingerprint instead of comparing whole arrays: the counts, a few coordinates of the
// first and last vertex, and the version. An edit to a vertex in the middle, or to an index, shows
// only through meshVersion_.
void MeshCollider::ShapeParams(float o[8]) const {
    o[0] = static_cast<float>(vertices.size());
    o[1] = static_cast<float>(triangles.size());
    o[2] = vertices.empty() ? 0 : vertices[0].x + vertices.back().z;
    o[3] = static_cast<float>(meshVersion_ & 0xFFFFFFu);  // exact in a float
    o[4] = vertices.empty() ? 0 : vertices[0].y + vertices.back().x + vertices.back().y;
}

void Rigidbody::OnEnable() {
    auto& l = PhysicsWorld::Get().bodies;
    // Listed at most once, since Simulate would move a body listed twice two times per step.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
}
void Rigidbody::OnDisable() { std::erase(PhysicsWorld::Get().bodies, this); }
Rigidbody::~Rigidbody() { std::erase(PhysicsWorld::Get().bodies, this); }

bool Physics::Raycast(const Ray& ray, RaycastHit* hit, float maxDistance, int32_t layerMask, bool hitTriggers) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncAll();
    // Bullet needs a finite end point, so an infinite distance becomes a million units.
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const Vector3 dir = ray.direction.normalized();
    const btVector3 from = Bt(ray.origin), to = Bt(ray.origin + dir * length);
    MaskedClosest cb(from, to, layerMask, hitTriggers);
    w.world.rayTest(from, to, cb);
    if (!cb.hasHit()) return false;
    if (hit) {
        hit->collider = static_cast<Collider*>(cb.m_collisionObject->getUserPointer());
        hit->point = Ev(cb.m_hitPointWorld);
        hit->normal = Ev(cb.m_hitNormalWorld);
        // The direction was normalised, so the fraction of the ray converts straight to world
        // units: 0.25 of a 40-unit ray is 10.
        hit->distance = cb.m_closestHitFraction * length;
    }
    return true;
}

int Physics::RaycastNonAlloc(const Ray& ray, RaycastHit* hits, int capacity, float maxDistance, int32_t layerMask,
                             bool hitTriggers) {
    // The buffer callback reads its last entry once it is full, which needs a capacity of at least
    // 1.
    if (!hits || capacity <= 0) return 0;
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncAll();
    const float length = std::isfinite(maxDistance) ? maxDistance : 1e6f;
    const Vector3 dir = ray.direction.normalized();
    const btVector3 from = Bt(ray.origin), to = Bt(ray.origin + dir * length);
    MaskedBuffer cb(from, to, length, layerMask, hitTriggers, hits, capacity);
    w.world.rayTest(from, to, cb);
    return cb.count;
}

void Physics::Simulate(float dt) {
    PhysicsWorld& w = PhysicsWorld::Get();
    for (size_t i = 0; i < w.bodies.size(); ++i) {
        Rigidbody* rb = w.bodies[i];
        if (rb->isKinematic || !rb->IsActiveAndEnabled()) continue;
        // Velocity changes before position, so a body at rest already moves in its first step:
        // with dt 0.02 and the default gravity it gains about -0.196 in speed and drops about
        // 0.004. This loop tests no collisions.
        if (rb->useGravity) rb->velocity = rb->velocity + gravity * dt;
        Transform* t = rb->GetTransform();
        t->SetPosition(t->Position() + rb->velocity * dt);
    }
    // Runs after the moves, so the overlaps below belong to the new positions.
    w.SyncAll();
    // Current overlaps of every trigger.
    w.scratch.clear();
    for (Collider* c : w.colliders) {
        if (!c->isTrigger || !c->IsActiveAndEnabled()) continue;
        w.found.clear();
        OverlapCollector cb;
        cb.self = &c->body()->object;
        cb.out = &w.found;
        w.world.contactTest(&c->body()->object, cb);
        for (Collider* o : w.found) w.scratch.push_back({c, o, c->GetInstanceID(), o->GetInstanceID()});
    }
    auto key = [](const PhysicsWorld::Pair& p) { return std::tie(p.triggerId, p.otherId); };
    // The merge walks both lists side by side and needs them in the same order. The old pairs
    // already are: they are the previous step's sorted list, and removals keep its order.
    std::sort(w.scratch.begin(), w.scratch.end(), [&](auto& a, auto& b) { return key(a) < key(b); });
    // Merge the old and new sorted sets into one ordered list of events.
    w.events.clear();
    // Old pairs 1-2 and 1-3 against new pairs 1-3 and 1-5 give an exit for 1-2, a stay for 1-3 and
    // an enter for 1-5.
    size_t i = 0, j = 0;
    while (i < w.pairs.size() || j < w.scratch.size()) {
        if (j == w.scratch.size() || (i < w.pairs.size() && key(w.pairs[i]) < key(w.scratch[j]))) {
            w.events.push_back({w.pairs[i++], PhysicsWorld::Event::Exit});
        } else if (i == w.pairs.size() || key(w.scratch[j]) < key(w.pairs[i])) {
            w.events.push_back({w.scratch[j++], PhysicsWorld::Event::Enter});
        } else {
            w.events.push_back({w.scratch[j++], PhysicsWorld::Event::Stay});
            ++i;
        }
    }
    // The new set is stored before any handler runs, so a collider removed by a handler finds its
    // current pairs there. Swapping also lets the buffers keep their room for the next step.
    w.pairs.swap(w.scratch);
    w.dispatching.swap(w.events);
    for (const auto& e : w.dispatching) {
        // An earlier handler in this loop may have switched off one of the two, so enter and stay
        // need both to be live.
        const bool live = e.kind == PhysicsWorld::Event::Exit || (ColliderLive(e.pair.trigger) && ColliderLive(e.pair.other));
        if (!live) continue;
        // An exit of a destroyed collider was raised when it left the world.
        if (e.kind == PhysicsWorld::Event::Exit) {
            // Compares addresses without reading through them, because the collider may no longer
            // exist.
            auto alive = [&](Collider* c) { return std::find(w.colliders.begin(), w.colliders.end(), c) != w.colliders.end(); };
            if (!alive(e.pair.trigger) || !alive(e.pair.other)) continue;
            DispatchPair<&TriggerHandler::OnTriggerExit>(e.pair.trigger, e.pair.other);
        } else if (e.kind == PhysicsWorld::Event::Enter) {
            DispatchPair<&TriggerHandler::OnTriggerEnter>(e.pair.trigger, e.pair.other);
        } else {
            DispatchPair<&TriggerHandler::OnTriggerStay>(e.pair.trigger, e.pair.other);
        }
    }
    w.dispatching.clear();
}

// Appends world-space triangles after whatever the arrays hold. What counts as static is a solid,
// active collider with no Rigidbody on it or above it; the isStatic flag is not consulted. A null
// root takes in the whole world, otherwise only colliders at or below it.
void Physics::CollectStaticGeometry(const GameObject* root, int32_t layerMask, std::vector<float>& verts,
                                    std::vector<int>& tris) {
    PhysicsWorld& w = PhysicsWorld::Get();
    w.SyncAll();
    const auto collected = [root, layerMask](const Collider* c) {
        if (c->isTrigger || !c->IsActiveAndEnabled() || c->attachedRigidbody()) return false;
        if ((layerMask & (1 << c->GetGameObject()->Layer())) == 0) return false;
        if (!root) return true;
        for (const Transform* t = c->GetTransform(); t; t = t->Parent())
            if (t->GetGameObject() == root) return true;
        return false;
    };
    // Room for all of it first: a scene's walls are hundreds of boxes.
    size_t floats = verts.size(), indices = tris.size();
    for (const Collider* c : w.colliders) {
        if (!collected(c)) continue;
        if (c->body()->kind == Collider::Body::Kind::Mesh) {
            const auto* mc = static_cast<const MeshCollider*>(c);
            floats += 3 * mc->vertices.size();
            indices += mc->triangles.size();
        } else {
            floats += 3 * 8;
            indices += 3 * 12;
        }
    }
    verts.reserve(floats);
    tris.reserve(indices);
    for (Collider* c : w.colliders) {
        if (!collected(c)) continue;
        Collider::Body* b = c->body();
        const btTransform& tr = b->object.getWorldTransform();
        if (b->kind == Collider::Body::Kind::Box) {
            // The scaling is the one SyncCollider set: a half extent of 0.5 at scale 4 gives 2.
            const btVector3 half = Bt(b->half) * b->shape->getLocalScaling();
            AppendBox(tr, half, verts, tris);
        } else if (b->kind == Collider::Body::Kind::Mesh) {
            auto* mc = static_cast<MeshCollider*>(c);
            const Transform* t = c->GetTransform();
            const int base = static_cast<int>(verts.size() / 3);
            // Appends every vertex, even one no valid triangle uses, so an index needs only the
            // base added: with 10 vertices already there, index 2 becomes 12.
            for (const Vector3& v : mc->vertices) {
                const Vector3 p = t->TransformPoint(v);
                verts.push_back(p.x);
                verts.push_back(p.y);
                verts.push_back(p.z);
            }
            const int nv = static_cast<int>(mc->vertices.size());
            for (size_t i = 0; i + 2 < mc->triangles.size(); i += 3) {
                const int a = mc->triangles[i], d = mc->triangles[i + 1], e = mc->triangles[i + 2];
                // The same test as in MakeShape, so the triangles collected are those that
                // collide.
                if (a < 0 || d < 0 || e < 0 || a >= nv || d >= nv || e >= nv) continue;
                tris.push_back(base + a);
                tris.push_back(base + d);
                tris.push_back(base + e);
            }
        } else {
            // Spheres and capsules block as their bounding boxes.
            btVector3 mn, mx;
            // Measured without position or rotation, so half the span is the scaled half extent.
            // The box is then placed at the collider's centre, aligned with the world axes.
            b->shape->getAabb(btTransform::getIdentity(), mn, mx);
            btTransform at;
            at.setIdentity();
            at.setOrigin(tr.getOrigin());
            AppendBox(at, (mx - mn) * 0.5f, verts, tris);
        }
    }
}

// Counts the colliders now in the world; disabled ones have left the list.
int Physics::ColliderCount() { return static_cast<int>(PhysicsWorld::Get().colliders.size()); }

}  // namespace engine
