#pragma once
// One reward of a battle-pass tier: the lock of an unbought paid reward, the claim mark, the
// claimed fill, and a click that claims, opens the pay dialog, or explains the tier.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/activities/ActivityBpUtils.h"
#include "game/activities/ActivityEvents.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}

class BpRewardItem;

// Components beside a reward cell that hear which reward it shows.
class IBpRewardItemListener {
public:
    virtual ~IBpRewardItemListener() = default;
    virtual void OnRewardShown(BpRewardItem* item, const public_::Item& reward) = 0;
};

class BattlePassPayContext : public DialogContext {
public:
    std::string ActId;
};

class BpRewardItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::GameObject> canClaimObj;  // the claim mark
    engine::Ref<engine::ui::CanvasGroup> rewardCanvasGroup;
    std::vector<engine::Ref<engine::GameObject>> normalEffect, unlockEffect, lockEffect;

    float claimedFill = 0.0f;  // the claimed mark's fill amount
    std::function<void()> ClickAction;

    void SetData(std::shared_ptr<BpRewardViewModel> model, const public_::Item& item);
    void UpdateModel(std::shared_ptr<BpRewardViewModel> model);
    void OnClickEvent();
    // The claim mark off (a row taking its locked look).
    void HideCanClaim();
    // The claim mark, when claimable, pops back from scale 0 in the duration.
    engine::tween::TweenPtr PopClaimMark(float duration);
    // A paid cell after the purchase: the lock goes and the unlock effects show.
    void PlayUnlock();
    // The tier's click action: the cell's reward, when claimable now, sends the claim of its stage
    // (level + 1).
    static std::function<void()> ClaimAction(BpRewardItem* cell, int32_t tierLv, int32_t pid);

    RewardClaimState Status() const { return status_; }
    const std::shared_ptr<BpRewardViewModel>& Model() const { return model_; }

private:
    void RefreshState();
    void SetEffects();
    std::shared_ptr<BpRewardViewModel> model_;
    public_::Item item_;
    RewardClaimState status_ = RewardClaimState::Locked;
};

// The privilege line of a reward cell: the text of "label_bp_privileges_<item key>" of each reward
// the cell shows in `exText`, `bpExInfo` hidden while the reward has none.
class BpRewardPrivilegesWidget : public engine::Behaviour, public IBpRewardItemListener {
public:
    engine::Ref<engine::GameObject> bpExInfo;
    engine::Ref<engine::ui::Text> exText;

    void OnRewardShown(BpRewardItem* item, const public_::Item& reward) override;
};
