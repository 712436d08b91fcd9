/*
 * Ends a guide by hiding its marker, and for the photo guide goes on to open photo mode. There
 * OnGuideDone runs the base step, shows the bird root and calls OpenPhoto, which spawns the birds
 * and passes them on in the context. The entity owns the birds through birds_; the context gets
 * plain pointers.
 */
#include "game/survivalworld/guide/GuideEntity.h"

#include <memory>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "game/classes1/birds/HomelandBird.h"
#include "game/features/camera/SceneCameraManager.h"
#include "game/features/photo/PhotoDialog.h"
#include "game/survival/minigames/BirdView.h"

void GuideEntity::OnGuideDone() {
    if (root) root->SetActive(false);
    if (showCamera) showCamera->SetActive(false);
    if (SceneCameraManager* m = SceneCameraManager::Instance())
        if (engine::Camera* world = m->WorldCamera()) world->fieldOfView = 90;
}

// Defined here because destroying birds_ needs the complete GuideBird type, which the header only
// declares.
GuideCameraEntity::~GuideCameraEntity() = default;

void GuideCameraEntity::OnGuideDone() {
    GuideEntity::OnGuideDone();
    if (birdRoot) birdRoot->SetActive(true);
    OpenPhoto();
}

void GuideCameraEntity::OpenPhoto() {
    auto context = std::make_shared<PhotoContext>();
    context->IsGuide = true;
    context->Birds = SpawnBirds();
    // The callback holds a Ref instead of this and tests it, as the marker may be gone when the
    // photo ends.
    const engine::Ref<engine::GameObject> self(GetGameObject());
    context->OnGuideDone = [self] {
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
        if (!point) continue;
        engine::GameObject* go = engine::Instantiate(engine::Template::Get(birdAssetPath), point);
        auto* view = go ? go->GetComponent<BirdView>() : nullptr;
        if (!view) continue;
        auto bird = std::make_unique<GuideBird>();
        bird->Init(view);
        // The pointer stays valid when birds_ grows, since only the unique_ptr moves, but not
        // beyond this entity's life.
        out.push_back(bird.get());
        birds_.push_back(std::move(bird));
    }
    return out;
}
