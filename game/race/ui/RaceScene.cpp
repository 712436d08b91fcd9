/*
 * Builds the whole race scene in code: the canvas with its stick and dialogs, the cameras, and
 * last the state machine object that gets the two result panels. Each panel is put together while
 * inactive and switched on once its fields are filled, because the dialogs hook up their buttons
 * and read their sizes in Awake. Register only hands the builder to the scene manager, which runs
 * it when the scene is wanted.
 */
#include "game/race/ui/RaceScene.h"

#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/render/Camera.h"
#include "engine/render/VirtualCamera.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/harvestbattle/HarvestCameraMgr.h"
#include "game/race/RaceAssets.h"
#include "game/race/ui/RaceDialogs.h"
#include "game/app/SceneLoader.h"
#include "game/race/RuzadAzurUrazade.h"

namespace {
using engine::GameObject;

// Pass false for active when the child gets a component whose Awake reads fields, and activate it
// after they are set.
GameObject* Child(GameObject* parent, const char* name, bool active = true) {
    GameObject* go = GameObject::Create(name, parent->GetTransform());
    go->SetActive(active);
    return go;
}
engine::ui::Text* Label(GameObject* parent, const char* name) { return Child(parent, name)->AddComponent<engine::ui::Text>(); }
engine::ui::Button* Btn(GameObject* parent, const char* name) { return Child(parent, name)->AddComponent<engine::ui::Button>(); }

// Creates a dialog under the canvas, with fill receiving the object and its new component between
// the two SetActive calls. Anything Awake needs, such as a button to subscribe to, must be
// assigned inside fill; after this returns it is too late. The panel is left on unless its own
// Awake hides it.
template <class T>
T* Panel(GameObject* canvas, const char* name, auto fill) {
    GameObject* go = GameObject::Create(name, canvas->GetTransform());
    go->SetActive(false);  // fields first, then the component's creation step
    T* panel = go->AddComponent<T>();
    fill(go, panel);
    go->SetActive(true);
    return panel;
}
}  // namespace

RuzadAzurUrazade* RaceScene::Build() {
    // Register calls this too, so Build also works when called directly; the registration has to
    // bear being repeated.
    RaceAssets::RegisterTemplates();
    GameObject* canvas = GameObject::Create("TurboCanvas");
    // The race screen's stick steers the player's racer.
    if (!engine::Joystick::TryFind("Movement"))
        Child(canvas, "Movement")->AddComponent<engine::Joystick>()->joystickName = "Movement";
    Panel<TurboMianDialog>(canvas, "TurboMianDialog", [](GameObject* go, TurboMianDialog* d) {
        d->gameCountDown = engine::Ref<engine::ui::Text>(Label(go, "GameCountDown"));
        d->exitBtn = engine::Ref<engine::ui::Button>(Btn(go, "ExitBtn"));
        // Kept inactive while it is wired, since RankProcess reads the template and its own rect
        // in Awake.
        GameObject* rank = Child(go, "RankProcess", false);
        // With the 40 wide item below, this width leaves markers a travel of 560.
        rank->AddComponent<engine::ui::RectTransform>()->sizeDelta = {600, 40};
        auto* process = rank->AddComponent<RankProcess>();
        auto* item = Child(rank, "RankItem")->AddComponent<engine::ui::RectTransform>();
        item->sizeDelta = {40, 40};
        // The 10 is not just the template's place: RankProcess copies it as the height at which
        // all moving markers sit.
        item->anchoredPosition = {0, 10};
        process->rankItemPrefab = engine::Ref<engine::ui::RectTransform>(item);
        auto* bar = Child(rank, "Bar")->AddComponent<engine::ui::RectTransform>();
        // Width 0 is an empty fill; progress events change the width only and keep the 20.
        bar->sizeDelta = {0, 20};
        process->bar = engine::Ref<engine::ui::RectTransform>(bar);
        // The dialog around it is still off at this point, so the bar becomes active in the
        // hierarchy only when Panel switches the dialog on.
        rank->SetActive(true);
    });
    // This dialog and the exit confirmation hide themselves in Awake, so both are off again when
    // Panel returns.
    Panel<TurboCountDownDialog>(canvas, "TurboCountDownDialog", [](GameObject* go, TurboCountDownDialog* d) {
        d->startCountDown = engine::Ref<engine::ui::Text>(Label(go, "StartCountDown"));
        d->endCountDown = engine::Ref<engine::ui::Text>(Label(go, "EndCountDown"));
        d->mask = engine::Ref<GameObject>(Child(go, "Mask"));
        d->exitButton = engine::Ref<engine::ui::Button>(Btn(go, "ExitButton"));
    });
    Panel<TurboExitConfirmDialog>(canvas, "TurboExitConfirmDialog", [](GameObject* go, TurboExitConfirmDialog* d) {
        d->confitmBtn = engine::Ref<engine::ui::Button>(Btn(go, "ConfirmBtn"));
        d->cancleBtn = engine::Ref<engine::ui::Button>(Btn(go, "CancelBtn"));
    });
    // The pointer is kept for the state machine below, as is the victory panel's.
    auto* failure = Panel<TurboGameFailureDialog>(canvas, "TurboGameFailureDialog", [](GameObject* go, TurboGameFailureDialog* d) {
        d->exit = engine::Ref<engine::ui::Button>(Btn(go, "Exit"));
        d->restart = engine::Ref<engine::ui::Button>(Btn(go, "Restart"));
    });
    auto* victory = Panel<TurboGameVictoryDialog>(canvas, "TurboGameVictoryDialog", [](GameObject* go, TurboGameVictoryDialog* d) {
        d->exit = engine::Ref<engine::ui::Button>(Btn(go, "Exit"));
        d->restart = engine::Ref<engine::ui::Button>(Btn(go, "Restart"));
        d->playerRank = engine::Ref<engine::ui::Text>(Label(go, "PlayerRank"));
        d->gameTime = engine::Ref<engine::ui::Text>(Label(go, "GameTime"));
        d->playerScore = engine::Ref<engine::ui::Text>(Label(go, "PlayerScore"));
    });
    GameObject* cameras = GameObject::Create("HarvestCameraMgr");
    auto* cameraMgr = cameras->AddComponent<HarvestCameraMgr>();
    // Unlike the panels, this component is added without switching its object off first, so its
    // cameras are set only after AddComponent has returned.
    cameraMgr->worldCamera = Child(cameras, "WorldCamera")->AddComponent<engine::Camera>();
    cameraMgr->uiCamera = Child(cameras, "UICamera")->AddComponent<engine::Camera>();
    cameraMgr->playerCamera = Child(cameras, "PlayerCamera")->AddComponent<engine::VirtualCamera>();
    // Made after the dialogs and cameras, so these already exist when the state machine is added.
    GameObject* root = GameObject::Create(kRootName);
    root->SetTag(SceneLoader::kLifecycleTag);
    auto* manager = root->AddComponent<RuzadAzurUrazade>();
    // Held by their base type; Show is virtual, so each panel still runs its own version with its
    // sound and analytics.
    manager->turboGameFailureDialog = engine::Ref<TurboGameResult>(failure);
    manager->turboGameVictoryDialog = engine::Ref<TurboGameResult>(victory);
    return manager;
}

// Nothing is built here. The callback ignores both the scene it is given and the manager Build
// returns; later code reaches the manager through its Instance().
void RaceScene::Register() {
    RaceAssets::RegisterTemplates();
    engine::SceneManager::RegisterScene(RuzadAzurUrazade::SceneName(), [](engine::Scene&) { Build(); });
}
