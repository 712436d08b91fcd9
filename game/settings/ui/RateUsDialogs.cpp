/*
 * Builds three rating prompts and sends each answer on by its number of stars: five go to the
 * rating report or the store review, fewer open the support contact. Two of the prompts take
 * callbacks through a shared context, which ShowRateUs and ShowSummit fill before the dialog is
 * shown. The tappable prompt rewires its buttons while it is open, so what a button does depends
 * on the last star tapped. The other two only light stars for a number they are given or hold.
 */
#include "game/settings/ui/RateUsDialogs.h"

#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/app/RateReport.h"
#include "game/app/StoreReview.h"
#include "platform/AnalyticsUtil.h"
#include "platform/PlatformAPI.h"
#include "ui/dialogs/DialogUtil.h"
#include "ui/widgets/ButtonNode.h"

using Com::Vantor::Platform::PlatformAPI;
using Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil;

namespace {
constexpr int32_t kStars = 5;

void Click(const std::string& value) { AnalyticsUtil::SendEvent("button_click", value); }

// Each text is set only if its reference is there, so a layout without a title or message still
// works.
void Texts(const engine::Ref<engine::ui::Text>& title, const engine::Ref<engine::ui::Text>& msg, bool good) {
    if (title) title->text = engine::Localization::Get(good ? "RatingTitle_Good" : "RatingTitle_Bad");
    if (msg) msg->text = engine::Localization::Get(good ? "RatingMsg_Good" : "RatingMsg_Bad");
}

// Returns the "lit" children, not the stars themselves, in star order: index 0 belongs to "star1".
// With `buttons` each star can also be tapped.
std::vector<engine::Ref<engine::GameObject>> MakeStars(engine::Transform* parent, bool buttons) {
    std::vector<engine::Ref<engine::GameObject>> lit;
    for (int32_t i = 0; i < kStars; ++i) {
        auto* star = engine::GameObject::Create("star" + std::to_string(i + 1), parent);
        if (buttons) star->AddComponent<engine::ui::Button>();
        lit.emplace_back(engine::GameObject::Create("lit", star->GetTransform()));
    }
    return lit;
}
}  // namespace

void RegisterRateUsTemplates() {
    // Lambdas without captures convert to plain function pointers, so the three builders fit in
    // one table.
    const std::pair<const char*, void (*)(engine::GameObject&)> dialogs[] = {
        {"Dialog/RateUsDialog", [](engine::GameObject& root) { RateUsDialog::Build(&root); }},
        {"Dialog/RateUsSummitDialog", [](engine::GameObject& root) { RateUsSummitDialog::Build(&root); }},
        {"Dialog/RateUsDialogNew", [](engine::GameObject& root) { RateUsDialogNew::Build(&root); }},
    };
    for (const auto& dialog : dialogs) {
        const char* path = dialog.first;
        void (*build)(engine::GameObject&) = dialog.second;
        // Leaves a path that is already registered alone, so calling this again adds nothing.
        if (engine::Template::IsRegistered(path)) continue;
        // Captures the function pointer by value, since the table is gone when the template is
        // built later.
        engine::Template::Register(path, [build](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            root.AddComponent<engine::ui::Canvas>();
            build(root);
        });
    }
}

// ---- five stars to tap

RateUsDialog* RateUsDialog::ShowRateUs(std::function<void()> onReview, std::function<void()> onClose) {
    auto context = std::make_shared<RateUsContext>();
    context->OnReview = std::move(onReview);
    context->OnClose = std::move(onClose);
    return DialogUtil::ShowDialog<RateUsDialog>(context, DialogShowOption::kStack);
}

