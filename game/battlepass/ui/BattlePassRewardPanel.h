#pragma once
// The scrolling tier list of a battle pass: one row per level with its free and paid cells, the
// claim of a tapped claimable reward, and the level-up animation that moves the end mark and
// unlocks the newly reached rows one after another while the list scrolls along.
#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/activities/ActivityBpUtils.h"
#include "ui/lists/OSAListBase.h"

namespace engine::ui {
class CanvasGroup;
class RectTransform;
class Text;
}  // namespace engine::ui

class BpRewardItem;
template <class T>
class UiItemPool;

using BpRewardClick = std::function<void(const std::shared_ptr<BpRewardViewModel>&, const std::shared_ptr<BpTierModel>&)>;

class BpTierReward : public engine::Behaviour {
public:
    static constexpr float kFirstRowHeight = 663.0f;
    static constexpr float kRowHeight = 464.0f;

    engine::Ref<engine::GameObject> descObj, alreadyBuy, endObj, fillImage, activetTerBg;
    engine::Ref<engine::Transform> normalContainer, tokenContainer;
    engine::Ref<engine::ui::Text> tierText;
    engine::Ref<engine::ui::CanvasGroup> unlockMask;
    engine::Ref<engine::ui::RectTransform> content;
    std::vector<std::string> displayTemplates;  // 0: free track cell, 1: paid track cell

    BpTierReward();
    ~BpTierReward() override;

    // Fill amounts of fillImage and activetTerBg.
    float fillAmount = 0.0f;
    float activeBgFill = 0.0f;

    void SetData(std::shared_ptr<BpTierModel> model, BpRewardClick click);
    void UpdateModel(std::shared_ptr<BpTierModel> model);
    // Height 663 on level 0, else 464; true when the height changed.
    bool UpdateLayout();
    void RefreshFill();
    void ResetToLocked();
    engine::tween::TweenPtr ShrinkEndMark(float duration);
    engine::tween::TweenPtr PlayUnlock(bool isLast, std::function<void()> action);
    void PlayAdvanceUnlock();
    void PopClaimMarks(float duration);
    void OnButtonShowBpBuy();
    int32_t Level() const { return model_ ? model_->Lv : -1; }
    const std::shared_ptr<BpTierModel>& Model() const { return model_; }
    const std::vector<BpRewardItem*>& Cells(BpRewardTrack track) const { return itemsByTrack_[Index(track)]; }
    // Reached level of the pass: GetBpLevel - 1, or GetBpLevel at the maximum.
    static int32_t Reach(std::string_view actId);

    void OnDestroy() override;

private:
    static size_t Index(BpRewardTrack t) { return t == BpRewardTrack::Normal ? 0 : 1; }
    void FillTrack(const std::shared_ptr<BpRewardViewModel>& reward, engine::Transform* container, BpRewardTrack track);

    std::shared_ptr<BpTierModel> model_;
    BpRewardClick click_;
    std::array<std::vector<BpRewardItem*>, 2> itemsByTrack_;
    std::array<std::unique_ptr<UiItemPool<BpRewardItem>>, 2> itemPools_;  // by template, each made on first use
    engine::tween::SequencePtr unlockSeq_;
};

// A tier row's holder: a rebuild of the row also recomputes its height.
class BpTierHolder : public OSAListViewHolder<BpTierReward> {
public:
    void MarkForRebuild() override;
};

class BattlePassAdapter : public OSAListBase<std::shared_ptr<BpTierModel>, BpTierHolder> {
public:
    engine::Ref<engine::ui::RectTransform> extraRewardItem;
    void SetItemClick(BpRewardClick click) { click_ = std::move(click); }
    void SetViewsHolderData(BpTierHolder* holder, const std::shared_ptr<BpTierModel>& model) override;
    // The visible row of a level, or null.
    BpTierReward* VisibleRow(int32_t lv);
    // Also run by the panel when it gets data first; the list is made once.
    void Start() override {
        if (!Data) OSAListBase::Start();
    }

protected:
    void OnScrollPositionChanged(double normPos) override;

private:
    BpRewardClick click_;
};

class BattlePassRewardPanel : public engine::Behaviour {
public:
    static constexpr float kScrollPerRow = 0.21f * 1.3f;
    engine::Ref<BattlePassAdapter> adapter;

    void SetData(std::shared_ptr<BpViewModel> viewModel, bool animate, float delay, std::function<void()> completion);
    void UpdateData(const std::shared_ptr<BpViewModel>& viewModel);
    void PlayAdvanceUnlock();
    void ResetTiers(int32_t fromLv, int32_t toLv);
    void OnItemClick(const std::shared_ptr<BpRewardViewModel>& reward, const std::shared_ptr<BpTierModel>& tier);
    void Show();
    void Hide();
    const std::shared_ptr<BpViewModel>& ViewModel() const { return viewModel_; }
    bool Animating() const { return static_cast<bool>(completion_) || (unlockSeq_ && unlockSeq_->IsActive()); }

    void OnDestroy() override;

private:
    void ScrollToCurrent();
    void PlayLevelUp(float delay, std::function<void()> completion);
    void UnlockChain(int32_t i, int32_t last);
    void FinishLevelUp();

    std::shared_ptr<BpViewModel> viewModel_;
    engine::tween::SequencePtr unlockSeq_;
    engine::tween::TweenPtr scrollTween_, stepTween_;
    std::function<void()> completion_;
};
