#pragma once
// Resource pieces streaming from the character to what it pays for: while deploying, one 3D
// collect piece of `resourceKey` every `interval` ms flies an arc to the target in 0.5 s, growing
// from 0.5 to 1.2, then goes back to the pool with a soft 10 ms vibration and `onComplete`. A
// piece destroyed in flight ends quietly. Stop ends the stream; pieces in the air still land.
// Main thread only; the running tasks share the deployer's state, so dropping it is safe.
#include <cstdint>
#include <functional>
#include <memory>

#include "engine/math/Vector3.h"
#include "engine/tasks/Task.h"

namespace engine {
class GameObject;
}

enum class DeployState : int32_t { Deploying = 0, Stopped = 1 };

class ResourceDeployer {
public:
    static constexpr const char* kPieceTemplatePrefix = "CollectItem3d/";
    static constexpr int32_t kVibrateMs = 10;

    ResourceDeployer();

    int32_t resourceKey() const { return shared_->resourceKey; }
    void SetResourceKey(int32_t key) { shared_->resourceKey = key; }
    DeployState state() const { return shared_->state; }

    engine::Task<void> StartDeployment(std::function<engine::Vector3()> startPosition, engine::Vector3 targetPosition,
                                       std::function<void()> onComplete, int32_t interval);
    void Stop() { shared_->state = DeployState::Stopped; }
    engine::Task<void> DeployResource(engine::Vector3 startPosition, engine::Vector3 targetPosition, std::function<void()> onComplete);
    static engine::Task<void> MoveResourceAsync(engine::GameObject* resource, engine::Vector3 start, engine::Vector3 end,
                                                std::function<void()> onComplete);
    static engine::Vector3 QuadraticBezier(float t, const engine::Vector3& p0, const engine::Vector3& p1, const engine::Vector3& p2);

    // The shared pool of collect pieces: an idle piece of the key, else a copy of its template
    // (null without one); a returned piece is kept inactive for the next take.
    static engine::GameObject* TakePiece(int32_t key);
    static void ReturnPiece(int32_t key, engine::GameObject* piece);
    static void ClearPool();

private:
    struct Shared {
        int32_t resourceKey = 0;
        DeployState state = DeployState::Deploying;
    };
    static engine::Task<void> Deploy(std::shared_ptr<Shared> shared, engine::Vector3 start, engine::Vector3 target,
                                     std::function<void()> onComplete);
    std::shared_ptr<Shared> shared_;
};
