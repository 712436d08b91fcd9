/*
 * Fills the shop's purchase dialogs from their contexts and turns clicks into the contexts'
 * actions. Show runs at each opening, so it resets the state and refills or rebuilds the rows left
 * from the previous one. In the confirmation and the fill-up, the buttons and the banner's payment
 * callback share acted_, so whichever comes first ends the showing. Handlers that close and then
 * act copy the action first, close, and call it last, which lets the action open another dialog.
 */
#include "game/shop/ui/ShopDialogs.h"

#include <optional>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemMainType.h"
#include "game/kit/ViewInstanceList.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/kit/ui/TipManager.h"
#include "game/items/ItemStorageAccess.h"
#include "game/shop/ui/QuickPurchase.h"
#include "game/shop/ResourceRecommendation.h"
#include "game/items/ItemKeys.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/shop/ui/ShopExBanner.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/RewardDisplayTemplate.h"
#include "game/shop/ui/ShopGoodsCells.h"
#include "game/shop/ui/ShopWidgets.h"
#include "model/Shop.h"

namespace {
// Gives 0 when there is no recommendation. The set is keyed by item, so of two entries with the
// same key the later count stands.
int32_t RecommendedTab(const std::vector<public_::Item>& items) {
    ResourceRecommendation::ItemSet set;
    for (const auto& item : items) set[ItemKeys::KeyOf(item)] = item.count();
    int32_t tab = 0;
    return ResourceRecommendation::TryGetRecommendedTab(set, tab) ? tab : 0;
}

// Once the dialog has popped in, the banner's payment success closes it, when it has not acted
// yet, once.
template <class D>
void HandCloseToBanner(D* dialog, bool& acted) {
    ShopExBanner* banner = dialog->exBanner.Get();
    if (!banner) return;
    engine::Ref<D> self(dialog);
    // The flag points into the dialog itself, so the callback must check the Ref before reading
    // it. With the order reversed, a payment arriving after the dialog's destruction would read
    // freed memory.
    bool* flag = &acted;
    banner->SetOnPurchaseSuccess([self, flag] {
        D* d = self.Get();
        if (!d || *flag) return;
        *flag = true;
        d->Close();
    });
}

void SetShown(const engine::Ref<engine::GameObject>& go, bool shown) {
    if (auto* g = go.Get()) g->SetActive(shown);
}

// The row of the confirmation: an icon, a name and a count.
void EnsureConfirmRowTemplate(const std::string& name) {
    // A template already registered under this name wins; the plain row is built only as a
    // fallback.
    if (engine::Template::IsRegistered(name)) return;
    engine::Template::Register(name, [](engine::GameObject& r) {
        auto* row = r.AddComponent<ShopConfirmReward>();
        row->rewardIcon = engine::Ref<engine::ui::Image>(engine::GameObject::Create("Icon", r.GetTransform())->AddComponent<engine::ui::Image>());
        row->rewardName = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Name", r.GetTransform())->AddComponent<engine::ui::Text>());
        row->rewardCount = engine::Ref<engine::ui::Text>(engine::GameObject::Create("Count", r.GetTransform())->AddComponent<engine::ui::Text>());
    });
}

// A copy of the goods template of the offer's style under `parent`, at `index`, initialised;
// none without a template.
ShopGoodsItemBase* MakeGoodsItem(const GoodsPtr& offer, int32_t index, const GoodsClickAction& purchase, engine::Transform* parent) {
    engine::Template t;
    if (!offer || !ShopHelper::TryLoadGoodsTemplate(offer->StyleId, t)) return nullptr;
    engine::GameObject* go = engine::Instantiate(t, parent);
    auto* item = go ? go->GetComponent<ShopGoodsItemBase>() : nullptr;
    // A template without a goods item component is unusable, so its copy is removed at once and
    // leaves no stray object under the parent.
    if (!item) {
        if (go) engine::DestroyImmediate(go);
        return nullptr;
    }
    // Set before Init, so the item already knows its place when it is initialised.
    item->Index = index;
    item->Init(offer, purchase);
    engine::Transform* tr = item->GetTransform();
    tr->SetLocalScale({1, 1, 1});
    tr->SetLocalPosition({0, 0, 0});
    return item;
}
}  // namespace

// ---- confirmation

ShopConfirmDialog::ShopConfirmDialog() = default;
ShopConfirmDialog::~ShopConfirmDialog() = default;

void ShopConfirmDialog::Show() {
    AnimatedDialog<ShopConfirmContext>::Show();
    acted_ = false;
    if (!dialogContext) return;
    ShowStyle();
    ShowRewards();
    ShowRarity();
    if (auto* tips = resourceCostTips.Get(); tips && dialogContext->Price) tips->ShowPrice(*dialogContext->Price);
    SetShown(moreText, ShowsMoreLink());
    SetShown(recommend, ShowsRecommendMark());
    // The recommendation is looked up only when there is a more-offers link; otherwise the tab
    // stays 0.
    bannerTab_ = ShowsMoreLink() ? RecommendedTab(dialogContext->DisplayItems) : 0;
    if (ShowsMoreLink())
        if (auto* banner = exBanner.Get()) banner->SetShopType(ShopTabType(bannerTab_));
}

