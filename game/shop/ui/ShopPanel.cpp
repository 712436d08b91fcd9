/*
 * Turns the synchronised shop models into nested views: a panel builds tab views, a tab builds
 * window items, and a window builds goods items. Views from the previous build are reused by style
 * id, and leftovers are destroyed at once. Bus events drive updates: new tabs rebuild the panel,
 * while a goods change goes down to the windows that list it. A tap travels the other way, through
 * the purchase action handed down from the panel, and ends in ShopHelper::OnGoodsClick. The main
 * panel also feeds its views and tab buttons to a scroll component, which holds raw pointers and
 * so must be initialised again after a rebuild.
 */
#include "game/shop/ui/ShopPanel.h"

#include <algorithm>
#include <limits>

#include "engine/assets/AssetLoader.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/base/Format.h"
#include "engine/l10n/Localization.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "engine/tasks/Task.h"
#include "engine/tasks/Waits.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemIcons.h"
#include "game/items/ItemMainType.h"
#include "game/kit/ViewInstanceList.h"
#include "game/app/RedDotService.h"
#include "game/shop/ShopChangeHandler.h"
#include "game/shop/ShopEvents.h"
#include "game/shop/ShopGoodsHelper.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/items/ItemKeys.h"
#include "game/animals/AnimalQuery.h"
#include "model/Animal.h"
#include "game/items/ui/ResStars.h"
#include "game/shop/ui/ShopTemplates.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/AudioController.h"
#include "game/activities/ActivityEvents.h"
#include "model/Shop.h"
#include "platform/pay/PaymentHandler.h"

using Core::Model::Shop::TabViewModel;
using Core::Model::Shop::WindowViewModel;

namespace {
// Takes the first view of `reusable` whose style is `style` out of it (its slot is left empty,
// so a rebuild in the same order takes each view from the front without moving the others).
template <class T>
T* TakeByStyle(std::vector<T*>& reusable, size_t& first, const std::string& style) {
    // Starts at first, so slots already emptied at the front are not walked again. With views of
    // styles A, B, A and a request for B, slot 1 is emptied and first stays 0; a request for A
    // then empties slot 0 and moves first on to 2.
    for (size_t i = first; i < reusable.size(); ++i) {
        T* view = reusable[i];
        // The same model's string is the same style without comparing.
        if (!view || (&view->StyleId() != &style && view->StyleId() != style)) continue;
        reusable[i] = nullptr;
        while (first < reusable.size() && !reusable[first]) ++first;
        return view;
    }
    return nullptr;
}
// The template need not carry the component: an existing T is preferred, and a plain T is added
// when there is none. Returns null only when the template gives no object.
template <class T>
T* Instantiate(const engine::Template& t, engine::Transform* parent) {
    engine::GameObject* go = engine::Instantiate(t, parent);
    if (!go) return nullptr;
    T* view = go->GetComponent<T>();
    if (!view) view = go->AddComponent<T>();
    return view;
}
// StyleId() returns a reference, so a view without a model needs a string that outlives the call.
const std::string kEmpty;
}  // namespace

// ---- goods item ----

const std::string& ShopGoodsItemBase::StyleId() const { return goods_ ? goods_->StyleId : kEmpty; }

// Also called on a reused item, so both drawing steps have to overwrite whatever the previous
// goods left on the view.
void ShopGoodsItemBase::Init(const GoodsPtr& goods, PurchaseAction purchase) {
    goods_ = goods;
    purchase_ = std::move(purchase);
    RefreshPurchaseState();
    DrawReward();
}

// Depends on the view as well as the stock: an item without purchasedView never counts as sold out
// here, so it keeps its price and discount at BuyLeft 0 and shows soldOutView instead.
bool ShopGoodsItemBase::IsSoldOut() const { return goods_ && goods_->BuyLeft == 0 && purchasedView; }

int32_t ShopGoodsItemBase::DiscountValue() const { return goods_ ? goods_->Discount : 0; }

// Tries the icon for this position, then the first variant, then the bare name. For "chest" at
// index 2 that is "chest_3", "chest_1", "chest", because positions start at 0 and asset suffixes
// at 1.
std::string ShopGoodsItemBase::IndexedIcon(const std::string& name, int32_t index) {
    std::string indexed = engine::Format("{0}_{1}", name, index + 1);
    if (engine::AssetLoader::Exists(indexed)) return indexed;
    indexed = name + "_1";
    return engine::AssetLoader::Exists(indexed) ? indexed : name;
}

