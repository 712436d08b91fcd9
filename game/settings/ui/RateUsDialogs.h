#pragma once
// The rating prompts: RateUsDialog (five stars to tap; five lead to the store's review, fewer to
// the support contact), RateUsSummitDialog (a rating given elsewhere) and RateUsDialogNew (five
// stars preselected, rate starts the review or opens the feedback channel).
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Ref.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

// "Dialog/RateUsDialog", "Dialog/RateUsSummitDialog" and "Dialog/RateUsDialogNew"; each once.
void RegisterRateUsTemplates();

class RateUsContext : public DialogContext {
public:
    std::function<void()> OnClose;
    std::function<void()> OnReview;
};

class RateUsDialog : public Dialog<RateUsContext> {
public:
    engine::Ref<engine::GameObject> starsParent;
    engine::Ref<engine::GameObject> btnContainer;
    engine::Ref<engine::ui::Button> submitBtn;
    engine::Ref<engine::ui::Button> closeBtn;
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> msg;
    std::vector<engine::Ref<engine::GameObject>> litStars;
    int32_t rating = 0;

    static RateUsDialog* ShowRateUs(std::function<void()> onReview, std::function<void()> onClose);
    static RateUsDialog* Build(engine::GameObject* root);

    void OnStarClick(int32_t position);
    void OnReviewClick();
    void OnCloseClick();

protected:
    void Show() override;
};

class RateUsSummitContext : public DialogContext {
public:
    int32_t Rating = 0;
    std::function<void()> OnSubmit;
    std::function<void()> OnClose;
};

class RateUsSummitDialog : public Dialog<RateUsSummitContext> {
public:
    engine::Ref<engine::ui::Text> title;
    engine::Ref<engine::ui::Text> msg;
    std::vector<engine::Ref<engine::GameObject>> stars;

    static RateUsSummitDialog* ShowSummit(int32_t rating, std::function<void()> onSubmit, std::function<void()> onClose);
    static RateUsSummitDialog* Build(engine::GameObject* root);

    void OnSummitClick();
    void OnCloseClick();

protected:
    void Show() override;
};

class RateUsDialogNew : public Dialog<> {
public:
    std::vector<engine::Ref<engine::GameObject>> stars;
    int32_t selected = 5;

    static RateUsDialogNew* Build(engine::GameObject* root);
    void SelectStar(int32_t count);
    void ClickRate();

protected:
    void Show() override { SelectStar(selected); }
};
