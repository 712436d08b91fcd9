#pragma once
// The live 3D line-up of the arena's line-up dialog: one animal model per team slot, standing on
// that slot's root (roots repeat when there are fewer roots than slots). A slot that keeps its
// model id keeps its model; model id 0 or a model without a template leaves the slot empty. The
// camera is placed for the screen's shape when the stage is made.
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "game/kit/RenderCameraSwitch.h"

class AnimalBase;
namespace engine {
class Camera;
class Transform;
}  // namespace engine

struct ArenaLayoutCameraParam {
    engine::Vector3 localPosition{0, 0, 0};
    float orthographicSize = 5;
};

// The model shown on one team slot.
struct ArenaLayoutSlot {
    int32_t SlotIndex = -1;
    engine::Ref<AnimalBase> Animal;
};

class ArenaLayout3DRender : public RenderCameraSwitch {
public:
    static constexpr float kWideAspect = 0.5625f;  // width / height above it: a wide screen

    engine::Ref<engine::Camera> mainCamera;
    ArenaLayoutCameraParam cameraParam;
    ArenaLayoutCameraParam cameraParamPad;
    std::vector<engine::Ref<engine::Transform>> animalRoots;
    std::vector<std::optional<ArenaLayoutSlot>> slotModels;

    void ShowTeam(const std::vector<int32_t>& modelIds);
    void ShowModel(int32_t modelId, int32_t slot);
    void ClearSlot(int32_t slot);
    engine::Transform* GetSlotRoot(int32_t slot) const;
    // The model id a slot shows, 0 for an empty slot.
    int32_t ShownModelId(int32_t slot) const;

    void Awake() override;

private:
    std::vector<int32_t> shownModelIds_;  // per slot, beside slotModels
};
