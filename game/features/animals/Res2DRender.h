#pragma once
// An animal model shown inside the interface. `Res3DRender` is the small stage with its own camera
// that holds one model at a time and parks the ones it has loaded (each model loads once per
// stage); `Res2DRender` is the interface image that shows the stage's camera, creates the stage on
// demand and turns the model by dragging. Nothing is drawn headless: the render texture, the
// stage and its models are recorded state. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/EventHandlers.h"

namespace engine {
class Camera;
class ParticleSystem;
class RenderTexture;
class Transform;
}  // namespace engine
class AnimalBase;
class ResRenderDragEvent;

class Res3DRender : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> resContent;       // where the shown model stands (turned by drags)
    engine::Ref<engine::Transform> animalCacheRoot;  // where the models not shown are parked
    std::vector<engine::Ref<engine::ParticleSystem>> spreadFlowers;
    engine::Ref<AnimalBase> currentAnimal;
    engine::Dictionary<int32_t, engine::Ref<AnimalBase>> animalCache;  // model id -> loaded model

    // The stage template built when none is registered under the requested name: a stage with
    // its content and cache roots.
    static engine::GameObject* BuildDefault(engine::Transform* parent = nullptr);

    // Activates the stage and switches the game camera off; Hide the reverse.
    virtual void Show();
    virtual void Hide();
    // Shows one model (loaded once, by its model template or "model_quest"); the one shown before
    // is parked. A model that cannot be loaded shows nothing.
    void ShowAnimal(int32_t modelId, const std::function<void(AnimalBase*)>& onShown);
    void PlaySpreadFlowers();
    engine::Transform* ResContent() const { return resContent.Get(); }
    // The template name of a model's 3D form.
    static std::string TemplateName(int32_t modelId);
    // Times a model was loaded (instantiated) by this stage.
    int32_t Loads() const { return loads_; }

private:
    int32_t loads_ = 0;
};

// A stage with a camera of its own: the interface camera goes on top of it and the stage shows
// (the game camera off) as soon as it is created.
class Res3DRenderStandalone : public Res3DRender {
public:
    engine::Ref<engine::Camera> mainCamera;
    void Awake() override;
};

class Res2DRender : public engine::Behaviour,
                    public engine::ui::IPointerDownHandler,
                    public engine::ui::IDragHandler,
                    public engine::ui::IPointerUpHandler {
public:
    std::shared_ptr<engine::RenderTexture> worldImage;  // what the interface image shows
    std::string res3DRenderPre = "Res3DRender";          // the stage template
    engine::Ref<Res3DRender> render;
    engine::Quaternion initialRotation = engine::Quaternion::identity;

    // Sizes the render texture to the screen; the object's raw image shows it.
    void Awake() override;
    void OnDestroy() override;

    // Ensures the stage exists; a return under way finishes at once.
    void Init();
    void ShowAnimal(int32_t modelId, const std::function<void(AnimalBase*)>& onShown);
    void PlaySpreadFlowers();
    // Hides and destroys the stage.
    void ReleaseRender();
    engine::Transform* ResContent() const;

    void OnPointerDown(engine::ui::PointerEventData& e) override;
    void OnDrag(engine::ui::PointerEventData& e) override;
    void OnPointerUp(engine::ui::PointerEventData& e) override;

private:
    ResRenderDragEvent* Drag() const;
};
