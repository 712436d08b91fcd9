/*
 * Builds the dialog's template, resolves the counter reward named by the context and passes the
 * panel a complete model. Show sets what needs no counter, and InitPanel does the lookups and
 * stops at the first one that fails. Close takes the won items from the panel, closes through the
 * base class and then reports them.
 */
#include "game/wishing/ui/ShellWishingDialog.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/wishing/ui/ShellWishingPanel.h"
#include "model/DrawArena.h"
#include "protocol/model/ItemKey.h"
#include "model/Social.h"
#include "ui/widgets/ButtonNode.h"

void ShellWishingDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>();
        auto* d = root.AddComponent<ShellWishingDialog>();
        auto* t = engine::GameObject::Create("Title", root.GetTransform());
        t->AddComponent<engine::ui::RectTransform>();
        d->titleText = t->AddComponent<engine::ui::Text>();
        auto* r = engine::GameObject::Create("ResIcon", root.GetTransform());
        r->AddComponent<engine::ui::RectTransform>();
        d->resImage = r->AddComponent<engine::ui::Image>();
        auto* p = engine::GameObject::Create("WishingPanel", root.GetTransform());
        p->AddComponent<engine::ui::RectTransform>();
        d->panel = ShellWishingPanel::Build(p);
        ui::AddButton(root, "Close", d, &ShellWishingDialog::Close);
    });
}

// A new sprite object is made each time, so changing the name cannot affect a sprite that another
// image shares.
void ShellWishingDialog::ShowResIcon(int32_t key) {
    auto* img = resImage.Get();
    if (!img) return;
    img->sprite = std::make_shared<engine::ui::Sprite>();
    img->sprite->name = ItemAssets::IconKey(key, IconStyle::normal);
}

void ShellWishingDialog::Show() {
    DialogBase::Show();
    // A fixed resource shows even without a context; with 0 the icon waits until InitPanel has
    // read the cost.
    if (resType) ShowResIcon(resType);
    if (!dialogContext) return;
    if (auto* t = titleText.Get()) t->text = dialogContext->Title;
    InitPanel();
}

void ShellWishingDialog::InitPanel() {
    if (!dialogContext) return;
    const int32_t id = static_cast<int32_t>(dialogContext->RewardType);
    ShellWishingPanelData model;
    if (!CounterReward::TryGetCounterInfo(id, model.Info) || !model.Info) {
        engine::Log::Warning("ShellWishingDialog: no counter reward " + std::to_string(id));
        return;
    }
    // Set before the data and rule are checked, so the icon appears even when the panel is left
    // without a model.
    if (!resType) ShowResIcon(protocol::ItemKeyOf(model.Info->drawCost));
    CounterReward::TryGetCounterData(id, model.Data);
    if (model.Data) CounterReward::TryGetShowRule(model.Data->showRuleId, model.Rule);
    if (!model.Data || !model.Rule) {
        engine::Log::Warning("ShellWishingDialog: no counter data or rule for " + std::to_string(id));
        return;
    }
    model.OnDone = dialogContext->OnDone;
    if (panel) panel->Init(std::move(model));
}

void ShellWishingDialog::Close() {
    auto context = dialogContext;
    std::vector<public_::Item> won;
    // FinishWishes also sends the claim for wishes not yet claimed, so closing must go through it
    // even if nobody listens for rewards.
    if (panel) won = panel->FinishWishes();
    Dialog<ShellWishingContext>::Close();
    if (context && context->OnRewards) context->OnRewards(won);
}