RateUsDialog* RateUsDialog::Build(engine::GameObject* root) {
    auto* d = root->AddComponent<RateUsDialog>();
    auto* t = root->GetTransform();
    d->starsParent = engine::GameObject::Create("starsParent", t);
    // The returned list is not needed here: Show collects the lit objects again from the children
    // of starsParent.
    MakeStars(d->starsParent->GetTransform(), true);
    d->btnContainer = engine::GameObject::Create("btnContainer", t);
    d->submitBtn = engine::GameObject::Create("submitBtn", d->btnContainer->GetTransform())->AddComponent<engine::ui::Button>();
    d->submitBtn->onClick += engine::Delegate<void()>(d, &RateUsDialog::OnReviewClick);
    // The answer of a lower rating (the submit button's own listeners go with it).
    auto* feedback = engine::GameObject::Create("feedbackBtn", d->btnContainer->GetTransform())->AddComponent<engine::ui::Button>();
    feedback->onClick += engine::Delegate<void()>(d, &RateUsDialog::OnReviewClick);
    d->closeBtn = engine::GameObject::Create("closeBtn", t)->AddComponent<engine::ui::Button>();
    d->title = engine::GameObject::Create("title", t)->AddComponent<engine::ui::Text>();
    d->msg = engine::GameObject::Create("msg", t)->AddComponent<engine::ui::Text>();
    return d;
}

void RateUsDialog::Show() {
    // Nothing can be submitted until a star is tapped; OnStarClick turns the button on.
    if (submitBtn) submitBtn->interactable = false;
    litStars.clear();
    if (starsParent) {
        auto* parent = starsParent->GetTransform();
        for (int32_t i = 0; i < parent->ChildCount(); ++i) {
            auto* star = parent->GetChild(i)->GetGameObject();
            // The lit object is expected as the star's first child, as MakeStars creates it.
            // litStars thus keeps the order of the stars, which OnStarClick relies on when it
            // compares indexes with the rating.
            if (star->GetTransform()->ChildCount() > 0) {
                auto* lit = star->GetTransform()->GetChild(0)->GetGameObject();
                lit->SetActive(false);
                litStars.emplace_back(lit);
            }
            if (auto* button = star->GetComponent<engine::ui::Button>()) {
                // Clearing first keeps a repeated Show from stacking listeners, and gives the
                // stars back the ones a five-star tap removed.
                button->onClick.Clear();
                engine::Ref<RateUsDialog> self(this);
                // The index is captured by value, so each star reports its own position, and the
                // reference is tested when the click comes.
                button->onClick += engine::Delegate<void()>([self, i] {
                    if (self) self->OnStarClick(i);
                });
            }
        }
    }
    if (closeBtn) {
        closeBtn->onClick.Clear();
        closeBtn->onClick += engine::Delegate<void()>(this, &RateUsDialog::OnCloseClick);
    }
    AnalyticsUtil::SendEvent("rate_open");
}

// Turns a position counted from 0 into a rating counted from 1. Tapping the third star gives
// position 2 and rating 3: lit stars 0, 1 and 2 go on, 3 and 4 go off, and the texts for a low
// rating appear. A later tap may raise or lower the rating until five is reached.
void RateUsDialog::OnStarClick(int32_t position) {
    rating = position + 1;
    if (submitBtn) submitBtn->interactable = true;
    for (size_t i = 0; i < litStars.size(); ++i)
        if (litStars[i]) litStars[i]->SetActive(static_cast<int32_t>(i) < rating);
    if (btnContainer) btnContainer->SetActive(true);
    if (rating == kStars) {
        // The rating is final.
        if (starsParent) {
            auto* parent = starsParent->GetTransform();
            for (int32_t i = 0; i < parent->ChildCount(); ++i)
                if (auto* b = parent->GetChild(i)->GetGameObject()->GetComponent<engine::ui::Button>()) b->onClick.Clear();
        }
        // A lower rating before took the submit's listener away: five stars submit again.
        if (submitBtn) {
            submitBtn->onClick.Clear();
            submitBtn->onClick += engine::Delegate<void()>(this, &RateUsDialog::OnReviewClick);
        }
        Texts(title, msg, true);
    } else {
        // Below five the submit button loses its listeners, and the feedback button, wired in
        // Build, is the one that still leads to OnReviewClick.
        if (submitBtn) submitBtn->onClick.Clear();
        Texts(title, msg, false);
    }
}

void RateUsDialog::OnReviewClick() {
    // Context and rating are copied before Close, so the steps after it use the values of this
    // click.
    auto context = dialogContext;
    const int32_t given = rating;
    Close();
    if (closeBtn) closeBtn->onClick.Clear();
    if (context && context->OnReview) context->OnReview();
    // A rating of 5 is reported; 1 to 4 open the support contact instead. The click event is sent
    // in both cases.
    if (given == kStars)
        RateReport::Report(given);
    else
        PlatformAPI::API().ContactUs();
    Click("rate_submit_" + std::to_string(given));
}

