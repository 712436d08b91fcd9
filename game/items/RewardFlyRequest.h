#pragma once
// A 3D drop as its caller describes it: where the items jump out, who receives them, the timings.
#include <cstdint>
#include <functional>

#include "engine/math/Vector3.h"
#include "proto/public/public.pb.h"

namespace engine {
class Transform;
}

enum class DropTarget : int32_t { Character = 0, CharacterNpc = 1, NpcWareHouse = 2 };

struct RewardFlyRequest {
    engine::Vector3 Position{};
    public_::Item Item;
    engine::Transform* Target = nullptr;
    DropTarget TargetKind = DropTarget::Character;
    std::function<void()> OnAllLanded;
    std::function<void()> OnEachArrived;
    bool Burst = false;
    bool ExactCount = false;
    float ScatterRadius = 2.0f;
    float FirstJumpPower = 1.5f;
    float SecondJumpPower = 1.0f;
    float SpawnInterval = 0.05f;
    float SettleDelay = 0.15f;
};
