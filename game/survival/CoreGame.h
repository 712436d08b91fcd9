#pragma once
// The manager of one land scene: on Enter it fills the scene context, starts the scene's managers
// in order, binds the movement joystick and reports the entry; on Exit it does the reverse. It
// routes the server's element operation answers to the managers. Game modes derive from it and
// supply their land's data factory.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/tasks/Task.h"
#include "foundation/kit/WrappedEngineBehaviour.h"
#include "game/homeland/LocalOutputEvent.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/app/ISceneLifecycle.h"

namespace response {
class ElementOperateResp;
}
class ILandDataFactory;
class MapEntity;
class MapCreator;
class MapManager;
class EnvironmentManager;
class ElementManager;
class RoleManager;
class SummonedManager;
class ExposureManager;
class InteractBubbleManager;
class TargetIndicatorController;
class CoreGameCanvas;
class CharacterPlayer;
class EventBus;

// The dispatcher's local result and outputs of each element operation.
using ElementOperatedEvent = LocalOperateResultEvent;
using OperateOutputEvent = LocalOutputEvent;

class CoreGame : public WrappedEngineBehaviour, public ISceneLifecycle, public IHomelandGame {
public:
    MapEntity* mapEntity = nullptr;
    MapCreator* mapCreator = nullptr;
    MapManager* mapManager = nullptr;
    EnvironmentManager* envManager = nullptr;
    ElementManager* eleManager = nullptr;
    RoleManager* roleManager = nullptr;
    SummonedManager* summonedManager = nullptr;
    ExposureManager* exposureManager = nullptr;
    InteractBubbleManager* interactBubbleManager = nullptr;
    TargetIndicatorController* targetIndicatorController = nullptr;
    CoreGameCanvas* gameCanvas = nullptr;

    CharacterPlayer* Player() const;
    const std::string& LandOwnerId() const { return landOwnerId_; }
    void SetLandOwnerId(std::string id) { landOwnerId_ = std::move(id); }
    const std::shared_ptr<LandDetail>& Land() const { return land_; }
    void SetLand(std::shared_ptr<LandDetail> land) { land_ = std::move(land); }
    bool Live() const { return live_; }

    // A second Enter without Exit is ignored with a warning, as is Exit without Enter.
    virtual void Enter();
    // The start's building part spread over frames (the rules' tables, the land's records, the
    // map's objects a few a frame, the managers), before Enter: the Enter that follows does only
    // the rest (the exposures, the screen, the entry's report) and goes live.
    engine::Task<void> PrepareOverFrames();
    static constexpr int kMapObjectsPerFrame = 3;
    static constexpr int kElementsPerFrame = 3;
    virtual void Exit();
    // The scene loader's calls on the root tagged "SceneLifecycle".
    void OnEnter() override { Enter(); }
    void OnLeave() override { Exit(); }
    virtual void SubscribeEvents();
    virtual void UnsubscribeEvents();
    virtual void StartScene();  // StartSceneStages in one call
    virtual void StopScene();
    virtual std::unique_ptr<ILandDataFactory> CreateLandDataFactory() = 0;
    // Answers of other lands, or with no scene running, are skipped. The local result of each
    // operation comes on the bus; the server's answers come as "element.operate.batch.v2" pushes
    // (one ElementOperateBatchResp per batch), handed here entry by entry.
    virtual void HandleOperateResp(const response::ElementOperateResp& resp);

    void SaveLocalLandData();
    void BindJoystick();
    void UnbindJoystick();
    void OnDestroy() override;

private:
    engine::Task<void> StartSceneStages(bool spread);  // the start up to FinishStart
    void FinishStart();
    void OnAppSuspend();
    void OnOperateRespEvent(const ElementOperatedEvent& e);
    void OnDynamicOutput(const OperateOutputEvent& e);
    void OnBatchAnswer(const std::string& data, int32_t errCode, const std::string& errMsg);
    void FlushOperations();
    EventBus* Bus() const;

    std::string landOwnerId_;
    std::shared_ptr<LandDetail> land_;
    bool live_ = false;
    bool prepared_ = false;  // PrepareOverFrames done, Enter not yet
    bool subscribed_ = false;
    bool joystickBound_ = false;
    uint64_t answerSubscription_ = 0;  // the server's batch answers
};
