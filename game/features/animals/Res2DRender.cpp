/*
 * Each model request passes from the interface image to a stage object, which reparents models
 * between its content root and its cache root. Res2DRender::ShowAnimal runs Init first, so a stage
 * exists before a model is looked up or instantiated. Init also ties the stage's content to a drag
 * component, and pointer events on the image are forwarded to it. Showing and hiding the stage
 * also toggles the game camera, so the two calls belong together.
 */
#include "game/features/animals/Res2DRender.h"

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/RecordedEffects.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/RawImage.h"
#include "game/classes1/items/ItemAssets.h"
#include "game/features/animals/AnimalBase.h"
#include "game/views/camera/ViewCameraManager.h"
#include "game/views/components/ResRenderDragEvent.h"

engine::GameObject* Res3DRender::BuildDefault(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("Res3DRender", parent);
    auto* stage = go->AddComponent<Res3DRender>();
    stage->resContent = engine::Ref<engine::Transform>(engine::GameObject::Create("ResContent", go->GetTransform())->GetTransform());
    stage->animalCacheRoot = engine::Ref<engine::Transform>(engine::GameObject::Create("AnimalCache", go->GetTransform())->GetTransform());
    return go;
}

void Res3DRender::Show() {
    GetGameObject()->SetActive(true);
    if (auto* cameras = ViewCameraManager::Instance()) cameras->SetCameraActive(CameraTag::Game, false);
}

// Show's steps in reverse: the game camera is switched on before the stage goes inactive. Without
// a camera manager only the stage object is toggled.
void Res3DRender::Hide() {
    if (auto* cameras = ViewCameraManager::Instance()) cameras->SetCameraActive(CameraTag::Game, true);
    GetGameObject()->SetActive(false);
}

void Res3DRenderStandalone::Awake() {
    auto* cameras = ViewCameraManager::Instance();
    // Stacking needs the manager, the stage's own camera and the interface camera. If one is
    // absent the stacking is skipped, but the stage is still shown.
    if (auto* camera = mainCamera.Get(); cameras && camera)
        if (auto* ui = cameras->GetCamera(CameraTag::UI))
            camera->GetGameObject()->GetOrAddComponent<CameraEntity>()->AddToStack(ui);
    Show();
}

// An empty model key falls back to "model_quest". The name is not checked here; ShowAnimal tests
// whether it is registered.
std::string Res3DRender::TemplateName(int32_t modelId) {
    std::string name = ItemAssets::ModelKey(modelId);
    return name.empty() ? std::string("model_quest") : name;
}

// Takes the model from the cache or loads it, parks the previous one, then places the new one.
// Asking for models 5, 8 and 5 again leaves Loads() at 2, because the third request finds the
// first instance. A cached reference that has gone empty counts as a miss, and the reload replaces
// its entry.
void Res3DRender::ShowAnimal(int32_t modelId, const std::function<void(AnimalBase*)>& onShown) {
    engine::Transform* content = resContent ? resContent.Get() : GetTransform();
    AnimalBase* model = nullptr;
    if (const auto* cached = animalCache.Find(modelId)) model = cached->Get();
    if (!model) {
        const std::string name = TemplateName(modelId);
        if (engine::Template::IsRegistered(name)) {
            engine::GameObject* go = engine::Instantiate(name, content);
            // Nothing is cached or counted for an object without AnimalBase, so the next request
            // for this id tries again.
            if (go && !(model = go->GetComponent<AnimalBase>())) engine::DestroyImmediate(go);  // not an animal
            if (model) {
                ++loads_;
                animalCache.Set(modelId, engine::Ref<AnimalBase>(model));
            }
        }
    }
    // Parking comes before the check for a missing model, so a failed load empties the stage
    // instead of leaving the old animal up. Requesting the model already shown skips the parking
    // and only resets its placement.
    if (AnimalBase* shown = currentAnimal.Get(); shown && shown != model) {
        shown->GetTransform()->SetParent(animalCacheRoot ? animalCacheRoot.Get() : GetTransform(), false);
        shown->GetTransform()->SetLocalPosition(engine::Vector3(0, 0, 0));
    }
    // On failure onShown is not called, so callers cannot count on it as a completion signal.
    if (!model) {
        currentAnimal = {};
        return;
    }
    // Dynamic bones stay off while the model is moved and reset, and come back once it stands in
    // its final place.
    model->DisableDynamicBones();
    engine::Transform* t = model->GetTransform();
    t->SetParent(content, false);
    t->SetLocalPosition(engine::Vector3(0, 0, 0));
    t->SetLocalRotation(engine::Quaternion::identity);
    currentAnimal = engine::Ref<AnimalBase>(model);
    model->EnableDynamicBones(1);
    if (onShown) onShown(model);
}