// The banner gets its callback only after the pop-in, so a payment success during the animation
// does not close the dialog through this showing's callback.
void ShopConfirmDialog::OnShowAnimationComplete() { HandCloseToBanner(this, acted_); }

void ShopConfirmDialog::ShowStyle() {
    style_ = nullptr;
    for (const auto& style : styles)
        if (style.StyleId() == dialogContext->StyleId) {
            style_ = &style;
            break;
        }
    // An unknown style id falls back to the first style. style_ points into the styles vector, so
    // that vector must not be changed while the pointer is in use.
    if (!style_ && !styles.empty()) style_ = &styles.front();
    if (!style_) return;
    if (auto* image = panelImg.Get()) image->sprite = style_->BgSprite();
    if (auto* image = closeImg.Get()) image->sprite = style_->CloseSprite();
}

void ShopConfirmDialog::ShowRewards() {
    // The pool is made once and reused by later showings, so changing rewardItem after the first
    // one has no effect.
    if (!rewardItemPool_) {
        EnsureConfirmRowTemplate(rewardItem);
        rewardItemPool_ = std::make_unique<ViewInstanceList<ShopConfirmReward>>(engine::Template::Get(rewardItem));
    }
    const auto& items = dialogContext->DisplayItems;
    engine::Transform* parent = rewardContent ? rewardContent.Get() : GetTransform();
    const auto rows = rewardItemPool_->Prepare(int(items.size()), parent);
    // When the context names an icon, every row gets it; otherwise each row receives an empty
    // optional.
    std::optional<std::string> icon;
    if (!dialogContext->RewardIconAsset.empty()) icon = dialogContext->RewardIconAsset;
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]) rows[i]->ShowReward(items[i], icon);
}

// Only the first display item decides: an animal there shows the block, any other type hides it.
void ShopConfirmDialog::ShowRarity() {
    auto* view = rarityView.Get();
    const auto& items = dialogContext->DisplayItems;
    if (!view || items.empty()) return;
    const public_::Item& first = items.front();
    const bool animal = first.type() == int32_t(ItemMainType::Animal);
    view->GetGameObject()->SetActive(animal);
    if (!animal) return;
    view->SetStars(first.lv());
    // Rarity counts from 1 and the styles from 0, so rarity 3 takes style 2.
    view->SetRarityStyle(ItemAssets::Rarity(ItemKeys::KeyOf(first)) - 1);
}

// Empty before the first showing with a context, as the pool does not exist until then.
std::vector<ShopConfirmReward*> ShopConfirmDialog::RewardRows() const {
    return rewardItemPool_ ? rewardItemPool_->GetUsed() : std::vector<ShopConfirmReward*>{};
}

// ---- fill-up

QuickFillUpDialog::QuickFillUpDialog() = default;
QuickFillUpDialog::~QuickFillUpDialog() = default;

void QuickFillUpDialog::Show() {
    AnimatedDialog<QuickFillUpContext>::Show();
    acted_ = false;
    if (!dialogContext) return;
    if (auto* tips = costItem.Get()) {
        // Item costs take precedence; the recommended offer's price is shown only when the cost
        // list is empty.
        if (!dialogContext->CostItems.empty())
            tips->ShowItems(dialogContext->CostItems);
        else if (dialogContext->RecommendPrice)
            tips->ShowPrice(*dialogContext->RecommendPrice);
    }
    if (!lackItemPool_) {
        EnsureRewardDisplayTemplate(lackItemPre);
        lackItemPool_ = std::make_unique<ViewInstanceList<RewardDisplayItem>>(engine::Template::Get(lackItemPre));
    }
    // Rows and lacking items are matched by index, so the pool has to return rows in the order of
    // the list.
    const auto& lacking = dialogContext->LackItems;
    const auto rows = lackItemPool_->Prepare(int(lacking.size()), lackItemContent ? lackItemContent.Get() : GetTransform());
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i]) rows[i]->SetItem(lacking[i]);
    bannerTab_ = RecommendedTab(lacking);
    if (auto* banner = exBanner.Get()) banner->SetShopType(ShopTabType(bannerTab_));
}

void QuickFillUpDialog::OnShowAnimationComplete() { HandCloseToBanner(this, acted_); }

std::vector<RewardDisplayItem*> QuickFillUpDialog::LackRows() const {
    return lackItemPool_ ? lackItemPool_->GetUsed() : std::vector<RewardDisplayItem*>{};
}

// ---- quick purchase offers

