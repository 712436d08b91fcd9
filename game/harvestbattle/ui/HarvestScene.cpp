/*
 * Runs the harvest battle as a scene. Register supplies the builder that makes the root, cameras
 * and stick; entering creates the core and starts the battle, and Update then ticks the core and
 * syncs the views each frame. Leaving or destroying the root releases the views before the core
 * quits.
 */
#include "game/harvestbattle/ui/HarvestScene.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "game/harvestbattle/HarvestCameraMgr.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvestViewMgr.h"
#include "game/harvestbattle/ui/HarvestMapQueries.h"
#include "game/app/SceneLoader.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"

namespace {
// The root entered last, until it leaves; null otherwise.
HarvestSceneRoot* g_current = nullptr;
}

HarvestSceneRoot::HarvestSceneRoot() = default;
HarvestSceneRoot::~HarvestSceneRoot() = default;

void HarvestSceneRoot::OnEnter() {
    g_current = this;
    views_ = engine::Ref<HarvestViewMgr>(GetGameObject()->GetOrAddComponent<HarvestViewMgr>());
    core_ = std::make_unique<HarvestCoreMgr>(Seed);
    // The views are connected before the start, so they are in place when the battle is set up.
    views_->DriveBattle(*core_);
    if (!core_->StartBattle()) {
        // Without a core, Update does nothing while the change to the land scene is under way.
        core_.reset();
        engine::Log::Error("harvest: the battle cannot start; back to the land");
        if (HarvestSettlementDialog::EnterLandScene)
            HarvestSettlementDialog::EnterLandScene([](const std::string& error) {
                if (!error.empty()) engine::Log::Error("harvest: back to the land failed: " + error);
            });
    }
}

void HarvestSceneRoot::OnLeave() {
    // The views go first, while the battle they are connected to still exists.
    if (views_) views_->Release();
    // OnDestroy comes here again after a normal leave; the core is null by then, so it quits only
    // once.
    if (core_) core_->Quit();
    core_.reset();
    // A newer root may already have entered; its entry must not be cleared.
    if (g_current == this) g_current = nullptr;
}

void HarvestSceneRoot::Update() {
    if (!core_) return;
    core_->Tick(engine::Time::DeltaTime());
    if (views_) views_->Sync();
}

void HarvestSceneRoot::OnDestroy() { OnLeave(); }

HarvestSceneRoot* HarvestSceneRoot::Current() { return g_current; }

engine::GameObject* HarvestSceneRoot::CreateCameras() {
    // All three cameras are children of this object, so destroying the returned object removes
    // them together.
    auto* object = engine::GameObject::Create("HarvestCameras");
    auto* cameras = object->AddComponent<HarvestCameraMgr>();
    cameras->uiCamera = engine::GameObject::Create("UICamera", object->GetTransform())->AddComponent<engine::Camera>();
    cameras->worldCamera = engine::GameObject::Create("WorldCamera", object->GetTransform())->AddComponent<engine::Camera>();
    cameras->playerCamera = engine::GameObject::Create("PlayerCamera", object->GetTransform())->AddComponent<engine::VirtualCamera>();
    return object;
}

void HarvestSceneRoot::Register() {
    engine::SceneManager::RegisterScene(kScene, [](engine::Scene&) {
        auto* root = engine::GameObject::Create(kRootName);
        root->SetTag(SceneLoader::kLifecycleTag);
        CreateCameras();
        // The battle's stick steers the player's harvester.
        if (!engine::Joystick::TryFind("Movement"))
            engine::GameObject::Create("Movement", root->GetTransform())->AddComponent<engine::Joystick>()->joystickName = "Movement";
        // Added last, when the cameras and the stick already exist.
        root->AddComponent<HarvestSceneRoot>();
    });
}
