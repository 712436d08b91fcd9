/*
 * Binds the shop's component types and their members to the names used in packaged template data,
 * so that a template file can become working views. LoadPackaged is the way in: its first call
 * runs RegisterTypes, and each call then hands the template name to TemplateData. Goods cells go
 * through BindGoodsCell for the members they share, and cells with more parts chain theirs onto
 * the binder it returns.
 */
#include "game/shop/ui/ShopTemplates.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/KitTemplateTypes.h"
#include "game/items/ui/ResStars.h"
#include "engine/ui/Button.h"
#include "game/shop/ui/ShopGoodsCells.h"
#include "game/shop/ui/ShopPanel.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/shop/ui/ShopWidgets.h"

namespace {

// The fields every goods cell shares.
template <class T>
engine::TemplateData::Binder<T> BindGoodsCell(const std::string& name) {
    // T must derive from ShopGoodsItemBase, since the member pointers belong to that class. The
    // strings are the names the data uses, so renaming one here means renaming it in the template
    // files too. countDisplayMode is not bound, so a cell made from data keeps Mul unless code
    // sets it. The onBuy entry ties a button's click to OnButtonClick, which is virtual, so an
    // override in T is what runs.
    return engine::TemplateData::RegisterComponent<T>(name)
        .Ref("rewardImage", &ShopGoodsItemBase::rewardImage)
        .Ref("rewardName", &ShopGoodsItemBase::rewardName)
        .Ref("rewardCount", &ShopGoodsItemBase::rewardCount)
        .Field("advanceReward", &ShopGoodsItemBase::advanceReward)
        .Ref("limitObj", &ShopGoodsItemBase::limitObj)
        .Ref("limitText", &ShopGoodsItemBase::limitText)
        .Ref("discountObj", &ShopGoodsItemBase::discountObj)
        .Ref("discountText", &ShopGoodsItemBase::discountText)
        .Field("discountTextRightEx", &ShopGoodsItemBase::discountTextRightEx)
        .Ref("priceText", &ShopGoodsItemBase::priceText)
        .Ref("costView", &ShopGoodsItemBase::costView)
        .Ref("soldOutView", &ShopGoodsItemBase::soldOutView)
        .Ref("purchasedView", &ShopGoodsItemBase::purchasedView)
        .Ref("animalInfoRoot", &ShopGoodsItemBase::animalInfoRoot)
        .Ref("canUpgrade", &ShopGoodsItemBase::canUpgrade)
        .Ref("stars", &ShopGoodsItemBase::stars)
        .Listen("onBuy", &engine::ui::Button::onClick, &ShopGoodsItemBase::OnButtonClick);
}

void RegisterTypes() {
    using engine::TemplateData;
    RegisterKitTemplateTypes();
    // Ref ties a member to another object or component of the template, while Field, used further
    // down, sets a plain value.
    TemplateData::RegisterComponent<ShopTabView>("ShopTabView").Ref("tabRectTransform", &ShopTabView::tabRectTransform);
    TemplateData::RegisterComponent<ShopTabWidgetTitle>("ShopTabWidgetTitle").Ref("titleText", &ShopTabWidgetTitle::titleText);
    TemplateData::RegisterComponent<ShopTabWidgetCd>("ShopTabWidgetCd")
        .Ref("timeObj", &ShopTabWidgetCd::timeObj)
        .Ref("refreshTime", &ShopTabWidgetCd::refreshTime)
        .Field("timeKey", &ShopTabWidgetCd::timeKey);
    TemplateData::RegisterComponent<ShopWindowItemBase>("ShopWindowItemBase").Ref("windowPanel", &ShopWindowItemBase::windowPanel);
    TemplateData::RegisterComponent<ShopWindowItemHome>("ShopWindowItemHome");  // its goods under its own object
    // Only the countdown text is bound: this window shows no goods, so it needs no panel for them.
    TemplateData::RegisterComponent<ShopWindowItemHomeValentines>("ShopWindowItemHomeValentines")
        .Ref("refreshTime", &ShopWindowItemHomeValentines::refreshTime);
    // autoFillItem is a Field because it holds the filler template's name; the fillers themselves
    // are made at run time, as many as the last row lacks.
    TemplateData::RegisterComponent<ShopWindowWidgetAutoFill>("ShopWindowWidgetAutoFill")
        .Ref("autoFillGrid", &ShopWindowWidgetAutoFill::autoFillGrid)
        .Ref("autoFillContent", &ShopWindowWidgetAutoFill::autoFillContent)
        .Field("autoFillItem", &ShopWindowWidgetAutoFill::autoFillItem);
    TemplateData::RegisterComponent<PurchaseCostView>("PurchaseCostView")
        .Ref("costImage", &PurchaseCostView::costImage)
        .Ref("costCount", &PurchaseCostView::costCount);
    TemplateData::RegisterComponent<ResStars>("ResStars").Ref("starParent", &ResStars::starParent).Field("starPre", &ResStars::starPre);
    BindGoodsCell<ShopGoodsItemBase>("ShopGoodsItemBase");
    // The binder comes back typed for ShopGoodsBundleGift, which lets the cell's own members
    // follow the shared ones in one chain.
    BindGoodsCell<ShopGoodsBundleGift>("ShopGoodsBundleGift")
        .Ref("rewardItemRoot", &ShopGoodsBundleGift::rewardItemRoot)
        .Ref("label", &ShopGoodsBundleGift::label)
        .Field("rewardItemTemplate", &ShopGoodsBundleGift::rewardItemTemplate);
    // Adds no members of its own; the shared onBuy entry reaches its override of OnButtonClick.
    BindGoodsCell<SkinShopItem>("SkinShopItem");
    // Not a goods cell, so it skips BindGoodsCell; the cell bound next refers to it through
    // giftRarityView.
    TemplateData::RegisterComponent<GiftRarityView>("GiftRarityView")
        .Ref("stars", &GiftRarityView::stars)
        .Ref("bg", &GiftRarityView::bg)
        .Field("descTexts", &GiftRarityView::descTexts)
        .Field("rarityTextKeys", &GiftRarityView::rarityTextKeys)
        .Ref("rarityTextRoot", &GiftRarityView::rarityTextRoot);
    BindGoodsCell<ShopGoodsNewBeatAnimal>("ShopGoodsNewBeatAnimal")
        .Ref("rewardItemRoot", &ShopGoodsNewBeatAnimal::rewardItemRoot)
        .Field("rewardItemTemplate", &ShopGoodsNewBeatAnimal::rewardItemTemplate)
        .Ref("titleTextRoot", &ShopGoodsNewBeatAnimal::titleTextRoot)
        .Ref("mainReward", &ShopGoodsNewBeatAnimal::mainReward)
        .Ref("bigBg", &ShopGoodsNewBeatAnimal::bigBg)
        .Ref("maskBg", &ShopGoodsNewBeatAnimal::maskBg)
        .Ref("animalCareerBg", &ShopGoodsNewBeatAnimal::animalCareerBg)
        .Ref("giftRarityView", &ShopGoodsNewBeatAnimal::giftRarityView);
}

}  // namespace

bool ShopTemplates::LoadPackaged(const std::string& name) {
    // A static local is initialised once, so the types are bound on the first call and before any
    // shop template is read here. The comma expression exists to turn the void call into a value.
    // Loading two templates in a row therefore runs RegisterTypes once and RegisterPackaged twice.
    static const bool registered = (RegisterTypes(), true);
    (void)registered;
    return engine::TemplateData::RegisterPackaged(name);
}
