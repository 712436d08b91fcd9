/*
 * Streams pooled pieces along a curved path to a target. StartDeployment launches one Deploy per
 * interval without waiting for it, so flights can overlap; each takes a piece, moves it through
 * MoveResourceAsync and gives it back in the landing callback. The loop and the flights hold the
 * state by shared pointer, which is how Stop reaches the loop. The idle pool is static, so all
 * deployers draw from the same pieces.
 */
#include "game/kit/ResourceDeployer.h"

#include <algorithm>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Waits.h"
#include "game/kit/HapticKit.h"

namespace {

std::unordered_map<int32_t, std::vector<engine::Ref<engine::GameObject>>>& Idle() {
    static std::unordered_map<int32_t, std::vector<engine::Ref<engine::GameObject>>> idle;
    return idle;
}

engine::Vector3 Lerp(const engine::Vector3& a, const engine::Vector3& b, float t) { return a + (b - a) * t; }

}  // namespace

ResourceDeployer::ResourceDeployer() : shared_(std::make_shared<Shared>()) {}

engine::Vector3 ResourceDeployer::QuadraticBezier(float t, const engine::Vector3& p0, const engine::Vector3& p1,
                                                  const engine::Vector3& p2) {
    // The weights sum to 1: t = 0 gives p0, t = 1 gives p2, and t = 0.5 mixes them 0.25, 0.5,
    // 0.25, so p1 bends the path without lying on it.
    const float u = 1.0f - t;
    return p0 * (u * u) + p1 * (2.0f * u * t) + p2 * (t * t);
}

engine::GameObject* ResourceDeployer::TakePiece(int32_t key) {
    auto& idle = Idle()[key];
    // A piece destroyed while idle leaves an empty ref here; those are dropped until a live one
    // turns up.
    while (!idle.empty()) {
        engine::Ref<engine::GameObject> piece = idle.back();
        idle.pop_back();
        if (piece) {
            piece->SetActive(true);
            return piece.Get();
        }
    }
    const std::string name = kPieceTemplatePrefix + std::to_string(key);
    if (!engine::Template::IsRegistered(name)) return nullptr;
    return engine::Instantiate(engine::Template::Get(name), engine::Vector3{}, engine::Quaternion::identity);
}

void ResourceDeployer::ReturnPiece(int32_t key, engine::GameObject* piece) {
    if (!piece) return;
    piece->SetActive(false);
    Idle()[key].emplace_back(piece);
}

void ResourceDeployer::ClearPool() { Idle().clear(); }

engine::Task<void> ResourceDeployer::StartDeployment(std::function<engine::Vector3()> startPosition, engine::Vector3 targetPosition,
                                                     std::function<void()> onComplete, int32_t interval) {
    std::shared_ptr<Shared> shared = shared_;
    shared->state = DeployState::Deploying;
    while (shared->state == DeployState::Deploying) {
        // Read again for each piece, so the stream follows a moving source while the target stays
        // fixed.
        const engine::Vector3 start = startPosition ? startPosition() : engine::Vector3{};
        Deploy(shared, start, targetPosition, onComplete).Forget();
        // A negative interval counts as 0; 250 waits 0.25 s of scaled time.
        co_await engine::Delay(std::max(0, interval) / 1000.0, engine::DelayType::Scaled);
    }
}

engine::Task<void> ResourceDeployer::DeployResource(engine::Vector3 startPosition, engine::Vector3 targetPosition,
                                                    std::function<void()> onComplete) {
    return Deploy(shared_, startPosition, targetPosition, std::move(onComplete));
}

engine::Task<void> ResourceDeployer::Deploy(std::shared_ptr<Shared> shared, engine::Vector3 start, engine::Vector3 target,
                                            std::function<void()> onComplete) {
    engine::GameObject* piece = TakePiece(shared->resourceKey);
    if (!piece) co_return;
    shared->state = DeployState::Deploying;
    // The callback lives in this frame: as a temporary of the co_await expression it was released
    // twice when a flight ended early.
    std::function<void()> landed = [shared, piece, onComplete] {
        ReturnPiece(shared->resourceKey, piece);
        if (onComplete) onComplete();
    };
    engine::Task<void> flight = MoveResourceAsync(piece, start, target, std::move(landed));
    co_await flight;
}

engine::Task<void> ResourceDeployer::MoveResourceAsync(engine::GameObject* resource, engine::Vector3 start, engine::Vector3 end,
                                                       std::function<void()> onComplete) {
    engine::Ref<engine::GameObject> alive(resource);
    // With the control point 2 above the midpoint, the middle of the arc passes 1 above the
    // straight line.
    const engine::Vector3 control = (start + end) * 0.5f + engine::Vector3{0, 2, 0};
    const engine::Vector3 fromScale{0.5f, 0.5f, 0.5f}, toScale{1.2f, 1.2f, 1.2f};
    float progress = 0.0f;
    while (progress < 1.0f && alive) {
        // At 2 per second a frame of 0.1 s adds 0.2; the clamp below makes an overshooting last
        // step end exactly on the target.
        progress += 2.0f * engine::Time::DeltaTime();
        const float c = std::clamp(progress, 0.0f, 1.0f);
        // Eases in and out: c = 0.25 gives about 0.16, c = 0.5 gives 0.5.
        const float s = c * c * (3.0f - 2.0f * c);
        engine::Transform* t = alive->GetTransform();
        t->SetPosition(QuadraticBezier(s, start, control, end));
        t->SetLocalScale(Lerp(fromScale, toScale, s));
        co_await engine::NextFrame();
    }
    if (!alive) co_return;
    // Undoes the growth before the callback pools the piece, so it is not stored at 1.2.
    alive->GetTransform()->SetLocalScale({1, 1, 1});
    HapticKit::Vibrate(kVibrateMs, HapticStyle::Soft);
    if (onComplete) onComplete();
}
