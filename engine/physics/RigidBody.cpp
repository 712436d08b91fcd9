#include "engine/physics/RigidBody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <memory>
#include <utility>

#include "engine/core/Transform.h"
#include "engine/physics/PhysicsInternal.h"

namespace engine {

struct RigidBody::Impl {
    std::unique_ptr<btCollisionShape> shape;
    std::unique_ptr<btCompoundShape> compound;  // holds the shape at its centre offset
    std::unique_ptr<btRigidBody> body;
};

namespace {

constexpr float kTouchMargin = 0.02f;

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
    DynWorld() { world.setGravity(btVector3(0, -9.81f, 0)); }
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
    if (impl_ && impl_->body && impl_->body->isInWorld()) OnDisable();
    delete impl_;
}

void RigidBody::OnEnable() {
    auto& w = W();
    if (!impl_) impl_ = new Impl();
    const Vector3 s = GetTransform()->LossyScale();
    switch (shape) {
        case Shape::Box: impl_->shape = std::make_unique<btBoxShape>(Bt(size * 0.5f)); break;
        case Shape::Sphere: impl_->shape = std::make_unique<btSphereShape>(radius); break;
        case Shape::Capsule:
            impl_->shape = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2 * radius));
            break;
    }
    impl_->shape->setLocalScaling(btVector3(std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)));
    impl_->compound = std::make_unique<btCompoundShape>();
    btTransform local;
    local.setIdentity();
    local.setOrigin(Bt(center));
    impl_->compound->addChildShape(local, impl_->shape.get());
    const bool dynamic = !isKinematic && mass > 0;
    btVector3 inertia(0, 0, 0);
    if (dynamic) impl_->compound->calculateLocalInertia(mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(dynamic ? mass : 0.0f, nullptr, impl_->compound.get(), inertia);
    info.m_startWorldTransform = PoseOf(GetTransform());
    info.m_restitution = restitution;
    info.m_friction = friction;
    info.m_linearDamping = std::clamp(drag, 0.0f, 1.0f);
    info.m_angularDamping = std::clamp(angularDrag, 0.0f, 1.0f);
    impl_->body = std::make_unique<btRigidBody>(info);
    impl_->body->setUserPointer(this);
    if (!dynamic) {
        impl_->body->setCollisionFlags(impl_->body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
        impl_->body->setActivationState(DISABLE_DEACTIVATION);
    } else {
        impl_->body->setActivationState(DISABLE_DEACTIVATION);
    }
    w.world.addRigidBody(impl_->body.get());
    if (dynamic && !useGravity) impl_->body->setGravity(btVector3(0, 0, 0));
    w.bodies.push_back(this);
}

void RigidBody::OnDisable() {
    auto& w = W();
    if (impl_ && impl_->body && impl_->body->isInWorld()) w.world.removeRigidBody(impl_->body.get());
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
        btRigidBody* rb = b->impl()->body.get();
        if (rb->isStaticOrKinematicObject()) rb->setWorldTransform(PoseOf(b->GetTransform()));
    }
    w.world.stepSimulation(dt, 0);
    for (RigidBody* b : w.bodies) {
        btRigidBody* rb = b->impl()->body.get();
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
                if (used == pairs.size()) pairs.emplace_back();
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
