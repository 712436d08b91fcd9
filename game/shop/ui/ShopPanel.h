#pragma once
// The shop's panels, assembled from the synchronised catalogue: a panel shows the tabs of one
// shop type as tab views, each a column of window items, each a grid of goods items. Views are
// made from templates chosen by style id and kept when a rebuild finds the same style. Main
// thread only.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "engine/math/Vector2.h"
#include "foundation/eventbus/EventBus.h"
#include "game/items/ItemAssets.h"

namespace engine {
class Template;
}
namespace engine::ui {
class Button;
class GridLayoutGroup;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace engine::ui
namespace engine::tween {
class Tween;
}

namespace Core::Model::Shop {
struct TabViewModel;
struct WindowViewModel;
}  // namespace Core::Model::Shop
namespace Core::Model::ShopGoods {
struct GoodsViewModel;
}
struct ShopTabsUpdatedEvent;
class PurchaseCostView;
class ResStars;
template <class T>
class ViewInstanceList;
struct EventOnGoodsChange;

enum class ShopTabType : int32_t {
    None = 0, MainShop = 1, HomeLeft = 2, HomeRight = 3, ShinyLack = 4, GoldLack = 5, PropBuy = 6, DiamondBuy = 7, IapAudit = 8
};

using GoodsPtr = std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel>;
using PurchaseAction = std::function<void(const GoodsPtr&, const std::string& iconAsset)>;

// One goods: its reward's icon and name or count, purchase limit, discount, price ("free" for free
// goods) or sold-out mark, an animal's stars and upgrade mark; a tap purchases. Every display part
// is optional.
class ShopGoodsItemBase : public engine::Behaviour {
public:
    static constexpr float RewardImageY = 50;

    engine::Ref<engine::ui::Image> rewardImage;
    engine::Ref<engine::ui::Text> rewardName;    // shown for an animal
    engine::Ref<engine::ui::Text> rewardCount;   // the headline item's count ("x12.3K"), not for an animal
    CountTextMode countDisplayMode = CountTextMode::Mul;
    bool advanceReward = false;                  // the icon's variant numbered by position
    engine::Ref<engine::GameObject> limitObj;
    engine::Ref<engine::ui::Text> limitText;     // "left/max"
    engine::Ref<engine::GameObject> discountObj; // the badge (the discount text's object when empty)
    engine::Ref<engine::ui::Text> discountText;  // the discount in percent ("25" for 2500)
    std::string discountTextRightEx;
    engine::Ref<engine::ui::Text> priceText;
    engine::Ref<PurchaseCostView> costView;      // hidden while sold out
    engine::Ref<engine::GameObject> soldOutView;
    engine::Ref<engine::GameObject> purchasedView;
    engine::Ref<engine::GameObject> animalInfoRoot;
    engine::Ref<engine::GameObject> canUpgrade;
    engine::Ref<ResStars> stars;
    std::string rewardIconName;  // the icon picked with advanceReward, handed to the purchase
    int32_t Index = 0;           // in its window
    int64_t RefreshTs = 0;       // the window's end, server seconds

    virtual void Init(const GoodsPtr& goods, PurchaseAction purchase);
    // Price or sold-out mark, and the discount badge.
    virtual void RefreshPurchaseState();
    virtual void OnButtonClick();
    // The badge's number: the goods' discount as it comes (the bundle gift scales it).
    virtual int32_t DiscountValue() const;
    // Nothing left to buy, and a sold-out mark to show it.
    bool IsSoldOut() const;
    const GoodsPtr& Goods() const { return goods_; }
    const std::string& StyleId() const;
    // "{name}_{index + 1}" when that asset exists, else "{name}_1" when it does, else the name.
    static std::string IndexedIcon(const std::string& name, int32_t index);

private:
    void DrawReward();
    void DrawDiscount();
    GoodsPtr goods_;
    PurchaseAction purchase_;
};

// A goods of the skin shop: a tap announces SkinShopItemClickedEvent instead of purchasing.
class SkinShopItem : public ShopGoodsItemBase {
public:
    void OnButtonClick() override;
};

class ShopWindowItemBase;

// A part of a window item told of its window after each build.
class IShopWindowWidget {
public:
    virtual ~IShopWindowWidget() = default;
    virtual void Init(ShopWindowItemBase& window) = 0;
};

// Marks the filler cell template.
class ShopWindowFillItem : public engine::Behaviour {};

// Completes the last row of the window's grid with fillers, counting all of the window's goods ids
// (shown or not).
class ShopWindowWidgetAutoFill : public engine::Behaviour, public IShopWindowWidget {
public:
    engine::Ref<engine::ui::GridLayoutGroup> autoFillGrid;  // its columns
    std::string autoFillItem = "ShopWindowFillItem";        // the filler template (a plain object when not registered)
    engine::Ref<engine::Transform> autoFillContent;         // own object when empty

