#pragma once
// An animal as a turning 3D model inside the interface. Res3DRender is the stage: its own
// camera, one model shown at a time under resContent, every model it has loaded parked under
// animalCacheRoot (loaded once, whatever the switching). Res2DRender is the interface image that
// shows the stage's view, makes the stage on demand and turns the model by dragging: a drag to
// the right turns it to the left; released, it waits 3 s and turns back.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/EventHandlers.h"
#include "game/kit/RenderCameraSwitch.h"

class AnimalBase;
namespace engine {
class ParticleSystem;
class Transform;
namespace tween {
class Sequence;
}
namespace ui {
class WorldImage;
}
}  // namespace engine

class Res3DRender : public RenderCameraSwitch {
public:
    engine::Ref<engine::Transform> resContent;
    engine::Ref<engine::Transform> animalCacheRoot;
    std::vector<engine::Ref<engine::ParticleSystem>> spreadFlowers;
    engine::Ref<AnimalBase> currentAnimal;
    std::map<int32_t, engine::Ref<AnimalBase>> animalCache;  // by model id

    // Shows the model (loaded on first use from its template); the one shown before is parked.
    // A model without a template leaves nothing shown.
    void ShowAnimal(int32_t modelId, const std::function<void(AnimalBase*)>& onShown = {});
    void PlaySpreadFlowers();
    engine::Transform* ResContent() const { return resContent.Get(); }
    // The template of a model: its configured model asset, "model_quest" without one.
    static std::string TemplateName(int32_t modelId);
};

// A stage placed inside the interface: showing and hiding it leave the game camera running.
class Res3DTo2DRender : public Res3DRender {
public:
    void Activate() override { GetGameObject()->SetActive(true); }
    void Deactivate() override { GetGameObject()->SetActive(false); }
};

class Res2DRender : public engine::Behaviour,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IPointerUpHandler {
public:
    static constexpr float kRotateSpeed = 0.3f;  // degrees per pixel
    static constexpr float kRecoverWait = 3.f;
    static constexpr float kRecoverDuration = 0.5f;

    engine::Ref<engine::ui::WorldImage> worldImage;
    engine::Template res3DRenderPre;
    engine::Ref<Res3DRender> render;
    engine::Quaternion initialRotation = engine::Quaternion::identity;
    std::shared_ptr<engine::tween::Sequence> recoverSequence;

    void Init() { EnsureRender(); }
    void ShowAnimal(int32_t modelId, const std::function<void(AnimalBase*)>& onShown = {});
    void PlaySpreadFlowers();
    void ReleaseRender();
    engine::Transform* ResContent() const;

    void Awake() override;
    void OnDestroy() override;
    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

protected:
    // Makes the stage when missing; a pending return finishes at once.
    virtual void EnsureRender();
};