// The badge object is optional; without one, the text's own object is switched instead. Reads
// goods_ unchecked, so the caller must have made sure it is set, as RefreshPurchaseState does.
void ShopGoodsItemBase::DrawDiscount() {
    engine::GameObject* badge = discountObj ? discountObj.Get() : discountText ? discountText->GetGameObject() : nullptr;
    if (!badge) return;
    const bool shown = goods_->Discount >= 1 && !IsSoldOut();
    badge->SetActive(shown);
    if (shown && discountText) discountText->text = std::to_string(DiscountValue()) + discountTextRightEx;
}

void ShopGoodsItemBase::RefreshPurchaseState() {
    if (!goods_) return;
    DrawDiscount();
    if (priceText && goods_->SkuPurchase()) {
        // The store's price when it answers; an answer for goods no longer shown is dropped.
        const std::string sku = *goods_->Sku;
        // Written before the request, so that the answer replaces the default price and not the
        // other way round.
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
    if (auto* cost = costView.Get()) {
        // Uses IsSoldOut() and not the bare stock, so the cost disappears only where purchasedView
        // takes its place.
        const bool shown = !IsSoldOut();
        if (shown) cost->ShowPrice(*goods_);
        cost->GetGameObject()->SetActive(shown);
    }
    // The two end states exclude each other: purchasedView wins when the item has one, and
    // soldOutView is the fallback. Both are set on every pass, because a reused item may still
    // show the other state.
    const bool soldOut = goods_->BuyLeft == 0;
    if (soldOut && purchasedView) {
        purchasedView->SetActive(true);
        if (soldOutView) soldOutView->SetActive(false);
    } else {
        if (purchasedView) purchasedView->SetActive(false);
        if (soldOutView) soldOutView->SetActive(soldOut);
    }
}

// Only the first display item is drawn; further items of the same goods do not appear on this
// view.
void ShopGoodsItemBase::DrawReward() {
    if (goods_->DisplayItems.empty()) return;
    const public_::Item& first = goods_->DisplayItems.front();
    const int32_t key = ItemKeys::KeyOf(first);
    const bool animal = first.type() == int32_t(ItemMainType::Animal);
    if (auto* image = rewardImage.Get()) {
        ItemIcons::SetIcon(image, key);
        if (advanceReward) {
            const std::string name = ItemAssets::IconKey(key, IconStyle::normal);
            // Index must already hold the item's position, which is why the window sets it before
            // calling Init.
            rewardIconName = IndexedIcon(name, Index);
            if (rewardIconName != name) {
                // A new sprite is assigned instead of renaming the current one, which is held
                // through a shared pointer and may be in use elsewhere.
                image->sprite = std::make_shared<engine::ui::Sprite>();
                image->sprite->name = rewardIconName;
            }
        }
        // An animal picture keeps the size set on its rect; other icons take their native size.
        // Below, only the y position is forced, and x stays as laid out.
        if (!animal) image->SetNativeSize();
        auto* rect = image->GetRectTransform();
        rect->anchoredPosition = {rect->anchoredPosition.x, RewardImageY};
    }
    // Count and name are alternatives: an animal shows its name, any other reward its count.
    if (rewardCount) {
        rewardCount->GetGameObject()->SetActive(!animal);
        rewardCount->text = ItemAssets::CountText(first.count(), countDisplayMode);
    }
    if (rewardName) {
        rewardName->GetGameObject()->SetActive(animal);
        rewardName->text = ItemAssets::Name(key);
    }
    if (limitObj) {
        // The limit gives way to a discount, so the two are not shown together. With 3 of 5
        // purchases left and no discount the text is "3/5".
        const bool limited = goods_->BuyLeft >= 1 && goods_->Discount == 0;
        limitObj->SetActive(limited);
        if (limited && limitText) limitText->text = engine::Format("{0}/{1}", goods_->BuyLeft, goods_->MaxCnt);
    }
    if (animalInfoRoot) {
        animalInfoRoot->SetActive(animal);
        if (animal) {
            if (canUpgrade) {
                bool upgradable = false;
                // Upgradable means the player owns an animal of the same model at exactly the
                // offered star. An offer at star 2 matches an owned star 2, but not a star 1 or 3;
                // at the maximum star the search is skipped.
                if (first.lv() < AnimalQuery::GetMaxStar() && !IsSoldOut())
                    for (const auto& [id, owned] : AnimalQuery::GetAnimalData().animalMap)
                        if (owned && owned->modelId == key && owned->star == first.lv()) {
                            upgradable = true;
                            break;
                        }
                canUpgrade->SetActive(upgradable);
            }
            if (stars) stars->SetStarCount(first.lv());
        }
    }
}

// Passes on rewardIconName as DrawReward left it, so the receiver can show the same indexed icon
// as the tapped item.
void ShopGoodsItemBase::OnButtonClick() {
    if (goods_ && purchase_) purchase_(goods_, rewardIconName);
}

// Replaces the purchase path: the tap only publishes an event, and the purchase action given to
// Init is not called.
void SkinShopItem::OnButtonClick() {
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(SkinShopItemClickedEvent{});
}

// ---- window widgets ----

ShopWindowWidgetAutoFill::ShopWindowWidgetAutoFill() = default;
// Defined where ViewInstanceList is a complete type, as destroying the pool requires.
ShopWindowWidgetAutoFill::~ShopWindowWidgetAutoFill() = default;

// How many fillers complete the last row. With 3 columns, 7 goods leave 7 % 3 = 1, so 3 - 1 = 2
// fillers are needed; 6 goods give 3 - 0 = 3, which the outer modulo turns into 0. No columns
// means no fillers, and also avoids dividing by zero.
size_t ShopWindowWidgetAutoFill::Fillers(size_t count, int32_t columns) {
    if (columns <= 0) return 0;
    const size_t c = size_t(columns);
    return (c - count % c) % c;
}

void ShopWindowWidgetAutoFill::Init(ShopWindowItemBase& window) {
    const size_t ids = window.WindowModel() ? window.WindowModel()->GoodsIds.size() : 0;
    const size_t want = Fillers(ids, autoFillGrid ? autoFillGrid->constraintCount : 0);
    // The pool is created once and kept for later calls. If no template is registered under the
    // name, a bare object with a rect and the fill component is registered in its place.
    if (!fillItemPool_) {
        if (!engine::Template::IsRegistered(autoFillItem))
            engine::Template::Register(autoFillItem, [](engine::GameObject& r) {
                engine::ui::RectTransform::Of(&r);
                r.AddComponent<ShopWindowFillItem>();
            });
        fillItemPool_ = std::make_unique<ViewInstanceList<ShopWindowFillItem>>(engine::Template::Get(autoFillItem));
    }
    engine::Transform* parent = autoFillContent ? autoFillContent.Get() : GetTransform();
    // An unchanged tail is left alone, which saves reordering the children on each rebuild of the
    // window.
    if (FillersInPlace(want, parent)) return;
    // The fillers close the last row: behind whatever else shares their parent.
    placed_.clear();
    for (int i = 0; i < int(want); ++i) {
        ShopWindowFillItem* filler = fillItemPool_->GetAt(i, parent);
        if (!filler) continue;
        // Moving the fillers to the end one after another keeps them in pool order, which is the
        // order FillersInPlace compares against.
        filler->GetTransform()->SetAsLastSibling();
        placed_.emplace_back(filler);
    }
    fillItemPool_->HideFrom(int(want));
}

// True when the last children of the parent are exactly these fillers, active and in order. With 8
// children and 2 fillers, children 6 and 7 are compared. Goods items added behind the fillers
// break the match, and so does a filler that has been destroyed.
bool ShopWindowWidgetAutoFill::FillersInPlace(size_t want, engine::Transform* parent) const {
    if (placed_.size() != want || size_t(fillItemPool_->UsedCount()) != want) return false;
    const int first = parent->ChildCount() - int(want);
    for (size_t i = 0; i < want; ++i) {
        ShopWindowFillItem* filler = placed_[i].Get();
        if (!filler || !filler->GetGameObject()->ActiveSelf() || first < 0 ||
            parent->GetChild(first + int(i)) != filler->GetTransform())
            return false;
    }
    return true;
}

size_t ShopWindowWidgetAutoFill::FillerCount() const { return fillItemPool_ ? size_t(fillItemPool_->UsedCount()) : 0; }

// ---- window item ----

const std::string& ShopWindowItemBase::StyleId() const { return window_ ? window_->StyleId : kEmpty; }

engine::Transform* ShopWindowItemBase::Content() { return windowPanel ? windowPanel.Get() : GetTransform(); }

// Limits the 64-bit difference to what the countdown's 32-bit seconds can hold. A refresh time of
// 1000 at time 1300 gives -300 and becomes 0, so a time already past counts as finished.
int32_t ShopWindowItemBase::CountdownSeconds(int64_t refreshTs, int64_t now) {
    const int64_t left = refreshTs - now;
    return int32_t(std::clamp<int64_t>(left, 0, std::numeric_limits<int32_t>::max()));
}

bool ShopWindowItemBase::HasVisibleGoods() const { return window_ && ShopGoodsHelper::HasWindowGoods(*window_); }

size_t ShopWindowItemBase::FillerCount() const {
    auto* fill = GetGameObject()->GetComponent<ShopWindowWidgetAutoFill>();
    return fill ? fill->FillerCount() : 0;
}

void ShopWindowItemBase::Init(const std::shared_ptr<WindowViewModel>& window, PurchaseAction purchase) {
    window_ = window;
    purchase_ = std::move(purchase);
    Build();
}

// Finds the widgets on this object once and reuses the list. A changed component count or a
// destroyed widget forces a new scan. The component reference is stored next to the interface
// pointer because the bare pointer cannot tell whether its object still exists.
void ShopWindowItemBase::InitWidgets() {
    engine::GameObject* go = GetGameObject();
    bool current = widgetsScanned_ && widgetScanCount_ == go->ComponentCount();
    for (size_t i = 0; current && i < widgets_.size(); ++i) current = bool(widgets_[i].component);
    if (!current) {
        widgets_.clear();
        for (size_t i = 0; i < go->ComponentCount(); ++i)
            if (auto* widget = dynamic_cast<IShopWindowWidget*>(go->GetComponentAt(i))) widgets_.push_back({engine::Ref<engine::Component>(go->GetComponentAt(i)), widget});
        widgetScanCount_ = go->ComponentCount();
        widgetsScanned_ = true;
    }
    for (const auto& w : widgets_)
        if (w.component) w.widget->Init(*this);  // one widget may have destroyed another
}

// Shared by the shop and home windows, which differ only in the load function. Returns null when
// the style has neither a reusable item nor a template, and Build then skips the goods.
ShopGoodsItemBase* ShopWindowItemBase::TakeOrLoad(const std::string& styleId, std::vector<ShopGoodsItemBase*>& reusable,
                                                  bool (*load)(const std::string&, engine::Template&)) {
    if (ShopGoodsItemBase* item = TakeByStyle(reusable, reuseFirst_, styleId)) return item;
    engine::Template t;
    if (!load(styleId, t)) return nullptr;
    return Instantiate<ShopGoodsItemBase>(t, Content());
}

ShopGoodsItemBase* ShopWindowItemBase::GetGoodsItem(const std::string& styleId, std::vector<ShopGoodsItemBase*>& reusable) {
    return TakeOrLoad(styleId, reusable, &ShopHelper::TryLoadGoodsTemplate);
}

ShopGoodsItemBase* ShopWindowItemHome::GetGoodsItem(const std::string& styleId, std::vector<ShopGoodsItemBase*>& reusable) {
    return TakeOrLoad(styleId, reusable, &ShopHelper::TryLoadHomeGoodsTemplate);
}

void ShopWindowItemBase::Build() {
    // The items of the last build are offered again by style; both lists keep their capacity.
    std::vector<ShopGoodsItemBase*> reusable;
    // After both swaps reusable holds the old items, and goodsItems_ is empty but owns the spare
    // buffer. Clearing reusable and swapping it back at the end hands the other buffer over to the
    // next build.
    reusable.swap(spare_);
    reusable.swap(goodsItems_);
    // TakeOrLoad moves this index through the current reusable list, so a value left from the last
    // build would skip views that are still there.
    reuseFirst_ = 0;
    // A goods without a template takes no item; the others keep their positions as index.
    int32_t position = 0;
    if (window_)
        for (int32_t id : window_->GoodsIds) {
            const GoodsPtr* g = ShopGoodsHelper::FindShown(id);
            if (!g) continue;
            const int32_t index = position++;
            ShopGoodsItemBase* item = GetGoodsItem((*g)->StyleId, reusable);
            if (!item) continue;
            // Index and RefreshTs go in before Init, since drawing the reward already picks the
            // icon by Index.
            item->Index = index;
            item->RefreshTs = window_->RefreshTs;
            item->Init(*g, purchase_);
            goodsItems_.push_back(item);
        }
    // Slots of reused items are null by now, so this destroys just the views that no goods
    // claimed.
    for (ShopGoodsItemBase* left : reusable)
        if (left) engine::DestroyImmediate(left->GetGameObject());
    reusable.clear();
    spare_.swap(reusable);
    if (goodsItems_.empty()) GetGameObject()->SetActive(false);
    // Runs after the goods items are settled, so that fillers are placed behind newly created
    // items.
    InitWidgets();
}

// A change to a listed goods rebuilds the whole window, because the goods may have become shown or
// hidden, which moves the positions of those after it.
void ShopWindowItemBase::OnGoodsChanged(const GoodsPtr& goods) {
    if (!window_ || !goods) return;
    if (std::find(window_->GoodsIds.begin(), window_->GoodsIds.end(), goods->GoodsId) == window_->GoodsIds.end()) return;
    Build();
}

// ---- countdown window ----

void ShopWindowItemHomeValentines::Init(const std::shared_ptr<WindowViewModel>& window, PurchaseAction) {
    // Does not call Build, so this window creates no goods items and ignores the purchase action;
    // it only shows the time left.
    window_ = window;
    if (!window_) return;
    std::string key = engine::Format("ShopWindowItemHome_{0}_{1}_{2}", window_->StyleId, window_->TabId, window_->WindowId);
    auto* center = CountDownCenter::DefaultCenter();
    // A reused view may get another window. The old countdown has to be stopped while
    // countDownKey_ still names it; once overwritten, this view could no longer do so.
    if (!countDownKey_.empty() && key != countDownKey_ && center) center->StopCountDown(countDownKey_);
    countDownKey_ = std::move(key);
    if (!refreshTime) return;
    refreshTime->GetGameObject()->SetActive(true);
    if (center)
        center->JoinCountDown(CountdownSeconds(window_->RefreshTs, TimeKit::GetServerTime()), countDownKey_,
                              CountDownCenter::Callback(this, &ShopWindowItemHomeValentines::OnTick));
}

// Receives the seconds left; zero, which is also the starting value for a time already past,
// switches to the finished label.
void ShopWindowItemHomeValentines::OnTick(int32_t seconds) {
    if (!refreshTime) return;
    if (seconds > 0)
        refreshTime->text = TimeKit::TimeLeftFormat(seconds);
    else
        refreshTime->text = engine::Localization::Get("label_league_finished");
}

void ShopWindowItemHomeValentines::OnDestroy() {
    // Empty until Init has seen a window, so a view that never got that far has nothing to stop.
    if (countDownKey_.empty()) return;
    if (auto* center = CountDownCenter::DefaultCenter()) center->StopCountDown(countDownKey_);
}

// ---- tab view ----

engine::Transform* ShopTabView::Content() { return tabRectTransform ? tabRectTransform.Get() : GetTransform(); }

// Serves both new and reused tab views. Windows are matched by style and then given the new model,
// so one view may show a different window after each call.
void ShopTabView::Init(const std::shared_ptr<TabViewModel>& tab, PurchaseAction purchase) {
    TabId = tab->TabId;
    StyleId = tab->StyleId;
    purchase_ = std::move(purchase);
    windowModels_ = ShopHelper::GetWindows(tab->TabId);
    std::vector<ShopWindowItemBase*> reusable = std::move(windowItems_);
    windowItems_.clear();
    size_t first = 0;
    for (const auto& window : windowModels_) {
        // Skipped before a view is taken, so a window without goods neither loads a template nor
        // holds on to a reusable view.
        if (!ShopGoodsHelper::HasWindowGoods(*window)) continue;
        ShopWindowItemBase* item = TakeByStyle(reusable, first, window->StyleId);
        if (!item) {
            engine::Template t;
            if (!ShopHelper::TryLoadWindowTemplate(window->StyleId, t)) continue;
            item = Instantiate<ShopWindowItemBase>(t, Content());
            if (!item) continue;
        }
        item->Init(window, purchase_);
        // Reused views keep their old place among the children. Moving each to the end in model
        // order restores the sequence: if A, B becomes B, A, then B moves last and A after it.
        item->GetTransform()->SetAsLastSibling();
        windowItems_.push_back(item);
    }
    for (ShopWindowItemBase* left : reusable)
        if (left) engine::DestroyImmediate(left->GetGameObject());
    engine::GameObject* go = GetGameObject();
    // The tab's widgets receive all window models, including those skipped above for having no
    // goods.
    for (size_t i = 0; i < go->ComponentCount(); ++i)
        if (auto* widget = dynamic_cast<IShopTabWidget*>(go->GetComponentAt(i))) widget->Init(tab, windowModels_);
    go->SetActive(!windowItems_.empty());
}

// Works in two passes: first the windows listing the goods rebuild, then windows left without
// visible goods are destroyed and dropped from the list. No window is created here; that happens
// in Init.
void ShopTabView::OnGoodsChanged(const GoodsPtr& goods) {
    for (ShopWindowItemBase* item : windowItems_) item->OnGoodsChanged(goods);
    for (auto it = windowItems_.begin(); it != windowItems_.end();) {
        if ((*it)->HasVisibleGoods()) {
            ++it;
            continue;
        }
        engine::DestroyImmediate((*it)->GetGameObject());
        it = windowItems_.erase(it);
    }
    GetGameObject()->SetActive(!windowItems_.empty());
}

// ---- tab button ----

void TabBtn::Init(const std::string& text, std::function<void()> onClick, const std::string& redDotKey) {
    SetSelected(false);
    BindRedDot(redDotKey);
    SetText(text);
    SetOnClick(std::move(onClick));
}

void TabBtn::BindRedDot(const std::string& key) {
    // An empty key leaves any earlier binding as it is; it does not unbind.
    if (key.empty() || !redDot) return;
    RedDotService::Instance().Bind(key, nullptr, redDot.Get());
}

void TabBtn::SetText(const std::string& text) {
    if (text.empty()) return;
    if (selectText) selectText->text = text;
    if (unSelectText) unSelectText->text = selectText ? selectText->text : text;
}

void TabBtn::SetOnClick(std::function<void()> onClick) {
    onClick_ = std::move(onClick);
    auto* b = button.Get();
    if (!b) return;
    // Buttons come from a pool and are initialised again on each refresh. Without the clear, one
    // tap would run the listeners of earlier refreshes too.
    b->onClick.Clear();
    if (!onClick_) return;
    // The listener holds a weak-style reference and reads onClick_ at the time of the tap, so it
    // does nothing once the tab button is gone.
    engine::Ref<TabBtn> self(this);
    b->onClick.Add([self] {
        if (auto* t = self.Get())
            if (t->onClick_) t->onClick_();
    });
}

// Goes through the button when there is one, so a click made from code takes the same path as a
// tap.
void TabBtn::Click() {
    if (auto* b = button.Get()) {
        b->Click();
        return;
    }
    if (onClick_) onClick_();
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
    onTabs_ = EventHandler<ShopTabsUpdatedEvent>(this, &ShopPanelBase::OnTabs);
    onGoods_ = EventHandler<EventOnGoodsChange>(this, &ShopPanelBase::OnGoods);
    bus_->Subscribe(onTabs_);
    bus_->Subscribe(onGoods_);
}

void ShopPanelBase::OnTabs(const ShopTabsUpdatedEvent&) { Refresh(); }

// Leaves the set of tabs alone; tabs are added or removed only by Refresh.
void ShopPanelBase::OnGoods(const EventOnGoodsChange& e) {
    for (ShopTabView* view : tabViews_) view->OnGoodsChanged(e.goods);
}

void ShopPanelBase::OnDestroy() {
    // Unsubscribes only from the bus that is still current; after it has been replaced, the stored
    // pointer is not used any more.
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
        // Views are compared by the style copied in during Init, since the old tab model may have
        // been replaced.
        for (auto it = reusable.begin(); it != reusable.end(); ++it)
            if ((*it)->StyleId == tab->StyleId) {
                view = *it;
                reusable.erase(it);
                break;
            }
        if (!view) {
            // The style id becomes part of a template path, so an id that is not a plain name gets
            // no view.
            if (!ShopHelper::IsPlainStyleId(tab->StyleId)) continue;
            const std::string path = "ShopTabs/ShopTabItem_" + tab->StyleId;
            if (!engine::Template::IsRegistered(path) && !ShopTemplates::LoadPackaged(path)) continue;
            view = Instantiate<ShopTabView>(engine::Template::Get(path), Content());
            if (!view) continue;
        }
        // The start of the purchase chain: the tab passes this action to its windows, and they
        // pass it to their goods items.
        view->Init(tab, &ShopHelper::OnGoodsClick);
        tabViews_.push_back(view);
    }
    for (ShopTabView* left : reusable) engine::DestroyImmediate(left->GetGameObject());
}