    ShopWindowWidgetAutoFill();
    ~ShopWindowWidgetAutoFill() override;
    void Init(ShopWindowItemBase& window) override;
    size_t FillerCount() const;
    // The fillers that complete the last row of `count` items in `columns` (none for 0 columns).
    static size_t Fillers(size_t count, int32_t columns);

private:
    bool FillersInPlace(size_t want, engine::Transform* parent) const;
    std::unique_ptr<ViewInstanceList<ShopWindowFillItem>> fillItemPool_;
    std::vector<engine::Ref<ShopWindowFillItem>> placed_;  // the fillers shown, in order
};

// One window: a goods item per visible goods, reused by style; its widgets follow each build.
class ShopWindowItemBase : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> windowPanel;  // parent of goods items (own object when empty)

    virtual void Init(const std::shared_ptr<::Core::Model::Shop::WindowViewModel>& window, PurchaseAction purchase);
    virtual void OnGoodsChanged(const GoodsPtr& goods);
    // Init of every IShopWindowWidget on the window's own object.
    void InitWidgets();
    bool HasVisibleGoods() const;
    const std::string& StyleId() const;
    const std::shared_ptr<::Core::Model::Shop::WindowViewModel>& WindowModel() const { return window_; }
    const std::vector<ShopGoodsItemBase*>& GoodsItems() const { return goodsItems_; }
    // The fillers of the window's auto-fill widget (0 without one).
    size_t FillerCount() const;
    // Seconds until the window's refresh, clamped to 0 .. 2^31 - 1.
    static int32_t CountdownSeconds(int64_t refreshTs, int64_t now);

protected:
    // The first reusable item of the style (taken out of the list), else a new one from the
    // style's template under the panel; none without a template.
    virtual ShopGoodsItemBase* GetGoodsItem(const std::string& styleId, std::vector<ShopGoodsItemBase*>& reusable);
    ShopGoodsItemBase* TakeOrLoad(const std::string& styleId, std::vector<ShopGoodsItemBase*>& reusable,
                                  bool (*load)(const std::string&, engine::Template&));
    std::shared_ptr<::Core::Model::Shop::WindowViewModel> window_;

private:
    engine::Transform* Content();
    void Build();

    PurchaseAction purchase_;
    std::vector<ShopGoodsItemBase*> goodsItems_;
    std::vector<ShopGoodsItemBase*> spare_;  // the last build's list, kept for its capacity
    size_t reuseFirst_ = 0;
    // The widgets among the object's components, found again when its components change.
    struct Widget {
        engine::Ref<engine::Component> component;
        IShopWindowWidget* widget;
    };
    std::vector<Widget> widgets_;
    size_t widgetScanCount_ = 0;
    bool widgetsScanned_ = false;
};

// A window of the home screen's shop: its goods come from the home goods templates.
class ShopWindowItemHome : public ShopWindowItemBase {
protected:
    ShopGoodsItemBase* GetGoodsItem(const std::string& styleId, std::vector<ShopGoodsItemBase*>& reusable) override;
};

// A window of the home shop that shows only its refresh countdown ("label_league_finished" once
// it has passed), ticked by the countdown centre under "ShopWindowItemHome_{style}_{tab}_{window}".
class ShopWindowItemHomeValentines : public ShopWindowItemBase {
public:
    engine::Ref<engine::ui::Text> refreshTime;

    void Init(const std::shared_ptr<::Core::Model::Shop::WindowViewModel>& window, PurchaseAction purchase) override;
    void OnGoodsChanged(const GoodsPtr&) override {}
    void OnDestroy() override;
    const std::string& CountDownKey() const { return countDownKey_; }

private:
    void OnTick(int32_t seconds);
    std::string countDownKey_;
};

// A part of a tab view told of its tab and windows after each build.
class IShopTabWidget {
public:
    virtual ~IShopTabWidget() = default;
    virtual void Init(const std::shared_ptr<::Core::Model::Shop::TabViewModel>& tab,
                      const std::vector<std::shared_ptr<::Core::Model::Shop::WindowViewModel>>& windows) = 0;
};

// One tab: a window item per window with visible goods, in configuration order; then every
// IShopTabWidget on its object.
class ShopTabView : public engine::Behaviour {
public:
    engine::Ref<engine::Transform> tabRectTransform;  // parent of the window items (own object when empty)
    int32_t TabId = 0;
    std::string StyleId;

    void Init(const std::shared_ptr<::Core::Model::Shop::TabViewModel>& tab, PurchaseAction purchase);
    void OnGoodsChanged(const GoodsPtr& goods);
    const std::vector<ShopWindowItemBase*>& WindowItems() const { return windowItems_; }

private:
    engine::Transform* Content();
    std::vector<std::shared_ptr<::Core::Model::Shop::WindowViewModel>> windowModels_;
    std::vector<ShopWindowItemBase*> windowItems_;
    PurchaseAction purchase_;
};

// A tab's button in the navigation bar.
class TabBtn : public engine::Behaviour {
public:
    engine::Ref<engine::GameObject> selectBtn, unSelectBtn;
    engine::Ref<engine::ui::Text> selectText, unSelectText;
    engine::Ref<engine::ui::Button> button;
    engine::Ref<engine::GameObject> redDot;

