#pragma once
// The shop's purchase dialogs: the confirmation, the quick purchase offers and the quick fill-up,
// each popping in and closed by its close or a tap on its mask. A dialog's action runs at most
// once per showing; the dialog closes with it. Once the confirmation or the fill-up has popped in,
// a payment success closes it through its banner.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/shop/ShopContexts.h"
#include "game/kit/ui/AnimatedDialog.h"

namespace engine {
class GameObject;
class Transform;
}  // namespace engine
namespace engine::ui {
class Image;
struct Sprite;
class Text;
}  // namespace engine::ui
class GiftRarityView;
class ResourceCostTips;
class RewardDisplayItem;
class ShopConfirmReward;
class ShopExBanner;
class ShopGoodsItemBase;
template <class T>
class ViewInstanceList;

// The confirmation's look for one goods style.
class ShopConfirmStyle {
public:
    std::string styleId;
    std::shared_ptr<engine::ui::Sprite> bgSprite, closeSprite;
    engine::Color textColor{1, 1, 1, 1};

    const std::string& StyleId() const { return styleId; }
    const std::shared_ptr<engine::ui::Sprite>& BgSprite() const { return bgSprite; }
    const std::shared_ptr<engine::ui::Sprite>& CloseSprite() const { return closeSprite; }
    const engine::Color& TextColor() const { return textColor; }
};

class ShopConfirmDialog : public AnimatedDialog<ShopConfirmContext> {
public:
    std::string rewardItem = "ShopConfirmReward";  // the row template (a built row when not registered)
    engine::Ref<engine::Transform> rewardContent;  // parent of the rows (own object when empty)
    engine::Ref<ResourceCostTips> resourceCostTips;
    engine::Ref<engine::GameObject> moreText;
    // With a more-offers link it shows the recommended tab's windows; a payment success closes
    // the dialog through it.
    engine::Ref<ShopExBanner> exBanner;
    engine::Ref<engine::GameObject> recommend;
    engine::Ref<engine::ui::Image> panelImg, closeImg;
    std::vector<ShopConfirmStyle> styles;  // the context's style, else the first
    engine::Ref<GiftRarityView> rarityView;  // shown for an animal reward

    ShopConfirmDialog();
    ~ShopConfirmDialog() override;
    // Closes and runs OnConfirm, once per showing.
    void OnConfirmClick();
    // Closes and runs OnMore, once per showing; nothing without one.
    void OnMoreClick();
    bool Acted() const { return acted_; }
    // With OnMore: the more-offers link, and the shop tab the server recommends for the shown
    // items (0: no banner).
    bool ShowsMoreLink() const { return dialogContext && dialogContext->OnMore != nullptr; }
    bool ShowsRecommendMark() const { return dialogContext && dialogContext->ShowRecommend; }
    int32_t BannerTab() const { return bannerTab_; }
    // The reward rows in use, in the context's order.
    std::vector<ShopConfirmReward*> RewardRows() const;
    // The style the dialog shows (none without styles).
    const ShopConfirmStyle* Style() const { return style_; }

protected:
    void Show() override;
    void OnShowAnimationComplete() override;

private:
    void ShowStyle();
    void ShowRewards();
    void ShowRarity();

    std::unique_ptr<ViewInstanceList<ShopConfirmReward>> rewardItemPool_;
    const ShopConfirmStyle* style_ = nullptr;
    bool acted_ = false;
    int32_t bannerTab_ = 0;
};

// Offers as shop goods items, each in a cell; a tap runs the context's purchase.
class QuickPurCollectionDialog : public AnimatedDialog<QuickPurCollectionContext> {
public:
    engine::Ref<engine::ui::Text> titleText, subTitleText;
    engine::Ref<engine::Transform> itemRoot;                    // parent of the cells (own object when empty)
    std::string itemLayoutElement = "QuickPurCollectionCell";  // the cell template (a plain cell when not registered)

    // The click of the goods at `index`, as its goods item passes it on.
    void ClickGoods(size_t index, const std::string& iconAsset = {});
    // The offers' goods items, in the context's order (offers without a template have none).
    const std::vector<ShopGoodsItemBase*>& GoodsItems() const { return goodsItems_; }

protected:
    void Show() override;

private:
    std::vector<engine::Ref<engine::GameObject>> cells_;
    std::vector<ShopGoodsItemBase*> goodsItems_;
};

class QuickPurSingleDialog : public AnimatedDialog<QuickPurSingleContext> {
public:
    static constexpr int32_t kGoodsIndex = 2;  // an indexed icon takes its third variant

    engine::Ref<engine::ui::Text> titleText, subTitleText;
    engine::Ref<engine::ui::Image> rewardIcon;  // takes the goods item's reward picture
    engine::Ref<engine::Transform> itemRoot;    // own object when empty

    void ClickGoods(const std::string& iconAsset = {});
    // Closes, then runs OnCollection.
    void OnCollectionClick();
    // None without the offer's template.
    ShopGoodsItemBase* GoodsItem() const { return goodsItem_.Get(); }

protected:
    void Show() override;

private:
    engine::Ref<ShopGoodsItemBase> goodsItem_;
};

class QuickFillUpDialog : public AnimatedDialog<QuickFillUpContext> {
public:
    std::string lackItemPre = "RewardDisplayItem";   // a built item view when not registered
    engine::Ref<engine::Transform> lackItemContent;  // own object when empty
    engine::Ref<ResourceCostTips> costItem;          // the costs, or the recommended offer's price
    // The recommended tab's windows for the lacking items; a payment success closes the dialog.
    engine::Ref<ShopExBanner> exBanner;

    QuickFillUpDialog();
    ~QuickFillUpDialog() override;
    // The first cost the player cannot pay starts a quick purchase of the missing part (or the
    // "label_resource_lack" tip) and the dialog stays; when all are held it closes and runs
    // OnConfirm, once.
    void OnConfirmClick();
    int32_t BannerTab() const { return bannerTab_; }
    std::vector<RewardDisplayItem*> LackRows() const;

protected:
    void Show() override;
    void OnShowAnimationComplete() override;

private:
    std::unique_ptr<ViewInstanceList<RewardDisplayItem>> lackItemPool_;
    bool acted_ = false;
    int32_t bannerTab_ = 0;
};
