#pragma once
// The room scene: one loaded room object ("Room_{id}") with its furniture objects and walkable
// floor, the room's animal and the room camera. The furniture shown follows the player's room
// records at each Apply; reveals and replays change only what is visible. A reveal flies the
// camera to the piece, pops it in and releases the camera once the last reveal in flight ends.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/RandomSource.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/survival/ui/ItemRevealAnim.h"

namespace engine {
class NavSurface;
}
namespace Core::Model::Room {
struct RoomInfo;
}
class RoomSceneCamera;
class AIMoveArea;
class RoomAIController;

// Component name → object of a room, filled with the room's template.
class RoomDecorateCapability {
public:
    void Set(const std::string& name, engine::GameObject* object) { objects_[name] = engine::Ref<engine::GameObject>(object); }
    // The object of that name, or null (also once it is destroyed).
    engine::GameObject* Get(const std::string& name) const;
    bool Contains(const std::string& name) const { return objects_.count(name) != 0; }

private:
    std::map<std::string, engine::Ref<engine::GameObject>> objects_;
};

class RoomInfoContainer : public engine::Behaviour {
public:
    static constexpr float kReplayStep = 0.2f;
    RoomDecorateCapability objs;
    engine::tween::TweenPtr replay;
    TweenGroup tweens;
    std::shared_ptr<const ::Core::Model::Room::RoomInfo> roomInfo;
    engine::NavSurface* surface = nullptr;

    int32_t AgentTypeId() const;
    void Apply(int32_t roomId);
    void ShowFurniture(std::shared_ptr<const ::Core::Model::Room::RoomInfo> info, const std::set<int32_t>& unlocked);
    void HideAllFurniture();
    std::vector<engine::GameObject*> GetFurnitureObjects(int32_t furnitureId) const;
    // Pops the piece's objects in 0.2 s apart; `onDone` after the last (at once for a piece
    // without objects).
    void RevealFurniture(int32_t furnitureId, std::function<void()> onDone);
    // Hides every piece and reveals them again group by group, interleaved (the first of each
    // group, then the second of each, ...), 0.2 s apart; `onDone` after the last piece's reveal
    // (at once for an empty list).
    void PlayUnlockReplay(const std::vector<std::vector<int32_t>>& unlockList, std::function<void()> onDone);
    void StopTweens();
    void RebuildSurface();

    void OnEnable() override;
    void OnDestroy() override { StopTweens(); }
};

class RoomManager : public engine::Behaviour {
public:
    static constexpr const char* kTemplate = "RoomManager";
    static constexpr float kFocusFlight = 1.0f;
    static constexpr float kVictoryTime = 3.0f;
    // "Room_{id}".
    static std::string RoomTemplate(int32_t roomId);
    // Registers the scene's template (camera, move area, animal controller, star effect; built
    // in code) unless one is registered.
    static void RegisterTemplate();

    engine::GameObject* SceneRoot = nullptr;
    RoomSceneCamera* SceneCamera = nullptr;
    AIMoveArea* aiMoveArea = nullptr;
    RoomAIController* aiController = nullptr;
    engine::Transform* meshRoot = nullptr;
    engine::GameObject* starEff = nullptr;
    RoomInfoContainer* container = nullptr;
    bool animalActive = true;
    TweenGroup tweens;
    int32_t pendingReveals = 0;

    int32_t RoomId() const { return roomId_; }
    RoomAIController* AiController() const { return aiController; }

    void EnterRoom(int32_t roomId);
    void LoadRoom(int32_t roomId);
    void SetupAnimal(int32_t roomId);
    void SetSceneVisible(bool visible);
    // Reports at once when no room is loaded.
    void RevealFurniture(int32_t furnitureId, std::function<void()> onDone);
    // Reports at once when no room is loaded.
    void PlayCompleteShow(std::function<void()> onDone);
    void SetShowMode(bool on);
    void StopShow();

    void Update() override;
    void OnDestroy() override;
    // The brain's draws (seedable).
    engine::RandomSource& Random() { return random_; }

private:
    void OnRevealed(const std::function<void()>& onDone);
    int32_t roomId_ = -1;
    engine::RandomSource random_;
};
