/*
 * Moves an agent along a Detour path corridor over the current mesh. Settle snaps the agent to the
 * mesh and seeds the corridor, Plan fills it with polygons leading to the stored destination, and
 * Update re-reads its corners, steers, and moves first the corridor and then the transform. Settle
 * has to succeed before Plan, because a plan starts at the corridor's first polygon and position.
 * The agent list, the query and the polygon buffer are shared through NavMesh::Impl, so agents
 * overwrite each other's search results there.
 */
#include "engine/nav/NavAgent.h"

#include <DetourCommon.h>
#include <DetourPathCorridor.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/nav/NavInternal.h"

namespace engine {

namespace {
// Capacity of the corridor; Plan caps its search with it, so a longer path is cut and counts as
// partial.
constexpr int kMaxPath = 256;
constexpr int kMaxCorners = 16;
constexpr float kHorizon = 1.5f;  // seconds of look-ahead for avoidance

Vector3 V(const float* f) { return {f[0], f[1], f[2]}; }
}  // namespace

// Steering starts from the corridor's position, not the transform's. Corners, flags and remaining
// are a snapshot that holds until the next FindCorners.
struct NavAgent::Impl {
    dtPathCorridor corridor;
    dtQueryFilter filter;
    bool onMesh = false;
    float corners[kMaxCorners * 3];
    unsigned char flags[kMaxCorners];
    dtPolyRef cornerPolys[kMaxCorners];
    int cornerCount = 0;
    float remaining = 0;
    Impl() { corridor.init(kMaxPath); }

