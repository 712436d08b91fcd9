#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <iterator>
#include <optional>
#include <utility>
#include <variant>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

struct RigidBody::Impl {
    // Shapes and body in one allocation per rigid body, remade in place at each enable.
    std::variant<std::monostate, btBoxShape, btSphereShape, btCapsuleShape> shape;
    std::optional<btCompoundShape> compound;  // holds the shape at its centre offset
    std::optional<btRigidBody> body;
    // What the shapes were made from (kind, centre, size, radius, height, scale): an enable with
    // the same keeps them.
    std::array<float, 12> made{};
};

namespace {

constexpr float kTouchMargin = 0.02f;
constexpr size_t kManifoldPoints = MANIFOLD_CACHE_SIZE;  // the most points a manifold keeps

using BodyPair = std::pair<RigidBody*, RigidBody*>;

// One manifold's contacts of an ordered pair, seen from each side.
struct PairContacts {
    BodyPair key;
    int manifold = 0;
    bool enter = false;
    Collision first, second;
};


struct DynWorld {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<RigidBody*> bodies;
    std::vector<BodyPair> touching;  // pairs in contact after the last step, sorted
    std::vector<BodyPair> touchingNext;
    std::vector<PairContacts> pairs;  // kept between steps so their lists keep their room
    // Storage of destroyed bodies with their shapes, for the next bodies made (dropped and
    // picked objects come and go by the dozen).
    static constexpr size_t kSpareImpls = 64;
    std::vector<RigidBody::Impl*> spare;
    DynWorld() {
        world.setGravity(btVector3(0, -9.81f, 0));
        spare.reserve(kSpareImpls);
    }
};

DynWorld& W() {
    static DynWorld* w = new DynWorld();  // lives for the process: bodies may go at exit
    static const bool stepped = (PhysicsWorld::Get(), true);  // the frame loop's fixed-step hook
    (void)stepped;
    return *w;
}

btTransform PoseOf(Transform* t) {
    const Vector3 p = t->Position();
    const Quaternion q = t->Rotation();
    btTransform tr;
    tr.setOrigin(Bt(p));
    tr.setRotation(btQuaternion(q.x, q.y, q.z, q.w));
    return tr;
}

}  // namespace

RigidBody::~RigidBody() {
    if (!impl_) return;
    if (impl_->body && impl_->body->isInWorld()) OnDisable();
    impl_->body.reset();
    auto& spare = W().spare;
    if (spare.size() < DynWorld::kSpareImpls)
        spare.push_back(impl_);
    else
        delete impl_;
}

