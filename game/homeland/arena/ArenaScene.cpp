/*
 * Ties the arena game to the life of its scene root: entry starts the game, binds the battle
 * screen and shows the introduction, while leaving or destruction undoes it. The root that entered
 * last is kept in g_current.
 */
#include "game/homeland/arena/ArenaScene.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/classes2/arena/ArenaBattleService.h"
#include "game/views/arena/ArenaBattleMainUI.h"
#include "game/views/arena/BeforeBattleInfoDialog.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
ArenaSceneRoot* g_current = nullptr;
}

void ArenaSceneRoot::OnEnter() {
    g_current = this;
    // On failure the method returns before the screen is bound or the dialog shown, and the exit
    // runs without being awaited.
    if (!game_.StartGame()) {
        engine::Log::Error("arena: the battle cannot start; back to the land");
        ArenaBattleService::ExitBattle().Forget();
        return;
    }
    if (auto* ui = GetComponent<ArenaBattleMainUI>()) ui->Bind(game_);
    auto context = std::make_shared<BeforeBattleInfoContext>();
    if (auto resp = ArenaBattleService::StartResp()) context->Resp = *resp;
    DialogUtil::ShowDialog<BeforeBattleInfoShowDialog>(context, DialogShowOption::kStack);
}

void ArenaSceneRoot::OnLeave() {
    // The screen lets go of the game before it is stopped, so it is not bound to released parts.
    if (auto* ui = GetComponent<ArenaBattleMainUI>()) ui->Unbind();
    game_.StopGame();
    // Another root may have entered already; its registration must stay.
    if (g_current == this) g_current = nullptr;
}

// This may follow an ordinary leave; the running_ check in StopGame and the comparison with
// g_current make the repeat harmless to them.
void ArenaSceneRoot::OnDestroy() { OnLeave(); }

ArenaSceneRoot* ArenaSceneRoot::Current() { return g_current; }

void ArenaSceneRoot::Register() {
    engine::SceneManager::RegisterScene(ArenaBattleService::kScene, [](engine::Scene&) {
        auto* root = engine::GameObject::Create(kRootName);
        root->SetTag(SceneLoader::kLifecycleTag);
        root->AddComponent<ArenaSceneRoot>();
        root->AddComponent<ArenaBattleMainUI>();
    });
}
