/*
 * Builds the shop top down: the panel makes tab views, a tab view its window items, a window item
 * its goods items. Each level takes over old views of the same style first, makes the missing ones
 * from templates and destroys what is left. A tabs event rebuilds the whole panel; a goods event
 * travels down the same tree and rebuilds the windows that list the goods. The purchase action
 * travels down too and is called by a tap on a goods item. The lists hold raw pointers, so a
 * destroyed view must leave its list in the same pass.
 */
#include "game/features/shop/ShopPanel.h"

#include <algorithm>
#include <limits>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "game/classes1/items/ItemAssets.h"
#include "game/classes2/shop/ShopChangeHandler.h"
#include "game/classes2/shop/ShopEvents.h"
#include "game/classes2/shop/ShopGoodsHelper.h"
#include "game/classes2/shop/ShopHelper.h"
#include "game/classes3/ItemKeys.h"
#include "game/features/audio/AudioController.h"
#include "game/views/activity/ActivityEvents.h"
#include "model/Shop.h"
#include "platform/pay/PaymentHandler.h"

using Core::Model::Shop::TabViewModel;
using Core::Model::Shop::WindowViewModel;

namespace {
// Takes the first view of `reusable` whose style is `style` out of it.
template <class T>
T* TakeByStyle(std::vector<T*>& reusable, const std::string& style) {
    // Removing the match is what makes the callers' clean-up work: after their loop `reusable`
    // holds just the views nobody claimed, and those are destroyed.
    for (auto it = reusable.begin(); it != reusable.end(); ++it) {
        if ((*it)->StyleId() == style) {
            T* view = *it;
            reusable.erase(it);
            return view;
        }
    }
    return nullptr;
}
// Returns null when no object was made, and adds the component when the template's root has none.
template <class T>
T* Instantiate(const engine::Template& t, engine::Transform* parent) {
    engine::GameObject* go = engine::Instantiate(t, parent);
    if (!go) return nullptr;
    T* view = go->GetComponent<T>();
    if (!view) view = go->AddComponent<T>();
    return view;
}
// StyleId() returns a reference, so the case without a model needs a string that outlives the
// call.
const std::string kEmpty;
}  // namespace

// ---- goods item ----

const std::string& ShopGoodsItem::StyleId() const { return goods_ ? goods_->StyleId : kEmpty; }

void ShopGoodsItem::Init(const GoodsPtr& goods, PurchaseAction purchase) {
    goods_ = goods;
    purchase_ = std::move(purchase);
    Refresh();
}

void ShopGoodsItem::Refresh() {
    if (!goods_) return;
    if (priceText && goods_->SkuPurchase()) {
        // The store's price when it answers; an answer for goods no longer shown is dropped.
        const std::string sku = *goods_->Sku;
        // The default price fills the gap until the answer arrives, so a reused item does not go
        // on showing the price of its former goods.
        priceText->text = Vantor::Pay::PaymentHandler::GetDefaultDisplayPrice(sku);
        Vantor::Pay::PaymentHandler::GetDisplayPrice(
            sku,
            [this, sku](const std::string& price) {
                if (goods_ && goods_->Sku == sku && priceText) priceText->text = price;
            },
            engine::Ref<engine::Object>(this));
    } else if (priceText) {
        priceText->text = goods_->IsFree ? engine::Localization::Get("label_free")
                                         : ItemAssets::CountText(goods_->Price.count(), CountTextMode::None);
    }
    if (discountText) {
        discountText->GetGameObject()->SetActive(goods_->Discount > 0);
        // Whole percents: the division drops the rest, so 1250 shows as 12.
        discountText->text = std::to_string(goods_->Discount / 100);
    }
    if (countText && !goods_->DisplayItems.empty())
        countText->text = ItemAssets::CountText(goods_->DisplayItems.front().count(), CountTextMode::Mul);
    // A BuyLeft of exactly 0 means sold out. The purchased view is preferred, and the sold-out
    // view stands in when there is none. Both branches set both views, because a reused item may
    // still show the state of its former goods.
    const bool soldOut = goods_->BuyLeft == 0;
    if (soldOut && purchasedView) {
        purchasedView->SetActive(true);
        if (soldOutView) soldOutView->SetActive(false);
    } else {
        if (purchasedView) purchasedView->SetActive(false);
        if (soldOutView) soldOutView->SetActive(soldOut);
    }
}

