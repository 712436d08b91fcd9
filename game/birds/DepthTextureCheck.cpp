/*
 * Decides which live birds the main camera can see, in two passes run at the end of its rendering.
 * The first resets the views' flags, filters birds by distance and frame position, and switches
 * their mesh colliders. The second casts rays at the birds that remain and sets InView on those
 * with a clear line of sight. The candidate list holds plain pointers and is refilled on each
 * check, so it is meant for use within that check only.
 */
#include "game/birds/DepthTextureCheck.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRendering.h"
#include "engine/render/Screen.h"
#include "game/birds/HomelandBird.h"
#include "game/birds/ui/BirdView.h"

void DepthTextureCheck::OnEnable() {
    engine::RenderPipelineManager::endCameraRendering().Add({this, &DepthTextureCheck::OnEndCameraRendering});
}

void DepthTextureCheck::OnDisable() {
    // The same object and method pair as in OnEnable identifies the listener to remove.
    engine::RenderPipelineManager::endCameraRendering().Remove({this, &DepthTextureCheck::OnEndCameraRendering});
}

void DepthTextureCheck::OnEndCameraRendering(const engine::Camera* camera) {
    if (!camera || camera != mainCamera) return;
    if (CollectCandidates()) MarkVisible();
}

bool DepthTextureCheck::CollectCandidates() {
    candidates_.clear();
    const engine::Vector3 eye = mainCamera->GetTransform()->Position();
    engine::Rect frame = frameRect;
    // Written as a negated comparison so that a NaN size also falls back to the whole screen.
    if (!(frame.width > 0) || !(frame.height > 0))
        frame = {0, 0, static_cast<float>(engine::Screen::width()), static_cast<float>(engine::Screen::height())};
    for (HomelandBird* bird : HomelandBird::LiveBirds()) {
        BirdView* v = bird->View.Get();
        if (!v) continue;
        // Cleared before any test, so a bird that drops out at a later step does not keep the
        // result of an earlier frame.
        v->InView = false;
        const engine::Vector3 c = v->center ? v->center->Position() : v->GetTransform()->Position();
        bool candidate = false;
        if ((c - eye).magnitude() <= checkDistance) {
            // Looked up on first need and kept in the view; while none is found, the search
            // repeats on each check that finds the bird in range.
            if (!v->skinnedMesh) v->skinnedMesh = engine::Ref<engine::SkinnedMeshRenderer>(v->GetGameObject()->GetComponentInChildren<engine::SkinnedMeshRenderer>(true));
            engine::SkinnedMeshRenderer* mesh = v->skinnedMesh.Get();
            if (!mesh && !v->warnedNoSkinnedMesh) {
                v->warnedNoSkinnedMesh = true;
                engine::Log::Warning("photo check: bird " + std::to_string(bird->Data.ElementId) + " has no skinned mesh; never in the photo");
            }
            // Without a mesh the depth of -1 fails the s.z > 0 test below, so the bird cannot
            // become a candidate. The same test rejects points behind the camera.
            const engine::Vector3 s = mesh ? mainCamera->WorldToScreenPoint(mesh->bounds().center) : engine::Vector3{0, 0, -1};
            candidate = s.z > 0 && s.x >= frame.x && s.x < frame.x + frame.width && s.y >= frame.y && s.y < frame.y + frame.height;
        }
        // Switched only on a change: a collider leaving and re-entering the world each frame costs
        // the broadphase an allocation each way.
        if (v->meshCollider) v->meshCollider->SetEnabled(candidate);
        if (candidate) candidates_.push_back(bird);
    }
    return !candidates_.empty();
}

void DepthTextureCheck::MarkVisible() {
    const engine::Vector3 eye = mainCamera->GetTransform()->Position();
    for (HomelandBird* bird : candidates_) {
        BirdView* v = bird->View.Get();
        if (!v || !v->meshCollider) continue;
        const engine::Vector3 c = v->center ? v->center->Position() : v->GetTransform()->Position();
        const engine::Ray toBird{eye, (c - eye).normalized()};
        const int n = engine::Physics::RaycastNonAlloc(toBird, hits_.data(), static_cast<int>(hits_.size()), checkDistance);
        bool found = false;
        engine::Vector3 p{};
        // Looks for the bird's own collider among all returned hits, since other colliders may lie
        // on the same ray. Blocking is left to the second cast.
        for (int i = 0; i < n && !found; ++i) {
            engine::Collider* hit = hits_[static_cast<size_t>(i)].collider;
            if (hit == v->meshCollider) {
                found = true;
                p = hits_[static_cast<size_t>(i)].point;
            }
        }
        if (!found) continue;
        const float d = (p - eye).magnitude();
        if (d > checkDistance) continue;
        const engine::Ray toPoint{eye, (p - eye).normalized()};
        // This cast overwrites hits_, which is why the hit point was copied to p first. Its length
        // d ends at that point: with the bird hit at 12 units, a blocking object at 15 does not
        // count.
        const int m = engine::Physics::RaycastNonAlloc(toPoint, hits_.data(), static_cast<int>(hits_.size()), d);
        bool blocked = false;
        for (int i = 0; i < m && !blocked; ++i) {
            engine::Collider* hit = hits_[static_cast<size_t>(i)].collider;
            blocked = hit && hit->CompareTag(blockTag);
        }
        if (!blocked) v->InView = true;
    }
}
