#include "game/harvestbattle/ui/HarvestCellView.h"

#include <set>
#include <unordered_map>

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

const std::string& KeptName(std::unordered_map<int32_t, std::string>& names, int32_t type, const char* suffix) {
    auto [it, added] = names.try_emplace(type);
    if (added) it->second = "model_digital_" + std::to_string(type) + suffix;
    return it->second;
}

}  // namespace

const std::string& HarvestCellView::MatureTemplate(int32_t type) {
    static std::unordered_map<int32_t, std::string> names;
    return KeptName(names, type, "_mature");
}

const std::string& HarvestCellView::SeedlingTemplate(int32_t type) {
    static std::unordered_map<int32_t, std::string> names;
    return KeptName(names, type, "_seeding");
}

engine::GameObject* HarvestCellView::Make(const std::string& name, float scale) {
    engine::GameObject* object = TakeSpare(name);
    if (!object) {
        if (!engine::Template::IsRegistered(name)) {
            LogMissingOnce(name);
            return nullptr;
        }
        engine::Transform* parent = farmLand ? farmLand.Get() : GetTransform();
        object = engine::Instantiate(name, parent);
    }
    made_.push_back({&name, engine::Ref<engine::GameObject>(object)});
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
            cell->Release(cell->seed.Get());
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
    Release(plant.Get());
    plant = {};
}

// A plant or seedling that goes is switched off and kept for the cell's next one of its name:
// regrowth reuses it instead of making and destroying objects all battle long.
void HarvestCellView::Release(engine::GameObject* object) {
    if (!object) return;
    for (auto it = made_.begin(); it != made_.end(); ++it)
        if (it->object.Get() == object) {
            object->SetActive(false);
            spares_.push_back(std::move(*it));
            made_.erase(it);
            return;
        }
    engine::Destroy(object);
}

engine::GameObject* HarvestCellView::TakeSpare(const std::string& name) {
    for (auto it = spares_.begin(); it != spares_.end(); ++it) {
        if (*it->name != name) continue;
        engine::GameObject* object = it->object.Get();
        spares_.erase(it);
        if (!object) return nullptr;  // destroyed meanwhile: make a new one
        object->SetActive(true);
        return object;
    }
    return nullptr;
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
