/*
 * Registers the dialog's object tree as a code-built template, fills the dialog from its context
 * and hands the won items back on closing. Show gathers the counter's info, data and rule into one
 * model and moves it into the panel. Close asks the panel for its result before the base class
 * closes the dialog.
 */
#include "game/views/wishing/ShellWishingDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/views/wishing/ShellWishingPanel.h"
#include "model/DrawArena.h"
#include "model/Social.h"

void ShellWishingDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* d = root.AddComponent<ShellWishingDialog>();
        auto* t = engine::GameObject::Create("Title", root.GetTransform());
        t->AddComponent<engine::ui::RectTransform>();
        d->title = t->AddComponent<engine::ui::Text>();
        auto* p = engine::GameObject::Create("WishingPanel", root.GetTransform());
        p->AddComponent<engine::ui::RectTransform>();
        d->panel = ShellWishingPanel::Build(p);
    });
}

void ShellWishingDialog::Show() {
    DialogBase::Show();
    if (!dialogContext) return;
    if (auto* t = title.Get()) t->text = dialogContext->Title;
    const int32_t id = static_cast<int32_t>(dialogContext->RewardType);
    ShellWishingPanelModel model;
    // Only the info is required: without it the title is set but the panel stays uninitialised,
    // while missing data or a missing rule still goes to the panel as an empty pointer.
    if (!CounterReward::TryGetCounterInfo(id, model.Info) || !model.Info) {
        engine::Log::Warning("ShellWishingDialog: no counter reward " + std::to_string(id));
        return;
    }
    CounterReward::TryGetCounterData(id, model.Data);
    if (model.Data) CounterReward::TryGetShowRule(model.Data->showRuleId, model.Rule);
    model.OnWish = dialogContext->OnDone;
    if (panel) panel->Init(std::move(model));
}

void ShellWishingDialog::Close() {
    // A local copy keeps the context and its callback reachable after the base Close.
    auto context = dialogContext;
    std::vector<public_::Item> won;
    if (panel) won = panel->FinishWishes();
    Dialog<ShellWishingContext>::Close();
    if (context && context->OnRewards && !won.empty()) context->OnRewards(won);
}