void ShopGoodsItem::Click() {
    if (goods_ && purchase_) purchase_(goods_, iconAsset);
}

// ---- window item ----

const std::string& ShopWindowItemBase::StyleId() const { return window_ ? window_->StyleId : kEmpty; }

engine::Transform* ShopWindowItemBase::Content() { return goodsContent ? goodsContent.Get() : GetTransform(); }

int32_t ShopWindowItemBase::CountdownSeconds(int64_t refreshTs, int64_t now) {
    // The difference is taken and clamped in 64 bits before it is narrowed. A refresh time of 1000
    // at time 1300 gives -300 and so returns 0.
    const int64_t left = refreshTs - now;
    return int32_t(std::clamp<int64_t>(left, 0, std::numeric_limits<int32_t>::max()));
}

size_t ShopWindowItemBase::Fillers(size_t count, int32_t columns) {
    // Guards the modulo below against zero columns; a window without goods has no row to complete.
    if (columns <= 0 || count == 0) return 0;
    const size_t c = size_t(columns);
    // Seven items in 3 columns: 7 % 3 = 1, 3 - 1 = 2, so two fillers. For six items 3 - 0 = 3, and
    // the outer modulo turns that full extra row into 0.
    return (c - count % c) % c;
}

bool ShopWindowItemBase::HasVisibleGoods() const { return window_ && ShopGoodsHelper::HasWindowGoods(*window_); }

void ShopWindowItemBase::Init(const std::shared_ptr<WindowViewModel>& window, PurchaseAction purchase) {
    window_ = window;
    purchase_ = std::move(purchase);
    Build();
}

void ShopWindowItemBase::Build() {
    // Without a window the list is empty, so all former goods items and fillers go.
    auto goods = window_ ? ShopGoodsHelper::GetWindowGoods(*window_) : std::vector<GoodsPtr>{};
    std::vector<ShopGoodsItem*> reusable = std::move(goodsItems_);
    // A moved-from vector has no guaranteed content, so it is cleared before it is filled again.
    goodsItems_.clear();
    for (const auto& g : goods) {
        ShopGoodsItem* item = TakeByStyle(reusable, g->StyleId);
        if (!item) {
            engine::Template t;
            // Goods without a loadable template are left out and the others still show. The
            // fillers are counted from the items made, not from the goods, so the last row still
            // comes out full.
            if (!ShopHelper::TryLoadGoodsTemplate(g->StyleId, t)) continue;
            item = Instantiate<ShopGoodsItem>(t, Content());
            if (!item) continue;
        }
        item->Init(g, purchase_);
        goodsItems_.push_back(item);
    }
    for (ShopGoodsItem* left : reusable) engine::DestroyImmediate(left->GetGameObject());
    const size_t want = Fillers(goodsItems_.size(), columns);
    while (fillers_.size() > want) {
        engine::DestroyImmediate(fillers_.back());
        fillers_.pop_back();
    }
    while (fillers_.size() < want) fillers_.push_back(engine::GameObject::Create("Filler", Content()));
    // Goods items made in this build were added behind the fillers kept from the last one; the
    // fillers have to move back to the end to complete the last row.
    for (engine::GameObject* filler : fillers_) filler->GetTransform()->SetAsLastSibling();
}

void ShopWindowItemBase::OnGoodsChanged(const GoodsPtr& goods) {
    if (!window_ || !goods) return;
    // Every window is told of every change, and this check keeps those that do not list the goods
    // from rebuilding.
    if (std::find(window_->GoodsIds.begin(), window_->GoodsIds.end(), goods->GoodsId) == window_->GoodsIds.end()) return;
    Build();
}