void ShopHomePanel::Refresh() {
    ShopPanelBase::Refresh();
    // Judged by the views and not the models, so tabs whose templates failed to load also leave
    // the content hidden.
    Content()->GetGameObject()->SetActive(!tabViews_.empty());
}

ScrollWithTabComponent* ShopPanel::Scroller() {
    if (!scrollWithTabComponent) {
        auto* own = GetGameObject()->GetComponent<ScrollWithTabComponent>();
        if (!own) own = GetGameObject()->AddComponent<ScrollWithTabComponent>();
        scrollWithTabComponent = engine::Ref<ScrollWithTabComponent>(own);
    }
    return scrollWithTabComponent.Get();
}

ShopPanel::ShopPanel() = default;
ShopPanel::~ShopPanel() = default;

// The order matters: the scroll looks up the tab id among the views that Refresh has just handed
// to the scroller.
void ShopPanel::Init(int32_t tabId) {
    Refresh();
    ScrollToTab(tabId);
}

void ShopPanel::Refresh() {
    ShopPanelBase::Refresh();
    std::vector<std::shared_ptr<TabViewModel>> bar;
    for (const auto& tab : tabModels_)
        if (tab->DisplayNavbar) bar.push_back(tab);
    if (!tabButtonPool_) {
        engine::Template original;
        if (engine::Template::IsRegistered(shopTabBtn)) {
            original = engine::Template::Get(shopTabBtn);
        } else {
            static const char* kPlain = "ShopTabBtn(plain)";
            if (!engine::Template::IsRegistered(kPlain)) engine::Template::Register(kPlain, [](engine::GameObject& r) { r.AddComponent<TabBtn>(); });
            original = engine::Template::Get(kPlain);
        }
        tabButtonPool_ = std::make_unique<ViewInstanceList<TabBtn>>(original);
    }
    buttons_ = tabButtonPool_->Prepare(int(bar.size()), tabBtnContent ? tabBtnContent.Get() : GetTransform());
    // The pool's result may contain nulls, while the loop below and SelectTab use each button
    // without checking.
    std::erase(buttons_, nullptr);
    ScrollWithTabComponent* scroller = Scroller();
    for (size_t i = 0; i < bar.size() && i < buttons_.size(); ++i) {
        const int32_t tabId = bar[i]->TabId;
        engine::Ref<ScrollWithTabComponent> target(scroller);
        buttons_[i]->Init(ShopChangeHandler::GetTabName(tabId), [target, tabId] {
            if (auto* s = target.Get()) s->ScrollToTab(tabId);
            AudioController::Instance().PlaySound(ShopHelper::kSoundBuy);
        });
    }
    // The base refresh may have destroyed views the scroller still points to, so it gets the new
    // lists before control returns.
    scroller->Init(tabViews_, buttons_);
}

