#pragma once
// The stage promotion over the battle result: the badge burst of the main panel (the old badge
// fills, shakes, turns white, bursts into the new badge, the panel slides to its place), then
// each further step panel in turn (the reward comparison). Between steps a "continue" prompt
// fades in; a tap plays the next step, a tap after the last one closes the dialog. A dialog
// with no step panel shows the prompt once the burst is over, and a tap closes it.
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "engine/math/Vector2.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "game/homeland/AccountLevelLookup.h"
#include "game/kit/IPromotionStep.h"
#include "game/arena/ui/ArenaStageItem.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
class Material;
}
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
class UIParticle;
}  // namespace engine::ui
template <class T>
class UiItemPool;

class ArenaPromotionContext : public DialogContext {
public:
    ArenaScoreChange Promotion;  // Promotion.rewards: the period rewards of the new score's stage
    std::function<void()> OnClosed;
};

class ArenaStagePromoMainPanel : public engine::Behaviour, public IPromotionStep {
public:
    static constexpr const char* kColorToWhite = "_ColorToWhite";
    static constexpr float kStartY = -431;

    engine::Ref<engine::ui::RectTransform> panelRect, stageRect, stageIconRect;
    engine::Ref<engine::ui::Image> stageIcon;  // the badge's picture, wearing iconMaterial while shown
    ArenaStageItem arenaStageItem;
    engine::Ref<engine::ui::CanvasGroup> wrappedSliderCanvas;
    engine::Ref<engine::ui::UIParticle> prepareParticle, bombParticle;

    void Prepare(const ArenaScoreChange& change) override;
    bool HasStep() const override { return true; }
    void ResetView() override;
    void PlayEnter(Done done) override;
    void PlayExit(Done done) override { if (done) done(); }
    void OnDestroy() override;

    engine::Vector2 RestPanelPosition() const { return restPanelPosition_; }
    engine::Material* IconMaterial() const { return iconMaterial_.get(); }

private:
    ArenaScoreChange change_;
    engine::Vector2 restPanelPosition_{0, 0};
    engine::Vector3 restIconScale_{1, 1, 1};
    std::shared_ptr<engine::Material> iconMaterial_;
    engine::tween::SequencePtr sequence_;
    engine::tween::SequencePtr barSequence_;  // the badge's count into the new stage
};

class StagePromoRewardItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> iconImg;
    engine::Ref<engine::ui::Text> beforeValueText, afterValueText;

    void SetData(int32_t itemKey, int64_t before, int64_t after);
    int32_t Key() const { return key_; }

private:
    int32_t key_ = 0;
};

class StagePromoRewardPanel : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> panelRect;
    engine::Ref<engine::ui::Text> titleText;
    engine::Template itemPre;  // StagePromoRewardItem
    engine::Ref<engine::Transform> itemRoot;

    StagePromoRewardPanel();
    ~StagePromoRewardPanel() override;
    engine::ui::RectTransform* PanelRect() const { return panelRect.Get(); }
    void Show(const std::string& title, const std::vector<public_::Item>& shown, const std::vector<public_::Item>& fresh);
    // The rows in use, in order.
    std::vector<StagePromoRewardItem*> Rows() const;

private:
    void BuildRows(const std::vector<public_::Item>& shown, const std::vector<public_::Item>& fresh);
    std::unique_ptr<UiItemPool<StagePromoRewardItem>> rowPool_;
};

class ArenaStagePromoDetailPanel : public engine::Behaviour, public IPromotionStep {
public:
    static constexpr const char* kTitle = "label_arena_reward";

    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<StagePromoRewardPanel> rewardPanel;

    void Prepare(const ArenaScoreChange& change) override { BuildRewards(change); }
    bool HasStep() const override { return true; }
    void ResetView() override;
    void PlayEnter(Done done) override;
    void PlayExit(Done done) override { if (done) done(); }
    void OnDestroy() override;

private:
    void BuildRewards(const ArenaScoreChange& change);
    engine::tween::SequencePtr sequence_;
};

// Packaged as data ("Dialog/ArenaStagePromotionDialog", ArenaTemplates::LoadPromotion).
class ArenaStagePromotionDialog : public Dialog<ArenaPromotionContext> {
public:

    engine::Ref<ArenaStagePromoMainPanel> mainPanel;
    // Each carries one later step panel, in the order they play.
    std::vector<engine::Ref<engine::ui::RectTransform>> panelRectList;
    engine::Ref<engine::ui::CanvasGroup> continueCanvas;

    void OnContinueClick();
    void Close() override;
    void OnDestroy() override;
    size_t StepsQueued() const { return stepQueue_.size(); }
    IPromotionStep* CurrentStep() const { return currentStep_; }

protected:
    void Show() override;

private:
    void StartShow();
    void NextStep();
    void PlayNextStep();
    void ShowContinue();
    void HideContinue();
    ArenaScoreChange change_;
    IPromotionStep* currentStep_ = nullptr;
    std::deque<IPromotionStep*> stepQueue_;
    engine::tween::TweenPtr continueFade_;
    bool closed_ = false;
};