// Here the caller's OnClose runs before the dialog closes. If no star was tapped on a new dialog,
// rating is still 0 and the event value is "rate_close_0".
void RateUsDialog::OnCloseClick() {
    auto context = dialogContext;
    const int32_t given = rating;
    if (context && context->OnClose) context->OnClose();
    RateReport::Report(given);
    Close();
    Click("rate_close_" + std::to_string(given));
}

// ---- a rating given elsewhere

RateUsSummitDialog* RateUsSummitDialog::ShowSummit(int32_t rating, std::function<void()> onSubmit,
                                                   std::function<void()> onClose) {
    auto context = std::make_shared<RateUsSummitContext>();
    context->Rating = rating;
    context->OnSubmit = std::move(onSubmit);
    context->OnClose = std::move(onClose);
    return DialogUtil::ShowDialog<RateUsSummitDialog>(context, DialogShowOption::kStack);
}

RateUsSummitDialog* RateUsSummitDialog::Build(engine::GameObject* root) {
    auto* d = root->AddComponent<RateUsSummitDialog>();
    auto* t = root->GetTransform();
    d->title = engine::GameObject::Create("title", t)->AddComponent<engine::ui::Text>();
    d->msg = engine::GameObject::Create("msg", t)->AddComponent<engine::ui::Text>();
    // These stars get no buttons, because the rating comes with the context and cannot be changed
    // here.
    d->stars = MakeStars(engine::GameObject::Create("stars", t)->GetTransform(), false);
    ui::AddButton(*root, "submitBtn", d, &RateUsSummitDialog::OnSummitClick);
    ui::AddButton(*root, "closeBtn", d, &RateUsSummitDialog::OnCloseClick);
    return d;
}

void RateUsSummitDialog::Show() {
    // Without a context the rating counts as 0: no star is lit and the texts for a low rating are
    // used.
    const int32_t rating = dialogContext ? dialogContext->Rating : 0;
    Texts(title, msg, rating > 4);
    // Star i stands for rating i + 1. A rating of 3 lights indexes 0 to 2, since 3 >= 3 holds for
    // index 2 and 3 >= 4 fails for index 3.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetActive(rating >= static_cast<int32_t>(i) + 1);
    Click("rate_submit_open");
}

void RateUsSummitDialog::OnSummitClick() {
    // Holds its own share of the context, so the callback and the rating stay available through
    // the whole handler. OnSubmit runs before Close, unlike OnReview in RateUsDialog.
    auto context = dialogContext;
    const int32_t rating = context ? context->Rating : 0;
    if (context && context->OnSubmit) context->OnSubmit();
    if (rating > 4)
        RateReport::Report(rating);
    else
        PlatformAPI::API().ContactUs();
    Close();
    Click("rate_submit_" + std::to_string(rating));
}

void RateUsSummitDialog::OnCloseClick() {
    auto context = dialogContext;
    const int32_t rating = context ? context->Rating : 0;
    if (context && context->OnClose) context->OnClose();
    RateReport::Report(rating);
    Close();
    Click("rate_close_" + std::to_string(rating));
}

// ---- five stars preselected

RateUsDialogNew* RateUsDialogNew::Build(engine::GameObject* root) {
    auto* d = root->AddComponent<RateUsDialogNew>();
    d->stars = MakeStars(engine::GameObject::Create("stars", root->GetTransform())->GetTransform(), false);
    return d;
}

// Stores the count and sets every star anew, so a lower count also puts stars out: 2 leaves
// indexes 0 and 1 lit.
void RateUsDialogNew::SelectStar(int32_t count) {
    selected = count;
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetActive(static_cast<int32_t>(i) < count);
}

void RateUsDialogNew::ClickRate() {
    // `selected` starts at 5, so the review starts unless SelectStar was given a lower count
    // before.
    if (selected >= kStars)
        StoreReview::StartReview();
    else
        PlatformAPI::API().ContactUs();
    Close();
}