int32_t ShopPanel::SelectedIndex() const {
    return scrollWithTabComponent ? scrollWithTabComponent->SelectedIndex() : -1;
}

namespace {
// Waits for the end of the frame so that a rebuild in this frame is finished before positions are
// read. The reference is taken by value and therefore lives in the coroutine, which makes the
// check after the wait valid.
engine::Task<void> ScrollAtEndOfFrame(engine::Ref<ScrollWithTabComponent> scroller, int32_t tabId) {
    co_await engine::EndOfFrame();
    if (auto* s = scroller.Get()) s->ScrollToTab(tabId);
}

engine::ui::RectTransform* RectOf(ShopTabView* view) {
    engine::Transform* t = view->tabRectTransform ? view->tabRectTransform.Get() : view->GetTransform();
    return t->GetGameObject()->GetComponent<engine::ui::RectTransform>();
}
// The top edge of the tab below the top of the content (0 or negative going down).
float TopInContent(ShopTabView* view, const engine::ui::RectTransform* content) {
    // Compares top edges on screen: a content top at 900 and a tab top at 400 give -500. A missing
    // rect gives 0, the same as a tab at the very top.
    const auto* r = RectOf(view);
    if (!r || !content) return 0.0f;
    return r->ScreenRect().yMax() - content->ScreenRect().yMax();
}
float HeightOf(ShopTabView* view) {
    const auto* r = RectOf(view);
    return r ? r->rect().height : 0.0f;
}
}  // namespace

