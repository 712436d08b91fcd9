#pragma once
// The harvest match on screen: the start countdown, the match timer, the live ranking rows, the
// local player's active props and the exit (pause and the exit confirmation).
#include <cstdint>
#include <map>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "foundation/eventbus/EventRecords.h"  // the harvest events
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace engine::tween {
class Tween;
}
class EventBus;

// A ranking row: the player and the share harvested; in the battle it follows its harvester's
// rank (medals for 1 to 3) and moves to the rank's slot in 0.5 s.
class RankItemView : public engine::Behaviour {
public:
    static constexpr float kMoveSeconds = 0.5f;
    engine::Ref<engine::ui::Text> nameText, percentText, rankText;
    engine::Ref<engine::ui::Image> rankImg;
    engine::Ref<engine::GameObject> rankItemBg_Player;
    engine::Ref<engine::ui::RectTransform> rankItem;
    int32_t uid = 0;
    int32_t nameId = 0;
    int32_t lastRank = 0;
    void Init(int32_t playerUid, int32_t nameId);
    void RefreshHighlight();
    void ShowRank(int32_t rank);
    // The slot of a rank (1..6); false for a rank without one.
    static bool Slot(int32_t rank, float& x, float& y);
    void Update() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::tween::Tween> move_;
};

// One active prop of the local player: its icon and the part of its duration left.
class HarvestPropItem : public engine::Behaviour {
public:
    static constexpr float kDuration = 10.0f;
    int32_t buffType = 0;
    const char* icon = nullptr;
    double start = 0;
    float duration = kDuration;  // the buff's, from its table while a battle runs
    float sliderFill = 1.0f;
    // False for a buff type without an icon (602, 701 and 1004 have one).
    bool Init(int32_t type);
    void Restart();
    void UpdateFill();
};

// Quit settles the match as a loss after closing every dialog; cancel returns to the battle.
class HarvestExitConfirmDialog : public Dialog<> {
public:
    void OnClickQuit();
    void OnClickCancel();
};

class HarvestDialog : public Dialog<> {
public:
    static constexpr const char* kCountSound = "Notification sound 13";
    static constexpr const char* kRankTemplate = "rankItem";
    static constexpr const char* kPropTemplate = "PropItem";

    engine::Ref<engine::GameObject> exitBtn, countDown;
    engine::Ref<engine::ui::Text> count, timeText;
    engine::Ref<engine::Transform> rank, propRoot;
    float timeFill = 1.0f;  // the timer image's fill
    std::map<int32_t, engine::Ref<HarvestPropItem>> propItems;

    void OnClickExit();
    void SetCountdownVisible(bool visible);

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void OnCountDown(const EventHarvestCountDown& e);
    void OnViewInit(const EventHarvestViewInit& e);
    void OnViewDie(const EventHarvestViewDie& e);
    void OnAddProp(const EventHarvestAddProp& e);
    void OnRemoveBuff(const EventHarvestRemoveBuff& e);

    EventBus* bus_ = nullptr;
};
