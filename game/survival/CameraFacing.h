#pragma once
// Billboards turned to a camera. The camera and its rotation are read once per frame for all
// billboards; a billboard already turned that way is not written again.
#include <cstdint>

#include "engine/math/Quaternion.h"

namespace engine {
class Transform;
}

enum class CameraTag : int32_t;

// The rotation of the tagged camera (ViewCameraManager) this frame; null when there is none.
const engine::Quaternion* TaggedCameraFacing(CameraTag tag);
// The rotation of the world camera (SceneCameraManager) this frame; null when there is none.
const engine::Quaternion* WorldCameraFacing();
// Gives target the world rotation facing, leaving it untouched when it already has it exactly.
void TurnToFacing(engine::Transform* target, const engine::Quaternion& facing);

// Billboards turned together to the game camera or the world camera, once per frame after every
// Update, by one driver object made on the first add. A billboard is added while it faces.
void AddGameBillboard(engine::Transform* target);
void RemoveGameBillboard(engine::Transform* target);
void AddWorldBillboard(engine::Transform* target);
void RemoveWorldBillboard(engine::Transform* target);