void ShopPanel::ScrollToTab(int32_t tabId) { ScrollAtEndOfFrame(engine::Ref<ScrollWithTabComponent>(Scroller()), tabId).Forget(); }

// ---- scroll with tabs ----

void ScrollWithTabComponent::Start() { Bind(); }

void ScrollWithTabComponent::OnDestroy() {
    Unbind();
    if (tween_) tween_->Kill(false);
    tween_.reset();
}

// Start and Init both call this; the early return keeps the listener from being added twice for
// the same view.
void ScrollWithTabComponent::Bind() {
    engine::ui::ScrollRect* view = scrollView.Get();
    if (view == bound_) return;
    Unbind();
    if (!view) return;
    view->onValueChanged.Add({this, &ScrollWithTabComponent::OnValueChange});
    bound_ = view;
}

void ScrollWithTabComponent::Unbind() {
    if (bound_ && scrollView.Get() == bound_) bound_->onValueChanged.Remove({this, &ScrollWithTabComponent::OnValueChange});
    bound_ = nullptr;
}

void ScrollWithTabComponent::Init(std::vector<ShopTabView*> tabViews, std::vector<TabBtn*> buttons) {
    Bind();
    tabViews_ = std::move(tabViews);
    tabButtons_ = std::move(buttons);
    // The first call selects position 0; later calls keep the selection across a refresh and mark
    // the new buttons accordingly.
    if (!tabButtons_.empty()) SelectTab(selectedIndex_ < 0 ? 0 : selectedIndex_);
}

