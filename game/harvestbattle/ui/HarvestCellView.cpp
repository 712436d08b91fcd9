#include "game/harvestbattle/ui/HarvestCellView.h"

#include <set>

#include "engine/core/Log.h"
#include "game/harvestbattle/ui/HarvestViewRandom.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/tween/RotateBy.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "foundation/kit/CameraKit.h"
#include "game/harvestbattle/HarvestCameraMgr.h"
#include "game/kit/AudioController.h"
#include "game/kit/BaseEffect.h"

namespace {

void LogMissingOnce(const std::string& name) {
    static std::set<std::string> logged;
    if (logged.insert(name).second) engine::Log::Warning("harvest: no plant template " + name);
}

}  // namespace

engine::GameObject* HarvestCellView::Make(const std::string& name, float scale) {
    if (!engine::Template::IsRegistered(name)) {
        LogMissingOnce(name);
        return nullptr;
    }
    engine::Transform* parent = farmLand ? farmLand.Get() : GetTransform();
    engine::GameObject* object = engine::Instantiate(name, parent);
    engine::Transform* t = object->GetTransform();
    const float yaw = plantType == kSunflower ? HarvestViewRandom::Range(65.0f, 115.0f) : HarvestViewRandom::Range(0.0f, 360.0f);
    t->SetLocalRotation(engine::Quaternion::Euler(0, yaw, 0));
    t->SetLocalScale({scale, scale, scale});
    t->SetLocalPosition({0, 0, 0});
    return object;
}

void HarvestCellView::Init() {
    if (plantType == 0) return;
    InitPlant(1);
    if (plant) fullScale_ = plant->GetTransform()->LocalScale();
}

void HarvestCellView::InitPlant(float scale) {
    ReleasePlant();
    plant = engine::Ref<engine::GameObject>(Make(MatureTemplate(plantType), scale));
}

void HarvestCellView::Regrow(std::function<void()> onGrown) {
    InitPlant(0.8f);
    Grow(0.6f, std::move(onGrown));
}

void HarvestCellView::Grow(float delay, std::function<void()> onGrown) {
    if (grow_) grow_->Kill();
    grow_ = engine::tween::NewSequence();
    grow_->AppendInterval(delay);
    if (plant) {
        auto tween = engine::tween::DOScale(plant->GetTransform(), fullScale_, 1.5f);
        tween->SetEase(engine::tween::Ease::OutCubic);
        grow_->Append(tween);
    }
    engine::Ref<HarvestCellView> self(this);
    grow_->OnComplete([self, onGrown = std::move(onGrown)] {
        if (onGrown) onGrown();
        if (HarvestCellView* cell = self.Get(); cell && cell->seed) {
            engine::Destroy(cell->seed.Get());
            cell->seed = {};
        }
    });
    grow_->SetLink(GetGameObject());
}

bool HarvestCellView::Growing() const { return grow_ && grow_->IsActive(); }

void HarvestCellView::Cut(const std::function<void()>& onCut) {
    if (plantType == 0) return;
    // Under the cell, 0.5 above it: it goes with the map.
    BaseEffect::Play("Land_VFX_" + std::to_string(plantType), {0, 0.5f, 0}, GetTransform(), 1);
    AudioController::Instance().PlayOneShotSfx("Pop1", 3.0f);
    if (onCut) onCut();
}

void HarvestCellView::AfterCut() {
    if (grow_) grow_->Kill();
    ReleasePlant();
    if (reborn && !seed) seed = engine::Ref<engine::GameObject>(Make(SeedlingTemplate(plantType), kSeedlingScale));
    plantType = 0;
}

void HarvestCellView::ReleasePlant() {
    if (plant) engine::Destroy(plant.Get());
    plant = {};
}

// --- the reborn tip ------------------------------------------------------------------------------

void RebornCanvas::SetCamera() {
    if (!lookAtCamera) return;
    HarvestCameraMgr* cameras = HarvestCameraMgr::Instance();
    lookAtCamera->SetupCamera(cameras ? cameras->WorldCamera() : nullptr);
}

void RebornCanvas::StartRotate() {
    StopRotate();
    engine::Transform* t = rotate ? rotate->GetTransform() : GetTransform();
    rotateSequence_ = engine::tween::DOLocalRotateBy(t, {0, 0, -360}, 2.0f, engine::tween::RotateLoop::Restart);
    engine::Ref<engine::Transform> ring(t);
    engine::Ref<engine::ui::Image> fill = progress;
    rotateSequence_->SetEase(engine::tween::Ease::Linear).SetLoops(-1, engine::tween::LoopType::Restart).SetLink(GetGameObject()).OnKill([ring, fill] {
        if (ring) ring->SetLocalRotation(engine::Quaternion::identity);
        if (fill) fill->fillAmount = 1;
    });
}

void RebornCanvas::StopRotate() {
    if (rotateSequence_) rotateSequence_->Kill();
    rotateSequence_.reset();
}

bool RebornCanvas::Rotating() const { return rotateSequence_ && rotateSequence_->IsActive(); }
