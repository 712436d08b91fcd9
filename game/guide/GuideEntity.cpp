/*
 * Runs a world marker through its life: enabling decides whether it shows and builds its models,
 * the player's approach offers the bubble, and the tap asks GuideManager for step 1. When that
 * step reports done, OnGuideDone hides the marker, and the camera variant goes on to spawn birds
 * and open photo mode. Callbacks hold engine references instead of raw pointers, because the
 * marker may be destroyed before they fire. Visibility is decided only in OnEnable, so a change in
 * guide state while enabled shows after the next enable.
 */
#include "game/guide/GuideEntity.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/birds/HomelandBird.h"
#include "game/kit/AssetShortcuts.h"
#include "game/guide/GuideManager.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ui/PointBubbleBase.h"
#include "game/survival/SceneCameraManager.h"
#include "game/photo/ui/PhotoDialog.h"
#include "game/birds/ui/BirdView.h"

bool GuideEntity::ShouldShow() const {
    return !GuideManager::IsGuideFinished(guideType) && !GuideManager::IsGuideRunning(guideType) &&
           GuideManager::CanStart(guideType);
}

void GuideEntity::OnEnable() {
    if (!ShouldShow()) {
        if (root) root->SetActive(false);
        return;
    }
    if (root) root->SetActive(true);
    // The models are made only if absent; OnDisable destroys them, so the next enable that shows
    // the marker builds them again.
    if (!mesh && meshRoot && !meshPath.empty()) {
        if (auto tpl = AssetShortcuts::LoadTemplate(meshPath)) mesh = engine::Ref<engine::GameObject>(engine::Instantiate(*tpl, meshRoot));
        else engine::Log::Warning("guide marker: no model " + meshPath);
    }
    if (!bottomEffect && root)
        if (auto tpl = AssetShortcuts::LoadTemplate(kBottomEffect))
            bottomEffect = engine::Ref<engine::GameObject>(engine::Instantiate(*tpl, root->GetTransform()));
    // The old motion is ended first so that two never drive the same transform.
    motion_.Kill();
    motion_ = MotionKit::SpinAndBob(meshRoot, kBobHeight, kBobTime);
}

void GuideEntity::OnDisable() {
    motion_.Kill();
    ClearModel();
}

void GuideEntity::ClearModel() {
    if (mesh) engine::Destroy(mesh.Get());
    if (bottomEffect) engine::Destroy(bottomEffect.Get());
    mesh = {};
    bottomEffect = {};
}

void GuideEntity::OnActorEnter(Character* actor) {
    // Other characters can enter the trigger too, but only the player may bring up the bubble.
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    if (bubble) {
        bubble->GetGameObject()->SetActive(true);
        engine::Ref<GuideEntity> self(this);
        bubble->ClickAction = [self] {
            if (auto* e = self.Get()) e->OnBubbleClicked();
        };
    }
    if (showCamera) showCamera->SetActive(false);
}

void GuideEntity::OnActorExit(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    if (bubble) bubble->GetGameObject()->SetActive(false);
    if (showCamera) showCamera->SetActive(false);
}

void GuideEntity::StartGuide() {
    engine::Ref<GuideEntity> self(this);
    // GuideManager may refuse the step; the marker then stays visible, since hiding happens only
    // in the done callback.
    GuideManager::TryRunStep(guideType, 1, [self] {
        if (auto* e = self.Get()) e->OnGuideDone();
    });
}

void GuideEntity::OnGuideDone() {
    if (root) root->SetActive(false);
    if (showCamera) showCamera->SetActive(false);
    if (SceneCameraManager* m = SceneCameraManager::Instance())
        if (engine::Camera* world = m->WorldCamera()) world->fieldOfView = 90;
}

// Defined here because the header only forward-declares GuideBird, and destroying the owned birds
// needs the complete type.
GuideCameraEntity::~GuideCameraEntity() = default;

void GuideCameraEntity::OnGuideDone() {
    // The base hides the marker and resets the camera before photo mode opens.
    GuideEntity::OnGuideDone();
    if (birdRoot) birdRoot->SetActive(true);
    OpenPhoto();
}

void GuideCameraEntity::OpenPhoto() {
    auto context = std::make_shared<PhotoContext>();
    context->isGuide = true;
    // The context gets raw pointers while `birds_` keeps ownership, so they are valid only as long
    // as this entity lives.
    context->photoTargets = SpawnBirds();
    const engine::Ref<engine::GameObject> self(GetGameObject());
    context->onGuideFinished = [self] {
        if (engine::GameObject* go = self.Get()) go->SetActive(false);
    };
    PhotoDialog::Open(std::move(context));
}

std::vector<Bird*> GuideCameraEntity::SpawnBirds() {
    std::vector<Bird*> out;
    if (birdAssetPath.empty() || !engine::Template::IsRegistered(birdAssetPath)) {
        engine::Log::Warning("photo guide: no bird template " + birdAssetPath + "; no guide birds");
        return out;
    }
    for (engine::Transform* point : birdPoints) {
        // Null points and instances without a BirdView are skipped, so the result can be shorter
        // than `birdPoints`.
        if (!point) continue;
        engine::GameObject* go = engine::Instantiate(engine::Template::Get(birdAssetPath), point);
        auto* view = go ? go->GetComponent<BirdView>() : nullptr;
        if (!view) continue;
        auto bird = std::make_unique<GuideBird>();
        bird->Init(view);
        // Taken before the move; the bird itself stays at the same address when its unique_ptr
        // goes into `birds_`.
        out.push_back(bird.get());
        birds_.push_back(std::move(bird));
    }
    return out;
}
