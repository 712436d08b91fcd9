/*
 * Connects the arena battle to the engine's scene system. Registration loads the packaged
 * templates and gives the scene manager a recipe that instantiates the root. On entry the root
 * gathers the managers and map views the game works with, starts the game, then binds the battle
 * screen and opens the introduction dialog. On leave the screen is unbound before the game stops.
 * A file-level pointer tells other code which root is active, so leaving has to clear it.
 */
#include "game/arena/ui/ArenaScene.h"

#include "engine/ai/BehaviourTree.h"
#include "engine/ai/BehaviourTreeRunner.h"
#include "engine/assets/TemplateData.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Template.h"
#include "engine/render/RecordedEffects.h"
#include "game/arena/ui/ArenaBattleService.h"
#include "game/arena/ui/ArenaBattleMainUI.h"
#include "game/arena/ui/BeforeBattleInfoDialog.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/homeland/EnvironmentManager.h"
#include "game/homeland/MapCreator.h"
#include "game/survival/CropResProgressEntity.h"
#include "game/survival/ElementManager.h"
#include "game/survival/IslandEntity.h"
#include "game/survival/MapEntity.h"
#include "game/survival/TileEntity.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// Not owned: a raw pointer, which is why destruction of the root also runs the leave code that
// clears it.
ArenaSceneRoot* g_current = nullptr;

// The names under which packaged data can refer to component types, so LoadPackaged runs this
// before it reads the package.
void RegisterTypes() {
    using engine::TemplateData;
    // The initialiser of a function-local static runs on the first call only; later calls do
    // nothing.
    static const bool done = [] {
        TemplateData::RegisterComponent<ArenaSceneRoot>("ArenaSceneRoot");
        // The name may already be registered elsewhere; the check keeps that entry, with its field
        // bindings, instead of replacing it.
        if (!TemplateData::IsRegistered("ArenaBattleMainUI")) TemplateData::RegisterComponent<ArenaBattleMainUI>("ArenaBattleMainUI");
        if (!TemplateData::IsRegistered("Outline")) TemplateData::RegisterComponent<engine::Outline>("Outline");
        if (!TemplateData::IsRegistered("BehaviourTree"))
            TemplateData::RegisterComponent<engine::BehaviourTree>("BehaviourTree")
                .Field("externalBehaviour", &engine::BehaviourTree::externalBehaviour);
        if (!TemplateData::IsRegistered("BehaviourTreeRunner"))
            TemplateData::RegisterComponent<engine::BehaviourTreeRunner>("BehaviourTreeRunner");
        // The field's views.
        if (!TemplateData::IsRegistered("MapEntity")) TemplateData::RegisterComponent<MapEntity>("MapEntity");
        if (!TemplateData::IsRegistered("MapCreator")) TemplateData::RegisterComponent<MapCreator>("MapCreator");
        if (!TemplateData::IsRegistered("IslandEntity")) TemplateData::RegisterComponent<IslandEntity>("IslandEntity");
        if (!TemplateData::IsRegistered("TileEntity")) TemplateData::RegisterComponent<TileEntity>("TileEntity");
        if (!TemplateData::IsRegistered("EleEntity")) TemplateData::RegisterComponent<EleEntity>("EleEntity");
        if (!TemplateData::IsRegistered("ElementGroupEntity"))
            TemplateData::RegisterComponent<ElementGroupEntity>("ElementGroupEntity");
        // A crop that shows its units left as hanging fruits, one dropping per unit harvested.
        if (!TemplateData::IsRegistered("CropResProgressEntity"))
            TemplateData::RegisterComponent<CropResProgressEntity>("CropResProgressEntity").Ptr("anim", &CropResProgressEntity::anim);
        if (!TemplateData::IsRegistered("CropResProgressAnimDrop"))
            TemplateData::RegisterComponent<CropResProgressAnimDrop>("CropResProgressAnimDrop")
                .Ptr("fruitsRoot", &CropResProgressAnimDrop::fruitsRoot)
                .Ptr("fruitDropRoot", &CropResProgressAnimDrop::fruitDropRoot)
                .Ptr("treeRoot", &CropResProgressAnimDrop::treeRoot);
        return true;
    }();
    (void)done;
}
}  // namespace

void ArenaSceneRoot::OnEnter() {
    g_current = this;
    // A manager already on the root is used as it is, and one is added when there is none. The map
    // views below are only looked up.
    auto* env = GetComponent<EnvironmentManager>();
    game_.envManager = engine::Ref<EnvironmentManager>(env ? env : GetGameObject()->AddComponent<EnvironmentManager>());
    game_.mapEntity = engine::Ref<MapEntity>(GetComponentInChildren<MapEntity>(true));
    game_.mapCreator = engine::Ref<MapCreator>(GetComponentInChildren<MapCreator>(true));
    auto* elements = GetComponent<ElementManager>();
    game_.eleManager = engine::Ref<ElementManager>(elements ? elements : GetGameObject()->AddComponent<ElementManager>());
    // Runs after the refs are set. On failure the method ends here, so no screen is bound and no
    // dialog opens over a battle that does not run.
    if (!game_.StartGame()) {
        engine::Log::Error("arena: the battle cannot start; back to the land");
        ArenaBattleService::ExitBattle().Forget();
        return;
    }
    if (auto* ui = GetComponent<ArenaBattleMainUI>()) ui->Bind(game_);
    auto context = std::make_shared<BeforeBattleInfoContext>();
    // Without a stored start reply the dialog still opens, with the context's default Resp.
    if (auto resp = ArenaBattleService::StartResp()) context->Resp = *resp;
    DialogUtil::ShowDialog<BeforeBattleInfoShowDialog>(context, DialogShowOption::kStack);
}

// Can run twice for one root, from the lifecycle and again from OnDestroy.
void ArenaSceneRoot::OnLeave() {
    if (auto* ui = GetComponent<ArenaBattleMainUI>()) ui->Unbind();
    game_.StopGame();
    // If another root has entered in the meantime, the pointer is already that one's and must
    // stay.
    if (g_current == this) g_current = nullptr;
}

void ArenaSceneRoot::OnDestroy() { OnLeave(); }

ArenaSceneRoot* ArenaSceneRoot::Current() { return g_current; }

bool ArenaSceneRoot::LoadPackaged() {
    // Read once: later battles find both templates registered.
    if (engine::Template::IsRegistered(ArenaBattleService::kScene) && engine::Template::IsRegistered(kAthleteTemplate))
        return true;
    RegisterTypes();
    // Success needs both: the package must load and the athlete template must be registered
    // afterwards under its own name.
    if (engine::TemplateData::RegisterPackaged(ArenaBattleService::kScene) && engine::Template::IsRegistered(kAthleteTemplate))
        return true;
    engine::Log::Error(std::string("arena: the packaged scene ") + ArenaBattleService::kScene + " does not load");
    return false;
}

bool ArenaSceneRoot::Register() {
    if (!LoadPackaged()) return false;
    // The recipe captures nothing and builds a new root from the template each time it runs.
    engine::SceneManager::RegisterScene(ArenaBattleService::kScene, [](engine::Scene&) {
        auto* root = engine::Instantiate(ArenaBattleService::kScene);
        root->SetName(kRootName);
        root->SetTag(SceneLoader::kLifecycleTag);
    });
    return true;
}
