/*
 * Runs the room scene: it loads a room object, shows the furniture already placed, lets the
 * resident animal live in it and stages reveals and the completion replay. RoomManager handles
 * camera, animal and order of events, while RoomInfoContainer switches and animates the furniture
 * objects and rebuilds the nav mesh. EnterRoom loads the room before it sets up the animal, whose
 * start point and agent type depend on the room's surface. Reveals share the pendingReveals
 * counter, so the closing cheer comes once, after the last of them.
 */
#include "game/rooms/RoomManager.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavSurface.h"
#include "engine/physics/Physics.h"
#include "foundation/kit/EngineKit.h"
#include "game/kit/DelayedActions.h"
#include "game/homeland/HomelandContext.h"
#include "game/rooms/RoomProgress.h"
#include "game/homeland/ModelAssets.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CoreGame.h"
#include "game/survival/ICoreGameCanvas.h"
#include "game/rooms/ui/AnimalBubbleManager.h"
#include "game/rooms/RoomAIController.h"
#include "game/rooms/RoomSceneCamera.h"
#include "game/kit/ViewCameraManager.h"
#include "model/Shop.h"

namespace tw = engine::tween;
using RoomInfo = ::Core::Model::Room::RoomInfo;

// --- objects of a room

engine::GameObject* RoomDecorateCapability::Get(const std::string& name) const {
    auto it = objects_.find(name);
    return it == objects_.end() ? nullptr : it->second.Get();
}

// --- room object

int32_t RoomInfoContainer::AgentTypeId() const { return surface ? surface->agentTypeID : 0; }

// Waits for the end of the frame so that other changes made to the room in this frame come before
// the build.
void RoomInfoContainer::OnEnable() {
    DelayedActions::DelayToEndOfFrame([this] { RebuildSurface(); }, this).Forget();
}

void RoomInfoContainer::RebuildSurface() {
    if (surface) surface->BuildNavMesh();
}

// The mesh is rebuilt last, after the furniture has been switched. The room info is copied, so the
// container does not depend on the lifetime of the record it came from. For an unknown room no
// object is switched.
void RoomInfoContainer::Apply(int32_t roomId) {
    const RoomInfo* info = RoomProgress::FindRoom(roomId);
    ShowFurniture(info ? std::make_shared<const RoomInfo>(*info) : nullptr, RoomProgress::GetPlacedFurniture(roomId));
    RebuildSurface();
}

// With pieces 3 and 4 in the room and {3} unlocked, the objects of 3 are shown and those of 4
// hidden. Names without an object in `objs` are skipped.
void RoomInfoContainer::ShowFurniture(std::shared_ptr<const RoomInfo> info, const std::set<int32_t>& unlocked) {
    roomInfo = std::move(info);
    if (!roomInfo) return;
    for (const auto& [id, piece] : roomInfo->furnitureInfoMap) {
        if (!piece || !piece->componentsList) continue;
        for (const auto& name : *piece->componentsList)
            if (engine::GameObject* go = objs.Get(name)) EngineKit::SetActiveVirtual(go, unlocked.count(id) != 0);
    }
}

// Touches only objects listed as furniture components; the rest of the room stays visible.
void RoomInfoContainer::HideAllFurniture() {
    if (!roomInfo) return;
    for (const auto& [id, piece] : roomInfo->furnitureInfoMap) {
        if (!piece || !piece->componentsList) continue;
        for (const auto& name : *piece->componentsList)
            if (engine::GameObject* go = objs.Get(name)) EngineKit::SetActiveVirtual(go, false);
    }
}

// An unknown piece, or one without components, gives an empty list and not an error.
std::vector<engine::GameObject*> RoomInfoContainer::GetFurnitureObjects(int32_t furnitureId) const {
    std::vector<engine::GameObject*> out;
    if (!roomInfo) return out;
    const auto* found = roomInfo->furnitureInfoMap.Find(furnitureId);
    if (!found || !*found || !(*found)->componentsList) return out;
    for (const auto& name : *(*found)->componentsList)
        if (engine::GameObject* go = objs.Get(name)) out.push_back(go);
    return out;
}

// The animations are registered in `tweens`, which is how StopTweens reaches them.
void RoomInfoContainer::RevealFurniture(int32_t furnitureId, std::function<void()> onDone) {
    ItemRevealAnim::RevealAll(GetFurnitureObjects(furnitureId), tweens, std::move(onDone));
}