void ScrollWithTabComponent::SelectTab(int32_t position) {
    selectedIndex_ = position;
    for (size_t j = 0; j < tabButtons_.size(); ++j) tabButtons_[j]->SetSelected(int32_t(j) == position);
}

float ScrollWithTabComponent::MaxScroll() const {
    if (!content || !viewPort) return 0.0f;
    return content->rect().height - viewPort->rect().height;
}

float ScrollWithTabComponent::Clamp(float v) const {
    if (v < 0) return 0.0f;
    // Content shorter than the viewport makes MaxScroll negative, for instance 600 - 800 = -200;
    // the inner max turns that into 0, so the content stays at the top.
    return std::min(v, std::max(MaxScroll(), 0.0f));
}

// An unknown tab id changes nothing. Otherwise the button is selected at once, even if there is no
// content to move.
void ScrollWithTabComponent::ScrollToTab(int32_t tabId) {
    size_t position = tabViews_.size();
    for (size_t i = 0; i < tabViews_.size(); ++i)
        if (tabViews_[i]->TabId == tabId) {
            position = i;
            break;
        }
    if (position == tabViews_.size()) return;
    SelectTab(int32_t(position));
    engine::ui::RectTransform* c = content.Get();
    if (!c) return;
    const float y = TopInContent(tabViews_[position], c);
    const float from = Clamp(c->anchoredPosition.y);
    // A tab at y -1500 asks for an offset of 1500. With a content height of 2000 and a viewport of
    // 800 the clamp stops at 1200, so the last tabs need not reach the top.
    const float to = Clamp(std::min(-y, c->sizeDelta.y));
    if (tween_) tween_->Kill(false);
    if (auto* view = scrollView.Get()) view->inertia = false;
    // While this is set, OnValueChange ignores the movement the tween itself causes; otherwise
    // passing tabs would take over the selection.
    isAutoScrolling_ = true;
    engine::Ref<ScrollWithTabComponent> self(this);
    tween_ = engine::tween::ToFloat(
        [from] { return from; },
        [self](const float& v) {
            ScrollWithTabComponent* s = self.Get();
            if (!s || !s->content) return;
            const engine::Vector2 at{0.0f, v};
            // When the scroll view drives this same content, the move goes through it; the
            // position is written directly only when there is no such view.
            if (auto* view = s->scrollView.Get(); view && view->content == s->content.Get())
                view->SetContentAnchoredPosition(at);
            else
                s->content->anchoredPosition = at;
        },
        to, ScrollSeconds);
    // Completion gives control back to the user by restoring inertia and letting scrolling select
    // tabs again.
    tween_->SetLink(this).OnComplete([self] {
        ScrollWithTabComponent* s = self.Get();
        if (!s) return;
        if (auto* view = s->scrollView.Get()) view->inertia = true;
        s->isAutoScrolling_ = false;
    });
}