void RigidBody::OnEnable() {
    auto& w = W();
    const Vector3 s = GetTransform()->LossyScale();
    const std::array<float, 12> params{float(static_cast<int>(shape)), center.x, center.y, center.z, size.x, size.y,
                                       size.z, radius, height, std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)};
    if (!impl_ && !w.spare.empty()) {
        // A spare whose shapes fit, else the last one.
        auto fits = std::find_if(w.spare.rbegin(), w.spare.rend(), [&](const Impl* i) { return i->made == params; });
        auto taken = fits != w.spare.rend() ? std::prev(fits.base()) : std::prev(w.spare.end());
        impl_ = *taken;
        w.spare.erase(taken);
    }
    if (!impl_) impl_ = new Impl();
    // A body enabled again is made anew: a fresh body's state, in the same storage.
    impl_->body.reset();
    if (!impl_->compound || params != impl_->made) {
        impl_->compound.reset();
        btCollisionShape* child = nullptr;
        switch (shape) {
            case Shape::Box: child = &impl_->shape.emplace<btBoxShape>(Bt(size * 0.5f)); break;
            case Shape::Sphere: child = &impl_->shape.emplace<btSphereShape>(radius); break;
            case Shape::Capsule:
                child = &impl_->shape.emplace<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius));
                break;
        }
        child->setLocalScaling(btVector3(params[9], params[10], params[11]));
        impl_->compound.emplace();
        btTransform local;
        local.setIdentity();
        local.setOrigin(Bt(center));
        impl_->compound->addChildShape(local, child);
        impl_->made = params;
    }
    const bool dynamic = !isKinematic && mass > 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) impl_->compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? mass : 0.0f, nullptr, &*impl_->compound, inertia);
    info.m_startWorldTransform = PoseOf(GetTransform());
    info.m_restitution = restitution;
    info.m_friction = friction;
    info.m_linearDamping = std::clamp(drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(angularDrag, 0.0f, 1.0f);
    impl_->body.emplace(info);
    impl_->body->setUserPointer(this);
    if (!dynamic) {
        impl_->body->setCollisionFlags(impl_->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        impl_->body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        impl_->body->setActivationState(DISABLE_DEACTIVATION);
    }
    w.world.addRigidBody(&*impl_->body);
    if (dynamic && !useGravity) impl_->body->setGravity(btVector3(0, 0, 0));
    w.bodies.push_back(this);
}

void RigidBody::OnDisable() {
    auto& w = W();
    if (impl_ && impl_->body && impl_->body->isInWorld()) w.world.removeRigidBody(&*impl_->body);
    w.bodies.erase(std::remove(w.bodies.begin(), w.bodies.end(), this), w.bodies.end());
    std::erase_if(w.touching, [this](const BodyPair& p) { return p.first == this || p.second == this; });
}

void RigidBody::AddForce(const Vector3& force, ForceMode mode) {
    if (!impl_ || !impl_->body) return;
    if (mode == ForceMode::Impulse)
        impl_->body->applyCentralImpulse(Bt(force));
    else
        impl_->body->applyCentralForce(Bt(force));
}

void RigidBody::AddTorque(const Vector3& torque, ForceMode mode) {
    if (!impl_ || !impl_->body) return;
    if (mode == ForceMode::Impulse)
        impl_->body->applyTorqueImpulse(Bt(torque));
    else
        impl_->body->applyTorque(Bt(torque));
}

Vector3 RigidBody::Velocity() const { return impl_ && impl_->body ? Ev(impl_->body->getLinearVelocity()) : Vector3{}; }
void RigidBody::SetVelocity(const Vector3& v) {
    if (impl_ && impl_->body) impl_->body->setLinearVelocity(Bt(v));
}
Vector3 RigidBody::AngularVelocity() const {
    return impl_ && impl_->body ? Ev(impl_->body->getAngularVelocity()) : Vector3{};
}

void RigidBody::AddForceAtPosition(const Vector3& force, const Vector3& position, ForceMode mode) {
    if (!impl_ || !impl_->body) return;
    const btVector3 rel = Bt(position) - impl_->body->getCenterOfMassPosition();
    if (mode == ForceMode::Impulse)
        impl_->body->applyImpulse(Bt(force), rel);
    else
        impl_->body->applyForce(Bt(force), rel);
}

void RigidBody::SetDrag(float value) {
    drag = value;
    if (impl_ && impl_->body) impl_->body->setDamping(std::clamp(drag, 0.0f, 1.0f), std::clamp(angularDrag, 0.0f, 1.0f));
}

void RigidBodyWorld::SetGravity(const Vector3& g) { W().world.setGravity(Bt(g)); }
int32_t RigidBodyWorld::BodyCount() { return static_cast<int32_t>(W().bodies.size()); }

void RigidBodyWorld::Step(float dt) {
    auto& w = W();
    if (dt <= 0) return;
    for (RigidBody* b : w.bodies) {
        btRigidBody* rb = &*b->impl()->body;
        if (rb->isStaticOrKinematicObject()) rb->setWorldTransform(PoseOf(b->GetTransform()));
    }
    w.world.stepSimulation(dt, 0);
    for (RigidBody* b : w.bodies) {
        btRigidBody* rb = &*b->impl()->body;
        if (rb->isStaticOrKinematicObject()) continue;
        const btTransform& tr = rb->getWorldTransform();
        const btQuaternion q = tr.getRotation();
        b->GetTransform()->SetPosition(Ev(tr.getOrigin()));
        b->GetTransform()->SetRotation(Quaternion(q.x(), q.y(), q.z(), q.w()));
    }
    // Contacts of this step, by ordered pair, with points and normals seen from each side. The
    // lists are the world's, reused from step to step; a handler stepping the world gets fresh ones.
    std::vector<PairContacts> pairs = std::move(w.pairs);
    size_t used = 0;
    const int n = w.dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = w.dispatcher.getManifoldByIndexInternal(i);
        auto* a = static_cast<RigidBody*>(m->getBody0()->getUserPointer());
        auto* c = static_cast<RigidBody*>(m->getBody1()->getUserPointer());
        if (!a || !c) continue;
        const bool swap = c < a;
        const BodyPair key = swap ? std::make_pair(c, a) : std::make_pair(a, c);
        PairContacts* entry = nullptr;
        for (int k = 0; k < m->getNumContacts(); ++k) {
            const btManifoldPoint& p = m->getContactPoint(k);
            // Points Bullet keeps within its breaking threshold: a resting body stays in touch.
            if (p.getDistance() > kTouchMargin) continue;
            if (!entry) {
                if (used == pairs.size()) {
                    // Room for a manifold's points at once: a new pair's lists do not grow point by point.
                    PairContacts& added = pairs.emplace_back();
                    added.first.contacts.reserve(kManifoldPoints);
                    added.second.contacts.reserve(kManifoldPoints);
                }
                entry = &pairs[used++];
                entry->key = key;
                entry->manifold = i;
                entry->first.other = key.second;
                entry->second.other = key.first;
                entry->first.contacts.clear();
                entry->second.contacts.clear();
            }
            // Bullet's normal on B points from B towards A.
            const Vector3 nb = Ev(p.m_normalWorldOnB);
            ContactPoint onA{Ev(p.getPositionWorldOnB()), nb};
            ContactPoint onB{Ev(p.getPositionWorldOnA()), nb * -1.0f};
            entry->first.contacts.push_back(swap ? onB : onA);
            entry->second.contacts.push_back(swap ? onA : onB);
        }
    }
    // By pair, then manifold order; a pair's later manifolds join its first.
    std::sort(pairs.begin(), pairs.begin() + ptrdiff_t(used), [](const PairContacts& x, const PairContacts& y) {
        return x.key != y.key ? x.key < y.key : x.manifold < y.manifold;
    });
    size_t count = 0;
    for (size_t i = 0; i < used; ++i) {
        if (count && pairs[count - 1].key == pairs[i].key) {
            auto& into = pairs[count - 1];
            into.first.contacts.insert(into.first.contacts.end(), pairs[i].first.contacts.begin(),
                                       pairs[i].first.contacts.end());
            into.second.contacts.insert(into.second.contacts.end(), pairs[i].second.contacts.begin(),
                                        pairs[i].second.contacts.end());
            continue;
        }
        if (count != i) std::swap(pairs[count], pairs[i]);
        ++count;
    }
    w.touchingNext.clear();
    for (size_t i = 0; i < count; ++i) {
        pairs[i].enter = !std::binary_search(w.touching.begin(), w.touching.end(), pairs[i].key);
        w.touchingNext.push_back(pairs[i].key);
    }
    std::swap(w.touching, w.touchingNext);
    for (size_t i = 0; i < count; ++i) {
        const PairContacts& pair = pairs[i];
        // A handler may disable a body: later events of that pair still carry their lists.
        (pair.enter ? pair.key.first->onCollisionEnter : pair.key.first->onCollisionStay).Invoke(pair.first);
        (pair.enter ? pair.key.second->onCollisionEnter : pair.key.second->onCollisionStay).Invoke(pair.second);
    }
    w.pairs = std::move(pairs);
}

}  // namespace engine
