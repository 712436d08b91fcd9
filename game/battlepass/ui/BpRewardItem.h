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
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
class RewardDisplayItem;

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

// The claim mark's and the lock's animations of a reward cell: the mark loops while shown, pops in
// from nothing, and the lock of a paid reward jumps and shrinks away once the pass is bought.
class BPAnimationFuncBar : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> lockRectTransform;
    engine::Ref<engine::GameObject> canClaimObj;  // the claim mark
    engine::Ref<engine::Behaviour> anim;          // the claim mark's loop
    engine::Ref<engine::Behaviour> lockAnim;      // the lock's idle animation
    engine::Vector2 lockHome;                     // the lock's anchored position when made

    void Awake() override;
    void OnDestroy() override;
    void ShowCanClaim();
    void HideCanClaim();
    void SetCanClaim(bool canClaim);
    void SetLockAnim(bool enabled);
    // The lock rises 10 while growing to 1.3 (0.2667 s, out-cubic), then drops to 9 below home while
    // shrinking to nothing (0.2 s, in-cubic and in-out-sine); `then` when that completes.
    void PlayUnlock(std::function<void()> then);
    // The loop off, the mark shown, the action, then the mark shown with its loop.
    void FinishUnlock(std::function<void()> action);
    // The mark grows from nothing in `duration`, then shows with its loop.
    engine::tween::TweenPtr PopCanClaim(float duration);

private:
    engine::tween::SequencePtr unlock_;
    engine::tween::TweenPtr pop_, bob_;
};

class BpRewardItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> lockObj;
    engine::Ref<engine::GameObject> canClaimObj;  // the claim mark, when the cell has no animation bar
    engine::Ref<engine::ui::Image> claimedMark;   // filled for a claimed reward
    engine::Ref<engine::ui::CanvasGroup> rewardCanvasGroup;
    engine::Ref<RewardDisplayItem> reward;        // the item shown
    engine::Ref<BPAnimationFuncBar> bpAnimationFuncBar;
    std::vector<engine::Ref<engine::GameObject>> normalEffect, unlockEffect, lockEffect;

    float claimedFill = 0.0f;  // the claimed mark's fill amount
    ~BpRewardItem() override;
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
    void SetFill(float fill);
    void SetCanClaim(bool canClaim);
    std::shared_ptr<BpRewardViewModel> model_;
    engine::tween::SequencePtr claimed_;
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
