/*
 * Declares a dialog driven by a step counter: Show schedules the steps, NextStep reveals one
 * element each, and `canClose_` holds back ClickClose until the schedule has ended. The dialogs of
 * the single activities add nothing to the base and differ only in type.
 */
#pragma once
// An activity's illustrated guide: the title, three introduction pictures joined by two arrows
// and the continue hint pop in one after another; a tap on the mask closes it once all are in.
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Image;
}

class ActivityGuideContext : public DialogContext {};

// One picture with its caption. Play starts the tweens and hands them to the caller, who keeps
// them to stop them early.
class IntroductionItem : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> icon, text;
    void Awake() override { GetGameObject()->SetActive(false); }
    std::vector<engine::tween::TweenPtr> Play(float duration);
};

class ActivityGuideDialog : public Dialog<ActivityGuideContext> {
public:
    static constexpr const char* kCloseSound = "SFX_Pop_Bubble_Single_3";
    engine::Ref<engine::GameObject> title, continueText;
    // Seconds each part of a picture takes to grow; the title, arrows and hint use a fixed 0.4 s.
    float playTime = 0.5f;
    float intervalTime = 0.15f;
    // Picture i is shown at step 2i + 1 and arrow i at step 2i + 2; empty entries are skipped.
    std::vector<engine::Ref<engine::GameObject>> arrowContent, introContent;
    engine::Ref<engine::ui::Image> maskImage;

    bool CanClose() const { return canClose_; }
    int Step() const { return step_; }
    void ClickClose();

    void Awake() override;
    void OnDestroy() override;
    static void Build(engine::GameObject& root, ActivityGuideDialog* dialog);

protected:
    void Show() override;

private:
    void NextStep();
    void Pop(const engine::Ref<engine::GameObject>& element);
    // The next step to run: 0 after Show, 7 once all have run.
    int step_ = 0;
    engine::tween::SequencePtr sequence_;
    std::vector<engine::tween::TweenPtr> tweens_;
    bool canClose_ = false;
};

class LadybugBlitzActivityGuideDialog : public ActivityGuideDialog {};
class WarehouseFindActivityGuideDialog : public ActivityGuideDialog {};
class BellRoundupActivityGuideDialog : public ActivityGuideDialog {};
class LuckyDuckActivityGuideDialog : public ActivityGuideDialog {};
class FeatherShotActivityGuideDialog : public ActivityGuideDialog {};