void Res3DRender::PlaySpreadFlowers() {
    for (const auto& flower : spreadFlowers)
        if (auto* p = flower.Get()) {
            p->GetGameObject()->SetActive(true);
            p->Play();
        }
}

void Res2DRender::Awake() {
    const int32_t w = engine::Screen::width(), h = engine::Screen::height();
    // A texture that already matches the screen is kept. A replacement takes over the old one's
    // depth, or 16 when there was none.
    if (!worldImage || worldImage->width() != w || worldImage->height() != h)
        worldImage = std::make_shared<engine::RenderTexture>(w, h, worldImage ? worldImage->depth : 16);
    if (auto* image = GetGameObject()->GetComponent<engine::ui::RawImage>()) image->texture = worldImage;
}

void Res2DRender::OnDestroy() {
    if (auto* stage = render.Get()) engine::DestroyImmediate(stage->GetGameObject());
    render = {};
}

ResRenderDragEvent* Res2DRender::Drag() const {
    auto* stage = render.Get();
    return stage ? stage->GetComponent<ResRenderDragEvent>() : nullptr;
}

void Res2DRender::Init() {
    // Setup runs once per stage; after ReleaseRender has emptied the reference, the next call
    // builds a new one.
    if (!render) {
        engine::GameObject* go = engine::Template::IsRegistered(res3DRenderPre) ? engine::Instantiate(res3DRenderPre) : nullptr;
        Res3DRender* stage = go ? go->GetComponent<Res3DRender>() : nullptr;
        if (!stage) {
            // An instance without a Res3DRender is removed before the default stage takes its
            // place, so no stray object remains.
            if (go) engine::DestroyImmediate(go);
            stage = Res3DRender::BuildDefault()->GetComponent<Res3DRender>();
        }
        render = engine::Ref<Res3DRender>(stage);
        // The world image's camera looks at resContent; the player turns it.
        engine::Transform* content = stage->ResContent() ? stage->ResContent() : stage->GetTransform();
        // Read before the drag component gets the content, so it holds the rotation the player has
        // not yet changed.
        initialRotation = content->Rotation();
        stage->GetGameObject()->GetOrAddComponent<ResRenderDragEvent>()->Init(content);
        stage->Show();
    }
    if (auto* drag = Drag(); drag && drag->recoverSequence) drag->Reset();  // a pending return finishes now
}

void Res2DRender::ShowAnimal(int32_t modelId, const std::function<void(AnimalBase*)>& onShown) {
    // Init leaves a stage in place, which is why the next line uses render without a check.
    Init();
    render->ShowAnimal(modelId, onShown);
}

void Res2DRender::PlaySpreadFlowers() {
    if (auto* stage = render.Get()) stage->PlaySpreadFlowers();
}

void Res2DRender::ReleaseRender() {
    auto* stage = render.Get();
    if (!stage) return;
    // Hide has to precede the destruction, since it is what switches the game camera back on.
    stage->Hide();
    engine::DestroyImmediate(stage->GetGameObject());
    render = {};
}

engine::Transform* Res2DRender::ResContent() const {
    auto* stage = render.Get();
    return stage ? stage->ResContent() : nullptr;
}

void Res2DRender::OnPointerDown(engine::ui::PointerEventData& e) {
    // Pointer events do nothing while there is no stage.
    if (auto* drag = Drag()) drag->OnPointerDown(e);
}

void Res2DRender::OnDrag(engine::ui::PointerEventData& e) {
    if (auto* drag = Drag()) drag->OnDrag(e);
}

void Res2DRender::OnPointerUp(engine::ui::PointerEventData& e) {
    if (auto* drag = Drag()) drag->OnPointerUp(e);
}