// ---- tab view ----

engine::Transform* ShopTabView::Content() { return tabRectTransform ? tabRectTransform.Get() : GetTransform(); }

void ShopTabView::Init(const std::shared_ptr<TabViewModel>& tab, PurchaseAction purchase) {
    TabId = tab->TabId;
    StyleId = tab->StyleId;
    purchase_ = std::move(purchase);
    windowModels_ = ShopHelper::GetWindows(tab->TabId);
    std::vector<ShopWindowItemBase*> reusable = std::move(windowItems_);
    windowItems_.clear();
    for (const auto& window : windowModels_) {
        // A window without goods to show gets no item, not even an empty frame.
        if (!ShopGoodsHelper::HasWindowGoods(*window)) continue;
        ShopWindowItemBase* item = TakeByStyle(reusable, window->StyleId);
        if (!item) {
            engine::Template t;
            if (!ShopHelper::TryLoadWindowTemplate(window->StyleId, t)) continue;
            item = Instantiate<ShopWindowItemBase>(t, Content());
            if (!item) continue;
        }
        item->Init(window, purchase_);
        // Moving each item to the end in turn leaves them in the order of windowModels_, whether
        // reused or new.
        item->GetTransform()->SetAsLastSibling();
        windowItems_.push_back(item);
    }
    for (ShopWindowItemBase* left : reusable) engine::DestroyImmediate(left->GetGameObject());
    // A tab without window items is hidden rather than destroyed, so it stays in the panel's list
    // and a later Init can show it again.
    GetGameObject()->SetActive(!windowItems_.empty());
}

void ShopTabView::OnGoodsChanged(const GoodsPtr& goods) {
    // The items rebuild first; then those left without visible goods are removed.
    for (ShopWindowItemBase* item : windowItems_) item->OnGoodsChanged(goods);
    for (auto it = windowItems_.begin(); it != windowItems_.end();) {
        if ((*it)->HasVisibleGoods()) {
            ++it;
            continue;
        }
        engine::DestroyImmediate((*it)->GetGameObject());
        // Erasing invalidates the iterator, so the object is destroyed before it, and the loop
        // goes on from the returned position without an increment.
        it = windowItems_.erase(it);
    }
    GetGameObject()->SetActive(!windowItems_.empty());
}

// ---- tab button ----

void TabBtn::Init(const std::string& text, std::function<void()> onClick) {
    SetSelected(false);
    // An empty text leaves the captions as they are.
    if (!text.empty()) {
        if (selectText) selectText->text = text;
        if (unSelectText) unSelectText->text = selectText ? selectText->text : text;
    }
    onClick_ = std::move(onClick);
}

void TabBtn::SetSelected(bool selected) {
    selected_ = selected;
    if (selectBtn) selectBtn->SetActive(selected);
    if (unSelectBtn) unSelectBtn->SetActive(!selected);
}

// ---- panels ----

engine::Transform* ShopPanelBase::Content() { return content ? content.Get() : GetTransform(); }

void ShopPanelBase::Awake() {
    bus_ = ActivityEvents::Bus();
    if (!bus_) return;
    // The handlers are kept as members so that OnDestroy hands the bus the same ones.
    onTabs_ = EventHandler<ShopTabsEvent>(this, &ShopPanelBase::OnTabs);
    onGoods_ = EventHandler<EventOnGoodsChange>(this, &ShopPanelBase::OnGoods);
    bus_->Subscribe(onTabs_);
    bus_->Subscribe(onGoods_);
}

void ShopPanelBase::OnTabs(const ShopTabsEvent&) { Refresh(); }

void ShopPanelBase::OnGoods(const EventOnGoodsChange& e) {
    for (ShopTabView* view : tabViews_) view->OnGoodsChanged(e.goods);
}