// Takes the first piece of each list, then each second piece, and so on: {1, 4}, {2}, {3, 5} is
// replayed as 1, 2, 3, 4, 5. Shorter lists simply drop out of later rounds.
void RoomInfoContainer::PlayUnlockReplay(const std::vector<std::vector<int32_t>>& unlockList, std::function<void()> onDone) {
    HideAllFurniture();
    // Ends reveals or a replay still running, which would otherwise show pieces in the middle of
    // the new one.
    tweens.KillAll();
    auto seq = tw::NewSequence();
    replay = seq;
    tweens.AddSequence(seq);
    size_t longest = 0;
    for (const auto& g : unlockList) longest = std::max(longest, g.size());
    std::vector<int32_t> order;
    for (size_t i = 0; i < longest; ++i)
        for (const auto& g : unlockList)
            if (i < g.size()) order.push_back(g[i]);
    // With nothing to replay, the sequence itself reports the end; the loop below then adds no
    // steps.
    if (order.empty()) {
        seq->AppendCallback(std::move(onDone));
    }
    // Shared because each step's callback captures it, though only the last one calls it.
    auto done = std::make_shared<std::function<void()>>(std::move(onDone));
    for (size_t k = 0; k < order.size(); ++k) {
        const bool last = k + 1 == order.size();
        // Steps start at a fixed interval and do not wait for the reveal before them, so reveals
        // may overlap. The end is reported when the last piece's own reveal is over.
        seq->AppendInterval(kReplayStep);
        seq->AppendCallback([self = engine::Ref<RoomInfoContainer>(this), id = order[k], last, done] {
            if (!self) return;
            self->RevealFurniture(id, [last, done] {
                if (last && *done) (*done)();
            });
        });
    }
    seq->SetLink(GetGameObject());
}

// The replay is cut off where it stands, without jumping to its end, so pieces not yet reached
// stay hidden until Apply or ShowFurniture runs again.
void RoomInfoContainer::StopTweens() {
    if (replay) replay->Kill(false);
    replay = nullptr;
    tweens.KillAll();
}

// --- scene

std::string RoomManager::RoomTemplate(int32_t roomId) { return engine::Format("Room_{0}", roomId); }

void RoomManager::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        auto* room = root.AddComponent<RoomManager>();
        room->SceneRoot = engine::GameObject::Create("SceneRoot", root.GetTransform());
        engine::Transform* scene = room->SceneRoot->GetTransform();
        room->SceneCamera = RoomSceneCamera::Build(scene, {0, 8, -10}, 40, {6, 4, 1});
        engine::GameObject* area = engine::GameObject::Create("AIMoveArea", scene);
        room->aiMoveArea = area->AddComponent<AIMoveArea>();
        room->aiMoveArea->box = area->AddComponent<engine::BoxCollider>();
        // The box only supplies the bounds for random points; as a trigger it does not block
        // anything physically.
        room->aiMoveArea->box->isTrigger = true;
        room->aiMoveArea->box->size = {6, 0.1f, 6};
        engine::GameObject* ai = engine::GameObject::Create("RoomAIController", scene);
        room->aiController = ai->AddComponent<RoomAIController>();
        room->aiController->animalBubbleMgr =
            engine::GameObject::Create("AnimalBubbleManager", scene)->AddComponent<AnimalBubbleManager>();
        room->meshRoot = engine::GameObject::Create("MeshRoot", scene)->GetTransform();
        room->starEff = engine::GameObject::Create("StarEff", scene);
        // Stays off until a completion show ends, when SetShowMode(false) turns it on.
        room->starEff->SetActive(false);
    });
}

// Takes the joystick, head points and game camera away from the main game; OnDestroy gives them
// back.
void RoomManager::EnterRoom(int32_t roomId) {
    if (SceneCamera) SceneCamera->ResetView(true);
    if (auto* game = HomelandContext::GameAs<CoreGame>())
        if (CharacterPlayer* player = game->Player()) player->LockJoystick();
    if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>()) canvas->ShowHeadPoints(false);
    if (auto* cameras = ViewCameraManager::Instance()) cameras->SetCameraActive(CameraTag::Game, false);
    LoadRoom(roomId);
    SetupAnimal(roomId);
}

void RoomManager::LoadRoom(int32_t roomId) {
    // Entering the loaded room again only refreshes its furniture. After a failed load `container`
    // is null, so the same id goes through the full load again.
    if (roomId == roomId_ && container) {
        container->Apply(roomId);
        return;
    }
    roomId_ = roomId;
    // Destroyed at once, so the old room is gone before the new one is created and its nav mesh
    // built.
    if (container) engine::DestroyImmediate(container->GetGameObject());
    container = nullptr;
    const std::string name = RoomTemplate(roomId);
    if (!engine::Template::IsRegistered(name)) {
        engine::Log::Warning("RoomManager: no room object " + name);
        return;
    }
    engine::GameObject* go = engine::Instantiate(engine::Template::Get(name), meshRoot);
    container = go->GetComponent<RoomInfoContainer>();
    if (!container) {
        engine::Log::Warning("RoomManager: " + name + " has no room container");
        engine::DestroyImmediate(go);
        return;
    }
    container->Apply(roomId);
}

void RoomManager::SetupAnimal(int32_t roomId) {
    const RoomInfo* info = RoomProgress::FindRoom(roomId);
    const auto model = info ? ModelAssets::GetModel(info->bindAnimalModel) : std::nullopt;
    if (!info || !model || !aiController) {
        if (aiController) aiController->RemoveAnimal();
        return;
    }
    // The point is sampled on the nav mesh, so the room must already be loaded and its surface
    // built.
    const engine::Vector3 at = aiMoveArea ? aiMoveArea->RandomPoint(1) : engine::Vector3{0, 0, 0};
    aiController->Init(info->bindAnimalModel, container ? container->AgentTypeId() : 0, at);
    animalActive = true;
}