    // Sums the legs from the corridor position through the corners found: from (0,0,0) by (3,0,0)
    // to (3,0,4) gives 3 + 4 = 7. On a path with more corners than the buffer holds, the sum
    // covers just the part up to the last one returned.
    void FindCorners(dtNavMeshQuery* q) {
        cornerCount = corridor.findCorners(corners, flags, cornerPolys, kMaxCorners, q, &filter);
        const float* pos = corridor.getPos();
        float sum = 0;
        const float* prev = pos;
        for (int i = 0; i < cornerCount; ++i) {
            sum += dtVdist(prev, &corners[i * 3]);
            prev = &corners[i * 3];
        }
        remaining = sum;
    }
    // A full buffer can stop at a corner in mid-path; the end flag tells that case from the real
    // end.
    bool EndsAtLast() const { return cornerCount > 0 && (flags[cornerCount - 1] & DT_STRAIGHTPATH_END); }
};

NavAgent::NavAgent() : impl_(std::make_unique<Impl>()) {}

NavAgent::~NavAgent() {
    auto& l = NavMesh::Impl::Get().agents;
    // The list holds raw pointers, so the agent must leave it before its memory goes.
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void NavAgent::OnEnable() {
    auto& l = NavMesh::Impl::Get().agents;
    // A second entry would notify the agent twice per bake and count it twice in avoidance.
    if (std::find(l.begin(), l.end(), this) == l.end()) l.push_back(this);
    Settle();
    // The destination survives a disable, so enabling resumes the walk from wherever the agent now
    // stands.
    if (hasDestination_) Plan();
}

void NavAgent::OnDisable() {
    auto& l = NavMesh::Impl::Get().agents;
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    velocity_ = Vector3::zero;
}

// Binds the agent to the polygon nearest its transform. onMesh is raised only after the corridor
// is reset, so an early return leaves the agent off the mesh.
void NavAgent::Settle() {
    NavMesh::Impl& m = NavMesh::Impl::Get();
    impl_->onMesh = false;
    impl_->cornerCount = 0;
    if (!m.query) return;
    NavFilter(impl_->filter, areaMask);
    const Vector3 p = GetTransform()->Position();
    if (!NavMesh::ValidPoint(p)) return;
    // These are half extents: radius 0.5 searches 0.5 * 2 + 0.5 = 1.5 to each side.
    float c[3] = {p.x, p.y, p.z}, ext[3] = {radius * 2 + 0.5f, height, radius * 2 + 0.5f}, nearest[3];
    dtPolyRef ref = 0;
    m.query->findNearestPoly(c, ext, &impl_->filter, &ref, nearest);
    if (!ref) return;
    impl_->corridor.reset(ref, nearest);
    impl_->onMesh = true;
    if (updatePosition) GetTransform()->SetPosition(V(nearest));
}

// Polygon references belong to the mesh that made them, so settling must come before planning. An
// agent that finds no polygon loses its path but keeps its destination for a later mesh.
void NavAgent::OnNavMeshChanged() {
    Settle();
    if (hasDestination_ && impl_->onMesh) Plan();
    else if (!impl_->onMesh) {
        hasPath_ = false;
        status_ = NavMeshPathStatus::PathInvalid;
    }
}

bool NavAgent::isOnNavMesh() const { return impl_->onMesh && !NavMesh::Empty(); }

bool NavAgent::Plan() {
    NavMesh::Impl& m = NavMesh::Impl::Get();
    Impl& a = *impl_;
    // Cleared up front, so each failure below leaves no path and an invalid status.
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    a.cornerCount = 0;
    if (!m.query || !a.onMesh) return false;
    NavFilter(a.filter, areaMask);
    const float kExt[3] = {2.0f, 4.0f, 2.0f};
    float t[3] = {destination_.x, destination_.y, destination_.z}, tp[3];
    dtPolyRef tref = 0;
    m.query->findNearestPoly(t, kExt, &a.filter, &tref, tp);
    if (!tref) return false;
    int n = 0;
    m.query->findPath(a.corridor.getFirstPoly(), tref, a.corridor.getPos(), tp, &a.filter, m.polys, &n,
                      std::min(kMaxPath, NavMesh::Impl::kMaxPolys));
    if (n == 0) return false;
    // Detour returns the best path it found even when the target can't be reached; the last
    // polygon then differs from tref.
    const bool complete = m.polys[n - 1] == tref;
    float end[3];
    dtVcopy(end, tp);
    // The corridor's target must lie on its last polygon, so a partial path ends at the point
    // there closest to the target.
    if (!complete) m.query->closestPointOnPoly(m.polys[n - 1], tp, end, nullptr);
    // The corridor copies the polygons, which frees the shared buffer for the next search.
    a.corridor.setCorridor(end, m.polys, n);
    status_ = complete ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial;
    hasPath_ = true;
    a.FindCorners(m.query);
    return true;
}

// Both refusals come before the store, so the earlier destination and path stay in force. Once
// stored, a point stays even if Plan fails, and is tried again on a mesh change, warp or enable.
bool NavAgent::SetDestination(const Vector3& target) {
    if (!NavMesh::ValidPoint(target)) {
        Log::Warning("nav: destination refused (not a finite point)");
        return false;
    }
    if (!isOnNavMesh()) return false;
    destination_ = target;
    hasDestination_ = true;
    pendingFrame_ = Time::FrameCount();
    return Plan();
}

void NavAgent::ResetPath() {
    hasDestination_ = false;
    hasPath_ = false;
    status_ = NavMeshPathStatus::PathInvalid;
    impl_->cornerCount = 0;
    impl_->remaining = 0;
    // Shrinks the corridor to where the agent stands, so it stays on the mesh and can plan again.
    if (impl_->onMesh) impl_->corridor.reset(impl_->corridor.getFirstPoly(), impl_->corridor.getPos());
}

bool NavAgent::Warp(const Vector3& position) {
    if (!NavMesh::ValidPoint(position)) return false;
    // Must precede Settle, which searches around the transform. The transform has moved even when
    // the result is false.
    GetTransform()->SetPosition(position);
    velocity_ = Vector3::zero;
    Settle();
    if (hasDestination_ && impl_->onMesh) Plan();
    return impl_->onMesh;
}

bool NavAgent::CalculatePath(const Vector3& target, NavMeshPath* path) const {
    return NavMesh::CalculatePath(GetTransform()->Position(), target, areaMask, path) &&
           path->status != NavMeshPathStatus::PathInvalid;
}

void NavAgent::SetStopped(bool stopped) {
    stopped_ = stopped;
    if (stopped) velocity_ = Vector3::zero;
}

bool NavAgent::pathPending() const { return pendingFrame_ == Time::FrameCount(); }

// Zero can mean arrived or no path; hasPath tells them apart.
float NavAgent::remainingDistance() const {
    if (!hasPath_) return 0;
    return impl_->remaining;
}

Vector3 NavAgent::steeringTarget() const {
    if (impl_->cornerCount == 0) return GetTransform()->Position();
    return V(impl_->corners);
}

void NavAgent::SetAvoidancePriority(int priority) { priority_ = std::clamp(priority, 0, 99); }

void NavAgent::Update() {
    NavMesh::Impl& m = NavMesh::Impl::Get();
    Impl& a = *impl_;
    if (!m.query || !a.onMesh || !hasPath_) return;
    const float dt = Time::DeltaTime();
    // Runs before the stop check, so remainingDistance stays current while the agent is held.
    a.FindCorners(m.query);
    if (stopped_ || dt <= 0) {
        velocity_ = Vector3::zero;
        return;
    }
    // The 1e-3 floor lets an agent with stoppingDistance 0 arrive despite rounding.
    if (a.cornerCount == 0 || (a.EndsAtLast() && a.remaining <= std::max(stoppingDistance, 1e-3f))) {
        velocity_ = Vector3::zero;
        return;
    }
    const Vector3 pos = V(a.corridor.getPos());
    Vector3 toCorner = V(a.corners) - pos;
    toCorner.y = 0;
    const float cornerDist = toCorner.magnitude();
    Vector3 dir = cornerDist > 1e-6f ? toCorner / cornerDist : Vector3::zero;
    Vector3 desired = dir * speed;

    // Steer around agents at least as important (lower or equal number) on a collision course.
    bool deflected = false;
    for (NavAgent* o : m.agents) {
        // At priorities 20 and 60 only the 60 gives way; at equal numbers both do.
        if (o == this || o->priority_ > priority_ || !o->impl_->onMesh) continue;
        const Vector3 op = V(o->impl_->corridor.getPos());
        Vector3 rel = op - pos;
        rel.y = 0;
        const float rsum = radius + o->radius;
        if (rel.sqrMagnitude() > (speed * kHorizon + rsum) * (speed * kHorizon + rsum)) continue;
        Vector3 rv = desired - o->velocity_;
        rv.y = 0;
        const float rv2 = rv.sqrMagnitude();
        if (rv2 < 1e-8f) continue;
        // Time of closest approach: rel (4,0,0) with rv (4,0,0) gives 16 / 16 = 1 second, inside
        // the horizon. A negative time means the two are drawing apart.
        const float t = Vector3::Dot(rel, rv) / rv2;
        if (t < 0 || t > kHorizon) continue;
        const Vector3 closest = rel - rv * t;
        if (closest.sqrMagnitude() >= rsum * rsum) continue;
        Vector3 side{-dir.z, 0, dir.x};
        // Picks the side away from the other agent. Exactly head-on the product is 0 and both keep
        // their own same-handed side, so they part instead of mirroring each other.
        if (Vector3::Dot(side, rel) > 0) side = side * -1.0f;
        // Nearer collisions weigh more: t = 0.75 gives w = 0.5, so forward speed drops to 0.75 and
        // half of speed goes sideways.
        const float w = 1.0f - t / kHorizon;
        desired = desired * (1.0f - 0.5f * w) + side * (speed * w);
        deflected = true;
    }
    if (deflected) desired = Vector3::ClampMagnitude(desired, speed);

    velocity_ = Vector3::MoveTowards(velocity_, desired, acceleration * dt);
    float step = velocity_.magnitude() * dt;
    float target[3];
    // A step of 5 with the first corner 3 away spends 3 on that leg and 2 on the next, so a long
    // frame can't cut the bend.
    if (!deflected) {
        // Walk the corners with this frame's distance, stopping at the end.
        Vector3 at = pos;
        Vector3 lastDir = dir;
        for (int i = 0; i < a.cornerCount && step > 0; ++i) {
            const Vector3 c = V(&a.corners[i * 3]);
            Vector3 d = c - at;
            d.y = 0;
            const float len = d.magnitude();
            if (len >= step) {
                at = at + d * (step / len);
                lastDir = d / len;
                step = 0;
                break;
            }
            at = c;
            step -= len;
            if (len > 1e-6f) lastDir = d / len;
            if (a.flags[i] & DT_STRAIGHTPATH_END) break;
        }
        // Speed carries round the corner, turned to the last leg walked.
        velocity_ = lastDir * velocity_.magnitude();
        target[0] = at.x, target[1] = at.y, target[2] = at.z;
    } else {
        const Vector3 at = pos + velocity_ * dt;
        target[0] = at.x, target[1] = at.y, target[2] = at.z;
    }
    // Moves along the surface and stops at mesh edges, so the corridor's position, not target,
    // goes to the transform.
    a.corridor.movePosition(target, m.query, &a.filter);
    const Vector3 np = V(a.corridor.getPos());
    a.FindCorners(m.query);
    if (a.cornerCount == 0 || (a.EndsAtLast() && a.remaining <= 1e-3f)) velocity_ = Vector3::zero;
    Transform* tr = GetTransform();
    if (updatePosition) tr->SetPosition(np);
    if (updateRotation && velocity_.sqrMagnitude() > 1e-6f) {
        // Yaw 0 faces +z: velocity (1,0,0) gives 90 degrees.
        const float yaw = std::atan2(velocity_.x, velocity_.z) * 57.29578f;
        const Quaternion want = Quaternion::Euler(0, yaw, 0);
        tr->SetRotation(Quaternion::RotateTowards(tr->Rotation(), want, angularSpeed * dt));
    }
}

}  // namespace engine
