#pragma once
// The race's manager on the race scene's root: entering the scene starts a race (the character
// table loaded once, the field built, the start countdown); while it runs its physics, frame
// and late steps drive the race; leaving the scene however it happens stops the race (its
// handlers removed, game time running again). A race that cannot be built goes back to the land.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "foundation/kit/Singleton.h"
#include "game/app/ISceneLifecycle.h"
#include "game/race/RaceStateMachine.h"

class RaceController;
class Racer;
class TurboGameResult;

class RuzadAzurUrazade : public EngineSingleton<RuzadAzurUrazade>, public ISceneLifecycle, public IRaceOutcome {
public:
    static constexpr int32_t kSceneIndex = 1;
    static std::string SceneName();  // "MiniGameScene_1"

    engine::Ref<TurboGameResult> turboGameFailureDialog, turboGameVictoryDialog;
    // A track to race on instead of a random one (tests, scripted runs).
    std::optional<std::string> trackOverride;
    // The same for every race from now on (scripted runs); a manager's own override wins.
    static inline std::optional<std::string> fixedTrack;

    // Scene changes, wired by the scene router: done hears "" on success, else the error.
    using SceneDone = std::function<void(const std::string& error)>;
    static inline std::function<void(const std::string& scene, SceneDone done)> EnterScene;
    static inline std::function<void(SceneDone done)> EnterLandScene;

    RuzadAzurUrazade();
    ~RuzadAzurUrazade() override;
    bool StartGame();
    void StopGame();
    void OnEnter() override { StartGame(); }
    void OnLeave() override { StopGame(); }
    void Awake() override {
        EngineSingleton::Awake();
        IRaceOutcome::SetCurrent(this);
    }
    void OnDestroy() override { StopGame(); }

    void ChangeState(int32_t state);
    void ReturnToPreviousState();
    Racer* PlayerLogic() const;
    TurboGameResult* FailureDialog() const override { return turboGameFailureDialog.Get(); }
    TurboGameResult* VictoryDialog() const override { return turboGameVictoryDialog.Get(); }
    void Stop();
    // Stops a running race, then loads the race scene again behind the loading dialog.
    void FightReStart(std::function<void(const std::string& error)> done = nullptr);

    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;

    // The result to the server, once per race; its send number (0 before).
    void SendSettle(int32_t rank) override;
    int64_t SettleNumber() const { return settleNumber_; }
    bool Running() const { return running_; }
    RaceController* Controller() const { return controller_.get(); }
    const std::string& BuildError() const { return buildError_; }

private:
    std::unique_ptr<RaceController> controller_;
    bool running_ = false;
    int64_t settleNumber_ = 0;
    std::string buildError_;
};