void QuickPurCollectionDialog::Show() {
    AnimatedDialog<QuickPurCollectionContext>::Show();
    // The old cells go before the new ones are built. goodsItems_ holds raw pointers to components
    // inside those cells, so both lists must be cleared together.
    for (auto& cell : cells_)
        if (auto* go = cell.Get()) engine::DestroyImmediate(go);
    cells_.clear();
    goodsItems_.clear();
    if (!dialogContext) return;
    if (auto* t = titleText.Get()) t->text = dialogContext->Title;
    if (auto* t = subTitleText.Get()) t->text = dialogContext->SubTitle;
    engine::Transform* root = itemRoot ? itemRoot.Get() : GetTransform();
    const auto& offers = dialogContext->Goods;
    for (size_t i = 0; i < offers.size(); ++i) {
        engine::Template goodsTemplate;
        // Checked before the cell is made, so an offer without a template leaves no empty cell
        // behind.
        if (!offers[i] || !ShopHelper::TryLoadGoodsTemplate(offers[i]->StyleId, goodsTemplate)) continue;
        engine::GameObject* cell = engine::Template::IsRegistered(itemLayoutElement)
                                       ? engine::Instantiate(engine::Template::Get(itemLayoutElement), root)
                                       : nullptr;
        if (!cell) cell = engine::GameObject::Create(itemLayoutElement, root);
        cells_.emplace_back(cell);
        // The item keeps the offer's index in the context, not its place in goodsItems_. If the
        // second of three offers has no template, the items carry indexes 0 and 2.
        if (auto* item = MakeGoodsItem(offers[i], int32_t(i), dialogContext->OnGoodsClick, cell->GetTransform()))
            goodsItems_.push_back(item);
    }
}

void QuickPurSingleDialog::Show() {
    AnimatedDialog<QuickPurSingleContext>::Show();
    if (auto* old = goodsItem_.Get()) engine::DestroyImmediate(old->GetGameObject());
    // Emptied before the context check, so GoodsItem gives none when there is no context or the
    // new item cannot be made.
    goodsItem_ = {};
    if (!dialogContext) return;
    if (auto* t = titleText.Get()) t->text = dialogContext->Title;
    if (auto* t = subTitleText.Get()) t->text = dialogContext->SubTitle;
    ShopGoodsItemBase* item =
        MakeGoodsItem(dialogContext->Goods, kGoodsIndex, dialogContext->OnGoodsClick, itemRoot ? itemRoot.Get() : GetTransform());
    if (!item) return;
    goodsItem_ = engine::Ref<ShopGoodsItemBase>(item);
    // Copied from the item after its initialisation, so the dialog shows the same picture as the
    // goods themselves.
    if (auto* icon = rewardIcon.Get(); icon && item->rewardImage) icon->sprite = item->rewardImage->sprite;
}

void ShopConfirmDialog::OnConfirmClick() {
    if (acted_) return;
    acted_ = true;
    // A copy, so the call below does not depend on the context outliving Close.
    auto action = dialogContext ? dialogContext->OnConfirm : nullptr;
    Close();
    if (action) action();
}

void ShopConfirmDialog::OnMoreClick() {
    // Checked before acted_ is set, so a click without an OnMore action does not use up the
    // showing and confirming still works.
    if (acted_ || !dialogContext || !dialogContext->OnMore) return;
    acted_ = true;
    auto action = dialogContext->OnMore;
    Close();
    action();
}

// The index refers to the context's offers, not to GoodsItems, which may be shorter. An index past
// the end is ignored.
void QuickPurCollectionDialog::ClickGoods(size_t index, const std::string& iconAsset) {
    if (!dialogContext || index >= dialogContext->Goods.size() || !dialogContext->OnGoodsClick) return;
    dialogContext->OnGoodsClick(dialogContext->Goods[index], iconAsset);
}

void QuickPurSingleDialog::ClickGoods(const std::string& iconAsset) {
    if (!dialogContext || !dialogContext->Goods || !dialogContext->OnGoodsClick) return;
    dialogContext->OnGoodsClick(dialogContext->Goods, iconAsset);
}

// Closes even when the context has no collection action.
void QuickPurSingleDialog::OnCollectionClick() {
    auto action = dialogContext ? dialogContext->OnCollection : nullptr;
    Close();
    if (action) action();
}

void QuickFillUpDialog::OnConfirmClick() {
    if (acted_ || !dialogContext) return;
    for (const auto& cost : dialogContext->CostItems) {
        const int32_t key = ItemKeys::KeyOf(cost);
        // The holdings are read at the click, not at the opening, so items gained while the dialog
        // is up count. A cost of 50 with 30 held asks for a quick purchase of 20.
        const int64_t owned = ItemStorageAccess::GetCount(key);
        if (owned >= cost.count()) continue;
        // The difference is at least 1 here, so false means that no goods could be offered for the
        // key, and the tip takes the place of a dialog.
        if (!QuickPurchase::TryQuickPurchase(key, cost.count() - owned))
            TipManager::ShowTip(engine::Localization::Get("label_resource_lack"));
        return;
    }
    // Reached only when each cost is covered, or when there are none. An earlier return leaves the
    // flag unset, so the player can confirm again after buying the missing part.
    acted_ = true;
    auto action = dialogContext->OnConfirm;
    Close();
    if (action) action();
}
