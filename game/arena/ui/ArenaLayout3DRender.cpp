/*
 * Keeps a set of animal models in step with a list of model ids, one per slot. ShowTeam passes
 * each id to ShowModel, which leaves a matching slot alone and otherwise clears it and
 * instantiates the new model under the slot's root. slotModels and shownModelIds_ are parallel,
 * indexed by slot, and change together when a model is placed or cleared.
 */
#include "game/arena/ui/ArenaLayout3DRender.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "game/animals/AnimalBase.h"
#include "game/animals/ResRender.h"

void ArenaLayout3DRender::Awake() {
    const float width = float(engine::Screen::width()), height = float(engine::Screen::height());
    // The height check avoids a division by zero. A 1080 x 1920 screen gives exactly 0.5625 and is
    // not wide; 1536 x 2048 gives 0.75 and takes cameraParamPad.
    const bool wide = height > 0 && width / height > kWideAspect;
    const ArenaLayoutCameraParam& param = wide ? cameraParamPad : cameraParam;
    if (auto* camera = mainCamera.Get()) {
        camera->GetTransform()->SetLocalPosition(param.localPosition);
        camera->orthographicSize = param.orthographicSize;
        AttachUICamera(camera);
    }
    Activate();
}

// Slots past the end of modelIds are not touched, so a slot is emptied by passing 0 for it, not by
// shortening the list.
void ArenaLayout3DRender::ShowTeam(const std::vector<int32_t>& modelIds) {
    for (size_t i = 0; i < modelIds.size(); ++i) {
        if (slotModels.size() <= i) slotModels.resize(i + 1);
        ShowModel(modelIds[i], int32_t(i));
    }
}

void ArenaLayout3DRender::ShowModel(int32_t modelId, int32_t slot) {
    if (slot < 0) return;
    if (size_t(slot) < slotModels.size() && slotModels[size_t(slot)] && ShownModelId(slot) == modelId) return;
    // Cleared before the new id is checked, so an id that can't be shown does not leave the former
    // animal standing.
    ClearSlot(slot);
    if (modelId == 0) return;
    const std::string name = Res3DRender::TemplateName(modelId);
    if (name == "model_quest" || !engine::Template::IsRegistered(name)) return;
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(name), GetSlotRoot(slot));
    AnimalBase* animal = go ? go->GetComponent<AnimalBase>() : nullptr;
    if (!animal) {
        if (go) engine::Destroy(go);
        return;
    }
    // The dynamic bones are off while the model is moved to its root, so they don't react to the
    // jump.
    animal->DisableDynamicBones();
    go->GetTransform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    go->GetTransform()->SetLocalRotation(engine::Quaternion::identity);
    animal->EnableDynamicBones(1);
    // ShowModel can be called without ShowTeam, so both vectors are grown here as needed.
    if (slotModels.size() <= size_t(slot)) slotModels.resize(size_t(slot) + 1);
    if (shownModelIds_.size() <= size_t(slot)) shownModelIds_.resize(size_t(slot) + 1, 0);
    slotModels[size_t(slot)] = ArenaLayoutSlot{slot, engine::Ref<AnimalBase>(animal)};
    shownModelIds_[size_t(slot)] = modelId;
}

void ArenaLayout3DRender::ClearSlot(int32_t slot) {
    if (slot < 0 || size_t(slot) >= slotModels.size() || !slotModels[size_t(slot)]) return;
    if (auto* animal = slotModels[size_t(slot)]->Animal.Get()) engine::Destroy(animal->GetGameObject());
    slotModels[size_t(slot)].reset();
    if (size_t(slot) < shownModelIds_.size()) shownModelIds_[size_t(slot)] = 0;
}

int32_t ArenaLayout3DRender::ShownModelId(int32_t slot) const {
    if (slot < 0 || size_t(slot) >= slotModels.size() || !slotModels[size_t(slot)]) return 0;
    return size_t(slot) < shownModelIds_.size() ? shownModelIds_[size_t(slot)] : 0;
}

engine::Transform* ArenaLayout3DRender::GetSlotRoot(int32_t slot) const {
    if (animalRoots.empty() || slot < 0) return nullptr;
    // With 3 roots, slot 4 stands on root 1. Slots that share a root share its position too.
    return animalRoots[size_t(slot) % animalRoots.size()].Get();
}
