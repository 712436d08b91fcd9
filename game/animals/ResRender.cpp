/*
 * Shows an animal model on a 3D stage and lets the interface image in front of it turn the model.
 * Res2DRender creates the stage on demand, forwards the show calls to it and rotates the stage's
 * content root, not the animal itself. Res3DRender swaps models between that root and a cache
 * root. The content's rotation is recorded when the stage is made, and after a drag the model
 * returns to it.
 */
#include "game/animals/ResRender.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/math/Vector3.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screen.h"
#include "engine/tween/Tween.h"
#include "engine/ui/WorldImage.h"
#include "game/app/ConfigTables.h"
#include "game/animals/AnimalBase.h"
#include "model/Resource.h"

namespace tw = engine::tween;

std::string Res3DRender::TemplateName(int32_t modelId) {
    std::string name;
    // Missing tables, an unknown id and an empty asset name all lead to the same default.
    if (ConfigTables::Res)
        if (const auto* m = ConfigTables::Res->assetsModel.Find(modelId); m && *m) name = (*m)->modelPrefab;
    return name.empty() ? std::string("model_quest") : name;
}

void Res3DRender::ShowAnimal(int32_t modelId, const std::function<void(AnimalBase*)>& onShown) {
    AnimalBase* animal = nullptr;
    // The cache holds references, so an entry whose animal is gone yields null and the model is
    // loaded again.
    if (auto it = animalCache.find(modelId); it != animalCache.end()) animal = it->second.Get();
    if (!animal) {
        const std::string name = TemplateName(modelId);
        if (engine::Template::IsRegistered(name)) {
            const engine::Template model = engine::Template::Get(name);
            if (auto* go = engine::Instantiate(model, resContent.Get())) {
                animal = go->GetComponent<AnimalBase>();
                if (!animal) {
                    engine::Log::Warning("resource render: model " + std::to_string(modelId) + " has no animal root");
                    // The useless instance is removed at once and not cached, so the next request
                    // for this model tries again.
                    engine::Destroy(go);
                }
            }
        } else {
            engine::Log::Warning("resource render: no model template \"" + name + "\"");
        }
        if (animal) animalCache[modelId] = engine::Ref<AnimalBase>(animal);
    }
    // Parking comes before the check for a failed load, so a failure still clears the stage.
    // Showing the same model again parks it briefly and puts it back.
    if (auto* shown = currentAnimal.Get()) {
        auto* t = shown->GetTransform();
        t->SetParent(animalCacheRoot.Get(), false);
        t->SetLocalPosition(engine::Vector3(0, 0, 0));
    }
    currentAnimal = engine::Ref<AnimalBase>();
    if (!animal) return;
    // Dynamic bones stay off while the model changes parent and jumps to the origin, and come back
    // once it stands in place.
    animal->DisableDynamicBones();
    auto* t = animal->GetTransform();
    t->SetParent(resContent.Get(), false);
    t->SetLocalPosition(engine::Vector3(0, 0, 0));
    t->SetLocalRotation(engine::Quaternion::identity);
    currentAnimal = engine::Ref<AnimalBase>(animal);
    animal->EnableDynamicBones(1);
    if (onShown) onShown(animal);
}

void Res3DRender::PlaySpreadFlowers() {
    for (const auto& f : spreadFlowers)
        if (auto* flowers = f.Get()) {
            // The object is switched on before playing, so an effect kept inactive can appear.
            flowers->GetGameObject()->SetActive(true);
            flowers->Play();
        }
}

void Res2DRender::Awake() {
    auto* image = worldImage.Get();
    if (!image) return;
    const int32_t width = engine::Screen::width(), height = engine::Screen::height();
    auto& texture = image->renderTexture;
    // A texture of 1920x1080 on a 2340x1080 screen is replaced by one of the screen's size with
    // the same depth. One that already fits is kept.
    if (texture && (texture->width() != width || texture->height() != height)) {
        const int32_t depth = texture->depth;
        texture->Release();
        texture = std::make_shared<engine::RenderTexture>(width, height, depth);
        texture->Create();
        // The image must point to the new texture, since the old one has been released.
        image->texture = texture;
    }
}

namespace {

constexpr const char* kDefaultStage = "Res3DRender";

// The stage used when none is given: the stage with its content and cache roots.
void BuildDefaultStage(engine::GameObject& root) {
    auto* stage = root.AddComponent<Res3DRender>();
    stage->resContent = engine::Ref<engine::Transform>(engine::GameObject::Create("ResContent", root.GetTransform())->GetTransform());
    stage->animalCacheRoot =
        engine::Ref<engine::Transform>(engine::GameObject::Create("AnimalCache", root.GetTransform())->GetTransform());
}

}  // namespace

