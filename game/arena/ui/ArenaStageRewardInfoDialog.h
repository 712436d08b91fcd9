#pragma once
// The stage reward browser: one stage of the table at a time with its name, score range, badge
// and period rewards; previous and next walk the table (hidden at its ends); the player's head
// shows on the player's own stage. A season score no stage holds opens on the first stage and
// shows the head on none.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/arena/ui/ArenaStageItem.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Text;
}
class BoxRewardItem;
class PlayerHeadItem;
template <class T>
class UiItemPool;

// Packaged as data ("Dialog/ArenaStageRewardInfoDialog", with its reward item).
class ArenaStageRewardInfoDialog : public Dialog<DialogContext> {
public:

    engine::Ref<PlayerHeadItem> playerHead;
    ArenaStageItem arenaStageItem;
    engine::Ref<engine::Transform> rewardDisplayContent;
    engine::Ref<engine::ui::Text> stageNameText, stageScoreRangeText;
    engine::Ref<engine::GameObject> preStageBtnObj, nextStageBtnObj;
    engine::Template rewardTemplate;  // BoxRewardItem
    std::unique_ptr<UiItemPool<BoxRewardItem>> rewardPool;  // made on first use

    ArenaStageRewardInfoDialog();
    ~ArenaStageRewardInfoDialog() override;
    void OnChangeStage(int32_t offset);
    void OnPreStageClick() { OnChangeStage(-1); }
    void OnNextStageClick() { OnChangeStage(+1); }
    // The reward items' click: nothing.
    void ShowBubbleTip(BoxRewardItem* /*item*/) {}
    int32_t StageIndex() const { return stageIndex_; }
    int32_t PlayerStage() const { return playerStage_; }
    std::vector<BoxRewardItem*> Rewards() const;

protected:
    void Show() override;

private:
    void InitStages();
    int32_t stageIndex_ = 0;
    int32_t playerStage_ = -1;
};