    // Unselected, its red dot bound to the key (none when empty), the text, the click action.
    void Init(const std::string& text, std::function<void()> onClick, const std::string& redDotKey = {});
    void SetSelected(bool selected);
    void BindRedDot(const std::string& key);
    // Both labels take the text; nothing for an empty one.
    void SetText(const std::string& text);
    // The action replaces every click listener of the button.
    void SetOnClick(std::function<void()> onClick);
    bool Selected() const { return selected_; }
    // A tap: through the button when there is one.
    void Click();

private:
    bool selected_ = false;
    std::function<void()> onClick_;
};

class ShopPanelBase : public engine::Behaviour {
public:
    ShopTabType tabType = ShopTabType::MainShop;
    engine::Ref<engine::Transform> content;  // parent of the tab views (own object when empty)

    void Awake() override;
    void OnDestroy() override;
    void Init() { Refresh(); }
    // Rebuilds from the catalogue, keeping views whose style is found again.
    virtual void Refresh();
    const std::vector<ShopTabView*>& TabViews() const { return tabViews_; }

protected:
    engine::Transform* Content();
    std::vector<std::shared_ptr<::Core::Model::Shop::TabViewModel>> tabModels_;
    std::vector<ShopTabView*> tabViews_;

private:
    void OnTabs(const ShopTabsUpdatedEvent& e);
    void OnGoods(const EventOnGoodsChange& e);
    EventHandler<ShopTabsUpdatedEvent> onTabs_;
    EventHandler<EventOnGoodsChange> onGoods_;
    EventBus* bus_ = nullptr;
};

// The home screen's panel: no buttons; its content shows only while it has a tab view.
class ShopHomePanel : public ShopPanelBase {
public:
    void Refresh() override;
};

// Pairs the navigation bar's buttons with the tab views by position: a button scrolls its tab to
// the top of the view port (0.5 s tween), and scrolling by hand moves the selection along.
class ScrollWithTabComponent : public engine::Behaviour {
public:
    // Share of a tab (or of the view port, when smaller) that must be in view, scrolling down,
    // for it to become selected.
    static constexpr float ReachRatio = 0.7f;
    static constexpr float ScrollSeconds = 0.5f;

    engine::Ref<engine::ui::RectTransform> content;   // the scrolled content, anchored at the top
    engine::Ref<engine::ui::RectTransform> viewPort;  // the visible area
    engine::Ref<engine::ui::ScrollRect> scrollView;   // its value changes drive OnValueChange

    void Start() override;
    void OnDestroy() override;
    // Keeps both lists; with buttons, selects the position selected before (0 the first time).
    void Init(std::vector<ShopTabView*> tabViews, std::vector<TabBtn*> buttons);
    void SelectTab(int32_t position);
    // Selects the tab's position and scrolls its top to the top of the view port, or as far as
    // the content goes; nothing for an unknown tab.
    void ScrollToTab(int32_t tabId);
    // A scroll position change (y 1 at the top, 0 at the bottom); ignored at either end and
    // during a programmed scroll.
    void OnValueChange(engine::Vector2 normalized);
    int32_t SelectedIndex() const { return selectedIndex_; }
    bool IsAutoScrolling() const { return isAutoScrolling_; }

private:
    bool Reached(size_t position) const;
    float MaxScroll() const;
    float Clamp(float v) const;
    void Bind();
    void Unbind();

    std::vector<ShopTabView*> tabViews_;
    std::vector<TabBtn*> tabButtons_;
    int32_t selectedIndex_ = -1;
    engine::Vector2 lastScrollPosition_{0.0f, 0.0f};
    bool isAutoScrolling_ = false;
    engine::ui::ScrollRect* bound_ = nullptr;
    std::shared_ptr<engine::tween::Tween> tween_;
};

// The panel with a navigation bar: one TabBtn per tab that wants one, paired by position with the
// tab views; buttons no longer needed wait hidden in the pool.
class ShopPanel : public ShopPanelBase {
public:
    std::string shopTabBtn = "ShopTabBtn";  // the button template (a plain button when not registered)
    engine::Ref<engine::Transform> tabBtnContent;
    // Made on the panel's object at the first rebuild when the template sets none.
    engine::Ref<ScrollWithTabComponent> scrollWithTabComponent;

    ShopPanel();
    ~ShopPanel() override;
    using ShopPanelBase::Init;
    // Rebuilds, then scrolls to the tab at the end of the frame.
    void Init(int32_t tabId);
    void Refresh() override;
    // At the end of the current frame, once the layout stands: ScrollWithTabComponent.ScrollToTab.
    void ScrollToTab(int32_t tabId);
    int32_t SelectedIndex() const;
    const std::vector<TabBtn*>& Buttons() const { return buttons_; }
    ScrollWithTabComponent* Scroller();

private:
    std::unique_ptr<ViewInstanceList<TabBtn>> tabButtonPool_;
    std::vector<TabBtn*> buttons_;
};