// Tests whether the scroll offset has brought tab i far enough into view. For a tab above the
// selection, with its top at -1000 and height 400, the offset must fall below 0.3 * 400 + 1000 =
// 1120. For one at or below it, the viewport's bottom edge must pass the tab's top by ReachRatio
// of the smaller of tab and viewport height.
bool ScrollWithTabComponent::Reached(size_t i) const {
    if (i >= tabViews_.size() || !tabViews_[i]->IsActiveAndEnabled() || !content) return false;
    const float b = TopInContent(tabViews_[i], content.Get());
    const float c = content->anchoredPosition.y;
    const float d = viewPort ? viewPort->rect().height : 0.0f;
    const float e = HeightOf(tabViews_[i]);
    if (int32_t(i) < selectedIndex_) return c < 0.3f * e - b;
    return ReachRatio * std::min(d, e) - b < c + d;
}

void ScrollWithTabComponent::OnValueChange(engine::Vector2 normalized) {
    // Both ends of the range and automatic scrolling are ignored, and lastScrollPosition_ is left
    // untouched, so the next direction is measured from the last position that was handled.
    if (normalized.y >= 1.0f || normalized.y <= 0.0f || isAutoScrolling_) return;
    // The normalised position falls as the user scrolls down, for instance from 0.8 to 0.7.
    const bool down = normalized.y < lastScrollPosition_.y;
    size_t candidate = tabViews_.size();
    if (down) {
        for (size_t i = size_t(std::max(selectedIndex_ + 1, 0)); i < tabViews_.size(); ++i)
            if (tabViews_[i]->IsActiveAndEnabled()) {
                candidate = i;
                break;
            }
    } else {
        for (size_t i = 0; int32_t(i) < selectedIndex_ && i < tabViews_.size(); ++i)
            if (tabViews_[i]->IsActiveAndEnabled()) {
                candidate = i;
                break;
            }
    }
    if (candidate == tabViews_.size()) candidate = 0;
    if (Reached(candidate)) SelectTab(int32_t(candidate));
    lastScrollPosition_ = normalized;
}
