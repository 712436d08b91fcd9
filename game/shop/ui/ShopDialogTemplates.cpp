#include "game/shop/ui/ShopDialogTemplates.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/gacha/ui/GachaRates.h"
#include "game/animals/ResRender.h"
#include "game/items/ui/ResStars.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/shop/ui/ShopDialog.h"
#include "game/shop/ui/ShopExBanner.h"
#include "game/shop/ui/ShopPanel.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/animals/ui/AnimalReveal.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/animals/ui/RewardListDialog.h"
#include "game/kit/ui/OneStarInfo.h"
#include "game/shop/ui/BuyConfirmDialog.h"
#include "game/shop/ui/ShopDialogs.h"
#include "game/shop/ui/ShopGoodsCells.h"
#include "game/shop/ShopRegistration.h"

void ShopDialogTemplates::RegisterTemplates() { AnimalRevealLayout::RegisterCapsules(); }

void ShopDialogTemplates::RegisterTypes() {
    using engine::TemplateData;
    using engine::ui::Button;
    TemplateData::RegisterComponent<ShopDialog>("ShopDialog")
        .Ref("shopPanel", &ShopDialog::shopPanel)
        .Listen("onClose", &Button::onClick, &ShopDialog::Close);
    // The scroller is made on the panel's object at its first rebuild.
    TemplateData::RegisterComponent<ShopPanel>("ShopPanel")
        .Ref<engine::Transform>("content", &ShopPanel::content)
        .Ref<engine::Transform>("tabBtnContent", &ShopPanel::tabBtnContent);
    TemplateData::RegisterComponent<ShopExBanner>("ShopExBanner");
    // The confirmation: reward rows, the rarity block of an animal, the price, the marks.
    if (!TemplateData::IsRegistered("ResStars"))
        TemplateData::RegisterComponent<ResStars>("ResStars").Ref("starParent", &ResStars::starParent).Field("starPre", &ResStars::starPre);
    TemplateData::RegisterComponent<GiftRarityView>("GiftRarityView")
        .Ref("bg", &GiftRarityView::bg)
        .Ref("stars", &GiftRarityView::stars)
        .Ref<engine::Transform>("rarityTextRoot", &GiftRarityView::rarityTextRoot);
    TemplateData::RegisterComponent<ShopConfirmDialog>("ShopConfirmDialog")
        .Ref<engine::Transform>("frameImage", &ShopConfirmDialog::frameImage)
        .Ref<engine::ui::Image>("bgMask", &ShopConfirmDialog::bgMask)
        .Field("rewardItem", &ShopConfirmDialog::rewardItem)
        .Ref<engine::Transform>("rewardContent", &ShopConfirmDialog::rewardContent)
        .Ref("resourceCostTips", &ShopConfirmDialog::resourceCostTips)
        .Ref("moreText", &ShopConfirmDialog::moreText)
        .Ref("recommend", &ShopConfirmDialog::recommend)
        .Ref("panelImg", &ShopConfirmDialog::panelImg)
        .Ref("closeImg", &ShopConfirmDialog::closeImg)
        .Ref("rarityView", &ShopConfirmDialog::rarityView)
        .Ref("exBanner", &ShopConfirmDialog::exBanner)
        .Listen("onConfirm", &Button::onClick, &ShopConfirmDialog::OnConfirmClick)
        .Listen("onMore", &Button::onClick, &ShopConfirmDialog::OnMoreClick)
        .Listen("onClose", &Button::onClick, &ShopConfirmDialog::Close);

    // The quick purchase offers and the quick fill-up.
    if (!TemplateData::IsRegistered("GridLayoutGroup"))
        TemplateData::RegisterComponent<engine::ui::GridLayoutGroup>("GridLayoutGroup")
            .Field("constraintCount", &engine::ui::GridLayoutGroup::constraintCount);
    TemplateData::RegisterComponent<QuickFillUpDialog>("QuickFillUpDialog")
        .Ref<engine::Transform>("frameImage", &QuickFillUpDialog::frameImage)
        .Ref<engine::ui::Image>("bgMask", &QuickFillUpDialog::bgMask)
        .Field("lackItemPre", &QuickFillUpDialog::lackItemPre)
        .Ref<engine::Transform>("lackItemContent", &QuickFillUpDialog::lackItemContent)
        .Ref("costItem", &QuickFillUpDialog::costItem)
        .Ref("exBanner", &QuickFillUpDialog::exBanner)
        .Listen("onConfirm", &Button::onClick, &QuickFillUpDialog::OnConfirmClick)
        .Listen("onClose", &Button::onClick, &QuickFillUpDialog::Close);
    TemplateData::RegisterComponent<QuickPurCollectionDialog>("QuickPurCollectionDialog")
        .Ref<engine::Transform>("frameImage", &QuickPurCollectionDialog::frameImage)
        .Ref<engine::ui::Image>("bgMask", &QuickPurCollectionDialog::bgMask)
        .Ref("titleText", &QuickPurCollectionDialog::titleText)
        .Ref("subTitleText", &QuickPurCollectionDialog::subTitleText)
        .Ref<engine::Transform>("itemRoot", &QuickPurCollectionDialog::itemRoot)
        .Field("itemLayoutElement", &QuickPurCollectionDialog::itemLayoutElement)
        .Listen("onClose", &Button::onClick, &QuickPurCollectionDialog::Close);
    TemplateData::RegisterComponent<QuickPurSingleDialog>("QuickPurSingleDialog")
        .Ref<engine::Transform>("frameImage", &QuickPurSingleDialog::frameImage)
        .Ref<engine::ui::Image>("bgMask", &QuickPurSingleDialog::bgMask)
        .Ref("titleText", &QuickPurSingleDialog::titleText)
        .Ref("subTitleText", &QuickPurSingleDialog::subTitleText)
        .Ref("rewardIcon", &QuickPurSingleDialog::rewardIcon)
        .Ref<engine::Transform>("itemRoot", &QuickPurSingleDialog::itemRoot)
        .Listen("onCollection", &Button::onClick, &QuickPurSingleDialog::OnCollectionClick)
        .Listen("onClose", &Button::onClick, &QuickPurSingleDialog::Close);

    // Spending items: the tip, the costs against what is held.
    TemplateData::RegisterComponent<BuyConfirmDialog>("BuyConfirmDialog")
        .Ref("tipText", &BuyConfirmDialog::tipText)
        .Ref("resourceCostTips", &BuyConfirmDialog::resourceCostTips)
        .Listen("onConfirm", &Button::onClick, &BuyConfirmDialog::ConfirmButtonClick)
        .Listen("onClose", &Button::onClick, &BuyConfirmDialog::ClickClose);
    TemplateData::RegisterComponent<ResourceCostTips>("ResourceCostTips")
        .Ref<engine::Transform>("itemParent", &ResourceCostTips::itemParent)
        .Ref("skuPriceText", &ResourceCostTips::skuPriceText);

    // The draw's rates: a grid of prize cells ("GachaRateCell").
    TemplateData::RegisterComponent<CaptureGachaRateDialog>("CaptureGachaRateDialog")
        .Ref("animalPanel", &CaptureGachaRateDialog::animalPanel)
        .Field("drawType", &CaptureGachaRateDialog::drawType)
        .Listen("onClose", &Button::onClick, &CaptureGachaRateDialog::Close);
    TemplateData::RegisterComponent<GachaAnimalRatePanel>("GachaAnimalRatePanel")
        .Nested(&GachaAnimalRatePanel::_Params)
        .Ref<engine::ui::RectTransform>("viewport", &engine::ui::list::BaseParams::viewport)
        .Field<float>("defaultItemSize", &engine::ui::list::BaseParams::defaultItemSize)
        .Field<float>("cellWidth", &engine::ui::list::GridParams::cellWidth)
        .Field<float>("cellSpacing", &engine::ui::list::GridParams::cellSpacing)
        .TemplateField("CellPrefab", &engine::ui::list::GridParams::CellPrefab)
        .TemplateField("cellGroupTemplate", &AnimalRateGridParams::cellGroupTemplate);
    TemplateData::RegisterComponent<GachaAnimalItem>("GachaAnimalItem");

    // A drawn animal's reveal: its view with the capsules (RegisterTemplates) by rarity, the star
    // slots, the production rows, a confirm and a skip button.
    if (!TemplateData::IsRegistered("Canvas")) TemplateData::RegisterComponent<engine::ui::Canvas>("Canvas");
    if (!TemplateData::IsRegistered("RawImage")) TemplateData::RegisterComponent<engine::ui::RawImage>("RawImage");
    TemplateData::RegisterComponent<DrawCardResultDialog>("DrawCardResultDialog")
        .Ref("animalView", &DrawCardResultDialog::animalView)
        .Ref("attrTab", &DrawCardResultDialog::attrTab)
        .Ref("skipBtn", &DrawCardResultDialog::skipBtn)
        .Listen("onConfirm", &Button::onClick, &DrawCardResultDialog::OnConfirmClick)
        .Listen("onSkip", &Button::onClick, &DrawCardResultDialog::OnSkipClick);
    TemplateData::RegisterComponent<DrawCardAnimalView>("DrawCardAnimalView")
        .Ref("uiRoot", &DrawCardAnimalView::uiRoot)
        .Ref("animalName", &DrawCardAnimalView::animalName)
        .Refs("startList", &DrawCardAnimalView::startList)
        .Ref("animal3DView", &DrawCardAnimalView::animal3DView)
        .Ref("rarity", &DrawCardAnimalView::rarity);
    TemplateData::RegisterComponent<Animal3DView>("Animal3DView")
        .Field("res3DWrappingPre", &Animal3DView::res3DWrappingPre)
        .Ref("res2DRender", &Animal3DView::res2DRender);
    TemplateData::RegisterComponent<Res2DRender>("Res2DRender");
    TemplateData::RegisterComponent<OneStarInfo>("OneStarInfo").Ref("bg", &OneStarInfo::bg).Ref("star", &OneStarInfo::star);
    TemplateData::RegisterComponent<AssetRarityView>("AssetRarityView")
        .Ref("panelImg", &AssetRarityView::panelImg)
        .Ref("rarityText", &AssetRarityView::rarityText)
        .Ref("wholeObj", &AssetRarityView::wholeObj)
        .Field("panelSpriteNames", &AssetRarityView::panelSpriteNames);
    TemplateData::RegisterComponent<ResCardRarity>("ResCardRarity")
        .Ref("image", &ResCardRarity::image)
        .Field("spriteNames", &ResCardRarity::spriteNames);
    TemplateData::RegisterComponent<BaseAnimalAttrTab>("BaseAnimalAttrTab")
        .Ref("attrParent", &BaseAnimalAttrTab::attrParent)
        .Field("itemPre", &BaseAnimalAttrTab::itemPre);

    // An upgraded animal's reveal: the view, and the tab with a confirm under its own uiRoot.
    TemplateData::RegisterComponent<UpgradeSingleDialog>("UpgradeSingleDialog")
        .Ref("animalView", &UpgradeSingleDialog::animalView)
        .Ref("attrTab", &UpgradeSingleDialog::attrTab)
        .Ref("uiRoot", &UpgradeSingleDialog::uiRoot)
        .Listen("onConfirm", &Button::onClick, &UpgradeSingleDialog::Close);

    // The animals of a multiple draw or an upgrade: rows ("RewardListItem") under rewardParent.
    TemplateData::RegisterComponent<RewardListDialog>("RewardListDialog")
        .Ref<engine::Transform>("rewardParent", &RewardListDialog::rewardParent)
        .Field("rewardTemplate", &RewardListDialog::rewardTemplate)
        .Ref("animalView", &RewardListDialog::animalView)
        .Ref("uiRoot", &RewardListDialog::uiRoot)
        .Ref("uiBackground", &RewardListDialog::uiBackground)
        .Ref("titleText", &RewardListDialog::titleText)
        .Ref("titleSubText", &RewardListDialog::titleSubText)
        .Listen("onConfirm", &Button::onClick, &RewardListDialog::Close);
    TemplateData::RegisterComponent<RewardListItem>("RewardListItem")
        .Ref("rarity", &RewardListItem::rarity)
        .Ref("stars", &RewardListItem::stars);
}

void RegisterShopDialogTypes() { ShopDialogTemplates::RegisterTypes(); }
void RegisterShopDialogTemplates() { ShopDialogTemplates::RegisterTemplates(); }