void ShopPanelBase::OnDestroy() {
    // The stored pointer is used only while it is still the current bus; one replaced or dropped
    // since Awake is not touched.
    if (!bus_ || bus_ != ActivityEvents::Bus()) return;
    bus_->Unsubscribe(onTabs_);
    bus_->Unsubscribe(onGoods_);
}

void ShopPanelBase::Refresh() {
    tabModels_ = ShopHelper::GetTabs(int32_t(tabType));
    std::vector<ShopTabView*> reusable = std::move(tabViews_);
    tabViews_.clear();
    for (const auto& tab : tabModels_) {
        ShopTabView* view = nullptr;
        for (auto it = reusable.begin(); it != reusable.end(); ++it)
            if ((*it)->StyleId == tab->StyleId) {
                view = *it;
                // The erase invalidates the loop's iterator, so the break has to follow at once.
                reusable.erase(it);
                break;
            }
        if (!view) {
            // The style id becomes part of a template path, so one that is not plain is skipped
            // before the path is built; a style without a registered template is skipped as well.
            if (!ShopHelper::IsPlainStyleId(tab->StyleId)) continue;
            const std::string path = "ShopTabs/ShopTabItem_" + tab->StyleId;
            if (!engine::Template::IsRegistered(path)) continue;
            view = Instantiate<ShopTabView>(engine::Template::Get(path), Content());
            if (!view) continue;
        }
        view->Init(tab, &ShopHelper::OnGoodsClick);
        tabViews_.push_back(view);
    }
    for (ShopTabView* left : reusable) engine::DestroyImmediate(left->GetGameObject());
}

void ShopPanel::Refresh() {
    // The base rebuild must come first, because it loads the tabModels_ from which the bar is
    // chosen.
    ShopPanelBase::Refresh();
    std::vector<std::shared_ptr<TabViewModel>> bar;
    for (const auto& tab : tabModels_)
        if (tab->DisplayNavbar) bar.push_back(tab);
    engine::Transform* parent = tabBtnContent ? tabBtnContent.Get() : GetTransform();
    // Buttons are not bound to a tab, so only their number is adjusted: going from five tabs to
    // three drops the last two, and Init below gives the rest their new text and action.
    while (buttons_.size() > bar.size()) {
        engine::DestroyImmediate(buttons_.back()->GetGameObject());
        buttons_.pop_back();
    }
    while (buttons_.size() < bar.size()) {
        TabBtn* button = nullptr;
        if (engine::Template::IsRegistered("ShopTabBtn"))
            button = Instantiate<TabBtn>(engine::Template::Get("ShopTabBtn"), parent);
        // A plain button has none of its views or texts set; TabBtn checks each before use, so it
        // still takes taps and keeps its selected state.
        if (!button) button = engine::GameObject::Create("TabBtn", parent)->AddComponent<TabBtn>();
        buttons_.push_back(button);
    }
    for (size_t i = 0; i < bar.size(); ++i) {
        const int32_t tabId = bar[i]->TabId;
        // The tab's id is captured by value, so the action does not depend on `bar`, which ends
        // with this method.
        buttons_[i]->Init(ShopChangeHandler::GetTabName(tabId), [this, tabId] {
            ScrollToTab(tabId);
            AudioController::Instance().PlaySound(ShopHelper::kSoundBuy);
        });
    }
    // Init has just deselected every button, so the selection is applied again. Before the first
    // selection the index is -1 and the first button is taken.
    if (!buttons_.empty()) SelectTab(selectedIndex_ < 0 ? 0 : selectedIndex_);
}

void ShopPanel::SelectTab(int32_t position) {
    selectedIndex_ = position;
    // Every button is set, not just the new one, which also clears the one selected before.
    for (size_t j = 0; j < buttons_.size(); ++j) buttons_[j]->SetSelected(int32_t(j) == position);
}

void ShopPanel::ScrollToTab(int32_t tabId) {
    for (size_t i = 0; i < tabViews_.size(); ++i) {
        if (tabViews_[i]->TabId == tabId) {
            SelectTab(int32_t(i));
            return;
        }
    }
}