void Res2DRender::EnsureRender() {
    if (!render) {
        // A template assigned beforehand wins; otherwise the default stage is registered once
        // under its name and used.
        if (!res3DRenderPre.IsValid()) {
            if (!engine::Template::IsRegistered(kDefaultStage)) engine::Template::Register(kDefaultStage, &BuildDefaultStage);
            res3DRenderPre = engine::Template::Get(kDefaultStage);
        }
        engine::GameObject* go = res3DRenderPre.IsValid() ? engine::Instantiate(res3DRenderPre) : nullptr;
        Res3DRender* stage = go ? go->GetComponent<Res3DRender>() : nullptr;
        if (!stage) {
            // An instance without a stage is destroyed and render stays empty, so the next call
            // tries again.
            if (go) engine::Destroy(go);
            engine::Log::Error("resource render: the stage template has no stage");
        } else {
            render = engine::Ref<Res3DRender>(stage);
            if (auto* image = worldImage.Get()) image->cameraOrigin = stage->resContent;
            // Taken before a drag can turn the new stage, this is the rotation that each return
            // ends at.
            if (auto* content = stage->ResContent()) initialRotation = content->Rotation();
        }
    }
    if (recoverSequence) {
        // The member is emptied before the sequence is completed, so nothing run by the completion
        // finds it still pending.
        auto pending = std::move(recoverSequence);
        pending->Kill(true);
    }
}

void Res2DRender::ShowAnimal(int32_t modelId, const std::function<void(AnimalBase*)>& onShown) {
    EnsureRender();
    if (auto* stage = render.Get()) stage->ShowAnimal(modelId, onShown);
}

void Res2DRender::PlaySpreadFlowers() {
    if (auto* stage = render.Get()) stage->PlaySpreadFlowers();
}

void Res2DRender::ReleaseRender() {
    auto* stage = render.Get();
    if (!stage) return;
    // Deactivation needs the stage alive, so it precedes the destruction. Clearing render
    // afterwards lets EnsureRender build a new stage.
    stage->Deactivate();
    engine::Destroy(stage->GetGameObject());
    render = engine::Ref<Res3DRender>();
}

engine::Transform* Res2DRender::ResContent() const {
    auto* stage = render.Get();
    return stage ? stage->ResContent() : nullptr;
}

void Res2DRender::OnDestroy() {
    if (recoverSequence) recoverSequence->Kill();
    recoverSequence.reset();
    if (auto* stage = render.Get()) engine::Destroy(stage->GetGameObject());
    render = engine::Ref<Res3DRender>();
}

void Res2DRender::OnPointerDown(engine::ui::PointerEventData&) {
    // A new press cancels the waiting or running return, so the drag continues from the rotation
    // the model has now.
    if (recoverSequence) recoverSequence->Kill();
    recoverSequence.reset();
}

void Res2DRender::OnDrag(engine::ui::PointerEventData& e) {
    auto* t = ResContent();
    if (!t) return;
    // The turn is multiplied on the left, so it goes around the world's vertical axis whatever the
    // present rotation. Moving 100 pixels to the right gives -30 degrees.
    t->SetRotation(engine::Quaternion::AngleAxis(-kRotateSpeed * e.delta.x, engine::Vector3(0, 1, 0)) * t->Rotation());
}

void Res2DRender::OnPointerUp(engine::ui::PointerEventData&) {
    auto* t = ResContent();
    if (!t) return;
    if (recoverSequence) recoverSequence->Kill();
    engine::Ref<engine::Transform> target(t);
    const engine::Quaternion end = initialRotation;
    // The lambdas outlive this call, so the start rotation and the progress are shared through
    // pointers. At progress 0.5 the model is halfway between the start and the recorded rotation.
    auto from = std::make_shared<engine::Quaternion>(t->Rotation());
    auto progress = std::make_shared<float>(0.f);
    auto back = tw::ToFloat([progress] { return *progress; },
                            [target, from, end, progress](const float& p) {
                                *progress = p;
                                if (auto* r = target.Get()) r->SetRotation(engine::Quaternion::Slerp(*from, end, p));
                            },
                            1.f, kRecoverDuration);
    recoverSequence = tw::NewSequence();
    recoverSequence->AppendInterval(kRecoverWait);
    recoverSequence->AppendCallback([target, from] {
        if (auto* r = target.Get()) *from = r->Rotation();  // where the drag left it
    });
    recoverSequence->Append(back);
    recoverSequence->SetLink(GetGameObject());
}
