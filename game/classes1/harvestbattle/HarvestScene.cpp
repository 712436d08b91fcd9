/*
 * Ties one harvest battle to the life of its scene. Entering wires the harvester callbacks, starts
 * the battle and then shows its views; each update ticks the battle, and leaving undoes it all. If
 * the battle cannot start, the core is dropped and the player is sent back to the land scene.
 */
#include "game/classes1/harvestbattle/HarvestScene.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/classes1/harvestbattle/HarvestCoreMgr.h"
#include "game/classes1/harvestbattle/HarvestViewMgr.h"
#include "game/classes3/race/HarvestMapQueries.h"
#include "game/classes3/connection/SceneLoader.h"
#include "game/features/minigame/HarvestSettlementDialog.h"

namespace {
HarvestSceneRoot* g_current = nullptr;
}

HarvestSceneRoot::HarvestSceneRoot() = default;
HarvestSceneRoot::~HarvestSceneRoot() = default;

void HarvestSceneRoot::OnEnter() {
    g_current = this;
    views_ = engine::Ref<HarvestViewMgr>(GetGameObject()->GetOrAddComponent<HarvestViewMgr>());
    // Set before the battle starts, so its first events already reach the views. Battle data and
    // registry are looked up on each call, so nothing is captured that could go stale.
    HarvesterEntity::OnBundle = [](int32_t id, int32_t cropType) {
        HarvesterQueries::OnTrailerAdded(HarvestBattleQueries::BattleData(), HarvesterQueries::GetRegistry(), id, cropType);
    };
    HarvesterEntity::OnLevelUp = [](int32_t id, int32_t) {
        HarvesterQueries::OnLevelUp(HarvestBattleQueries::BattleData(), HarvesterQueries::GetRegistry(), id);
    };
    core_ = std::make_unique<HarvestCoreMgr>(Seed);
    const bool started = core_->StartBattle();
    // Must follow StartBattle, since the views spawn from the battle's data.
    views_->Init();
    if (!started) {
        core_.reset();
        engine::Log::Error("harvest: the battle cannot start; back to the land");
        if (HarvestSettlementDialog::EnterLandScene)
            HarvestSettlementDialog::EnterLandScene([](const std::string& error) {
                if (!error.empty()) engine::Log::Error("harvest: back to the land failed: " + error);
            });
    }
}

void HarvestSceneRoot::OnLeave() {
    // Quit needs the core alive, so it comes before the reset.
    if (core_) core_->Quit();
    core_.reset();
    HarvesterEntity::OnBundle = nullptr;
    HarvesterEntity::OnLevelUp = nullptr;
    if (views_) views_->Release();
    // A newer root may have taken over; its pointer is left in place.
    if (g_current == this) g_current = nullptr;
}

void HarvestSceneRoot::Update() {
    // There is no core after a failed start or once the scene was left.
    if (core_) core_->Tick(engine::Time::DeltaTime());
}

// Cleans up when the object goes without a leave; after a leave, the null core and the cleared
// subscription flag make those steps do nothing.
void HarvestSceneRoot::OnDestroy() { OnLeave(); }

HarvestSceneRoot* HarvestSceneRoot::Current() { return g_current; }

void HarvestSceneRoot::Register() {
    engine::SceneManager::RegisterScene(kScene, [](engine::Scene&) {
        auto* root = engine::GameObject::Create(kRootName);
        root->SetTag(SceneLoader::kLifecycleTag);
        root->AddComponent<HarvestSceneRoot>();
    });
}
