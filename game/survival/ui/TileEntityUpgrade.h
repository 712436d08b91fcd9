#pragma once
// The frame over a locked tile: once the player stands on it and lets go of the joystick, the
// unlock cost flows in through the deposit loop, paced for small costs, with a tick whose interval
// shrinks from tickStart to tickEnd and a sound pitch rising from 1 to 3 as the tile fills. A loop
// that runs dry while the player stands commits, shakes the frame and offers the fill-up. A tile
// without a cost has nothing to pay and runs no loop.
//
// The frame shows what still stands in the way: nothing while a prerequisite tile is locked; the
// first unmet other condition (the land's progress as "count/needed", the player level, or the
// value of any other condition); else the remaining cost. Watchers move it on as conditions hold.
// While items move, their models fly from the player to the frame, one every 120 ms, until the
// shown amount reaches the cost.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Ref.h"
#include "game/survival/TriggerRelay.h"
#include "game/kit/ResourceDeployer.h"
#include "game/homeland/EntityUpgrade.h"
#include "game/homeland/TileUnlockInvestModel.h"
#include "game/homeland/ModelAliases.h"
#include "game/app/ConditionService.h"
#include "model/ElementConfig.h"

namespace engine {
class SpriteRenderer;
namespace ui {
struct Sprite;
class Text;
}  // namespace ui
}  // namespace engine

enum class TileUnlockState : int32_t { None = 0, Resources = 1, Conditions = 2 };

// One requirement display of the frame: an icon and a text.
class TileUpgradeState : public engine::Behaviour {
public:
    engine::SpriteRenderer* resourceIcon = nullptr;
    engine::ui::Text* resourceText = nullptr;

    // The sprite of that name (the default sprite when there is none).
    void SetIcon(const std::string& path);
    void SetIconSprite(std::shared_ptr<engine::ui::Sprite> sprite);
    // What is left of `total`, in the short number format.
    void ShowRemaining(int64_t shown, int64_t total);
};

class PointBubbleBase;
class Character;

class TileEntityUpgrade : public EntityUpgrade, public ITriggerListener {
public:
    static constexpr const char* kTick = "Tick";
    static constexpr const char* kShake = "Shake";
    static constexpr int32_t kDeployIntervalMs = 120;
    static constexpr int32_t kLaunchPoint = 3;  // the player's head bind point
    static constexpr float kDismissTime = 0.3f;
    float tickStart = 0.15f;
    float tickEnd = 0.05f;
    int32_t pacingLimit = 20;
    float tickSpan = 0;
    float lastTick = 0;
    bool standing = false;
    TileUnlockState unlockState = TileUnlockState::None;
    TileUpgradeState* coinState = nullptr;
    TileUpgradeState* homeLevelState = nullptr;
    TileUpgradeState* tileProgState = nullptr;
    TileUpgradeState* playerLevelState = nullptr;
    engine::SpriteRenderer* whiteFrame = nullptr;
    engine::GameObject* fillUpRoot = nullptr;
    PointBubbleBase* fillUpBubble = nullptr;
    // The running flight of item models; kept once stopped until the visit's effects end.
    std::unique_ptr<ResourceDeployer> deployEffect;
    std::shared_ptr<ConditionService::ConditionWatcher> conditionWatcher;
    ConditionService::WatcherList tileWatchers;
    // The first unmet condition other than "tile_unlocked"; none when there is none.
    std::shared_ptr<ConditionService::Condition> blockingCondition;
    // The player's sound pitch as the loop sets it.
    float pitch = 1.0f;

    using EntityUpgrade::Init;
    void Init(std::unique_ptr<TileUnlockInvestModel> data);
    TileUnlockInvestModel* Tile() const { return data_.get(); }
    // The state and its displays from the conditions and the cost; also the watchers' callback.
    void RefreshState();
    // The shown amounts from the tile's record (unless a loop runs), then the state.
    void Refresh();
    // Ends the loops and stops the watchers.
    void Release() override;
    // The tile opened: released, shrunk to nothing in 0.3 s, then destroyed.
    void Dismiss();
    // The quick fill-up offer for what the cost still misses; paying it commits as a fill.
    void OpenFillUp();
    void ShakeFrame();
    void StopDeployEffect();
    // The land's progress against the blocking condition.
    void ShowLandProgress(int32_t count);

    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
    void Update() override;

protected:
    void CommitPending(const UpgradeData::Amounts& pending) override;
    void OnAllocationStart() override;
    void OnAllocationFrame(float dt) override;
    void OnAllocationEnd() override;
    void OnDestroy() override;

private:
    void ShowCondition();
    void ShowCost();
    void ShowStateFrames();
    void StopWatching();
    void ListenLandProgress(bool on);
    void Commit(const UpgradeData::Amounts& pending, bool force);
    void SendUnlock(const UpgradeData::Amounts& pending, bool force);
    // What moved of an item so far: the larger of the shown and the invested amount.
    int64_t Paid(int32_t key) const;
    // Every required amount is paid (or none is required).
    bool NothingOwed() const;
    void OnPlayerSettled();
    void OnPlayerLeft();
    void SetPlayerPitch(float value);
    engine::Vector3 LaunchPosition() const;
    std::unique_ptr<TileUnlockInvestModel> data_;
    engine::Ref<Character> visitor_;
    bool dismissed_ = false;
    bool waitingStill_ = false;
    bool ticked_ = false;
    bool listeningProgress_ = false;
    // Watchers stopped by a refresh, kept until the next one: a refresh may run inside one's
    // own callback.
    ConditionService::WatcherList retired_;
};