// Think runs before Tick, so an action chosen in this frame is also applied in it.
void RoomManager::Update() {
    if (!animalActive || !aiController || !aiMoveArea) return;
    RoomResidentBrain::Think(aiController->Data(), *aiMoveArea, random_);
    aiController->Tick();
}

// Hiding stops everything in progress and puts the camera back. Showing does not set animalActive
// again; SetupAnimal does that when the room has an animal.
void RoomManager::SetSceneVisible(bool visible) {
    if (!visible) {
        animalActive = false;
        tweens.KillAll();
        if (container) container->StopTweens();
        if (SceneCamera) {
            SceneCamera->FocusOn(false, {});
            SceneCamera->ResetView(true);
        }
        // Killed reveals never reach OnRevealed to count themselves down. If 2 were left here, the
        // next single reveal would go from 3 to 2 and its onDone would never run.
        pendingReveals = 0;
    }
    if (aiController) RoomResidentBrain::SetAction(aiController->Data(), ResidentAction::Idle, 1.0f);
    EngineKit::SetActiveVirtual(SceneRoot, visible);
}

// Flies the camera to the piece, then reveals it. The count goes up at the call and not at the
// start of the animation, so overlapping calls know of each other. Without a room, onDone runs at
// once.
void RoomManager::RevealFurniture(int32_t furnitureId, std::function<void()> onDone) {
    if (!container) {
        if (onDone) onDone();
        return;
    }
    ++pendingReveals;
    auto seq = tw::NewSequence();
    auto done = std::make_shared<std::function<void()>>(std::move(onDone));
    engine::Ref<RoomManager> self(this);
    seq->AppendCallback([self, furnitureId] {
        if (self && self->container && self->SceneCamera)
            self->SceneCamera->FocusOn(true, self->container->GetFurnitureObjects(furnitureId));
    });
    // Gives the camera time to reach the piece before it appears.
    seq->AppendInterval(kFocusFlight);
    seq->AppendCallback([self, furnitureId, done] {
        if (!self || !self->container) return;
        self->container->RevealFurniture(furnitureId, [self, done] {
            if (self) self->OnRevealed(*done);
        });
    });
    seq->SetLink(GetGameObject());
    tweens.AddSequence(seq);
}

// The mesh is rebuilt after each reveal, as the new piece changes the room. With two overlapping
// reveals the first to finish takes the count from 2 to 1 and returns; the second reaches 0, makes
// the animal cheer, releases the camera and runs its own onDone.
void RoomManager::OnRevealed(const std::function<void()>& onDone) {
    if (container) container->RebuildSurface();
    if (--pendingReveals > 0) return;
    if (aiController) aiController->Cheer();
    if (SceneCamera) SceneCamera->FocusOn(false, {});
    if (onDone) onDone();
}

void RoomManager::PlayCompleteShow(std::function<void()> onDone) {
    const RoomInfo* info = RoomProgress::FindRoom(roomId_);
    if (!container || !info) {
        if (onDone) onDone();
        return;
    }
    SetShowMode(true);
    // Normal mode is restored before onDone runs, so the callback finds the camera unlocked and
    // the animal visible.
    container->PlayUnlockReplay(info->unlockList, [self = engine::Ref<RoomManager>(this), onDone = std::move(onDone)] {
        if (!self) return;
        self->SetShowMode(false);
        if (onDone) onDone();
    });
}

// During the show the animal is hidden and its updates are paused, and the camera is locked on the
// default view.
void RoomManager::SetShowMode(bool on) {
    if (starEff) starEff->SetActive(!on);
    animalActive = !on;
    if (aiController) aiController->SetAnimalVisible(!on);
    if (SceneCamera) {
        SceneCamera->locked = on;
        if (on) SceneCamera->ResetView(false);
    }
    if (!on) {
        // The replay hid and showed the furniture again, so the walkable surface is built anew
        // before the animal moves.
        if (container) container->RebuildSurface();
        // Update is running again by now, so the next frame's Tick can play the victory pose on
        // the animal made visible above.
        if (aiController) RoomResidentBrain::SetAction(aiController->Data(), ResidentAction::Victory, kVictoryTime);
    }
}

void RoomManager::StopShow() {
    if (starEff) starEff->SetActive(false);
    if (container) container->StopTweens();
}

// Each part is checked because the game, its canvas or the camera manager may already be gone at
// this point.
void RoomManager::OnDestroy() {
    tweens.KillAll();
    if (auto* game = HomelandContext::GameAs<CoreGame>())
        if (CharacterPlayer* player = game->Player()) player->UnlockJoystick();
    if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>()) canvas->ShowHeadPoints(true);
    if (auto* cameras = ViewCameraManager::Instance()) cameras->SetCameraActive(CameraTag::Game, true);
}
