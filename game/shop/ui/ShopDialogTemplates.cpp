/*
 * Registers the component types that the shop's packaged dialogs refer to by name, tying each data
 * name to a C++ member or button handler. RegisterTypes must run before those dialogs are read.
 * The logic stays in the dialog classes; this code only connects them to their data, so a renamed
 * string here must be renamed in the packaged data as well.
 */
#include "game/shop/ui/ShopDialogTemplates.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/ui/KitTemplateTypes.h"
#include "game/items/ui/ResStars.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/shop/ui/ShopDialog.h"
#include "game/shop/ui/ShopExBanner.h"
#include "game/shop/ui/ShopPanel.h"
#include "game/shop/ui/BuyConfirmDialog.h"
#include "game/shop/ui/ShopDialogs.h"
#include "game/shop/ui/ShopGoodsCells.h"
#include "game/shop/ShopRegistration.h"

void ShopDialogTemplates::RegisterTypes() {
    using engine::TemplateData;
    using engine::ui::Button;
    // Ref ties a named object reference to a member, Field does so for a plain value such as a
    // template name, and Listen connects a button's click to a method. The same three forms are
    // used for the types below.
    TemplateData::RegisterComponent<ShopDialog>("ShopDialog")
        .Ref("shopPanel", &ShopDialog::shopPanel)
        .Listen("onClose", &Button::onClick, &ShopDialog::Close);
    // The scroller is made on the panel's object at its first rebuild.
    TemplateData::RegisterComponent<ShopPanel>("ShopPanel")
        .Ref<engine::Transform>("content", &ShopPanel::content)
        .Ref<engine::Transform>("tabBtnContent", &ShopPanel::tabBtnContent);
    // It has no bound members, but it still needs a registered name because the confirmation and
    // the fill-up refer to a banner through exBanner.
    TemplateData::RegisterComponent<ShopExBanner>("ShopExBanner");
    // The confirmation: reward rows, the rarity block of an animal, the price, the marks.
    if (!TemplateData::IsRegistered("ResStars"))
        TemplateData::RegisterComponent<ResStars>("ResStars").Ref("starParent", &ResStars::starParent).Field("starPre", &ResStars::starPre);
    // ResStars above is registered only if its name is still free, which keeps a registration made
    // elsewhere. The other types here are registered without that check.
    TemplateData::RegisterComponent<GiftRarityView>("GiftRarityView")
        .Ref("bg", &GiftRarityView::bg)
        .Ref("stars", &GiftRarityView::stars)
        .Ref<engine::Transform>("rarityTextRoot", &GiftRarityView::rarityTextRoot);
    // frameImage and bgMask are not declared in the dialog itself but come from its AnimatedDialog
    // base, as in the other popping dialogs below. The confirm and more buttons go through
    // handlers that act once per showing, while the close button calls Close directly and runs no
    // action.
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
    RegisterKitTemplateTypes();
    // lackItemPre is a template name and not an object: the dialog looks it up when it builds its
    // row pool at the first showing, so the data has to set it before then.
    TemplateData::RegisterComponent<QuickFillUpDialog>("QuickFillUpDialog")
        .Ref<engine::Transform>("frameImage", &QuickFillUpDialog::frameImage)
        .Ref<engine::ui::Image>("bgMask", &QuickFillUpDialog::bgMask)
        .Field("lackItemPre", &QuickFillUpDialog::lackItemPre)
        .Ref<engine::Transform>("lackItemContent", &QuickFillUpDialog::lackItemContent)
        .Ref("costItem", &QuickFillUpDialog::costItem)
        .Ref("exBanner", &QuickFillUpDialog::exBanner)
        .Listen("onConfirm", &Button::onClick, &QuickFillUpDialog::OnConfirmClick)
        .Listen("onClose", &Button::onClick, &QuickFillUpDialog::Close);
    // There is no purchase button to bind here. Each offer's own goods item carries the click, and
    // the dialog creates those items under itemRoot when shown.
    TemplateData::RegisterComponent<QuickPurCollectionDialog>("QuickPurCollectionDialog")
        .Ref<engine::Transform>("frameImage", &QuickPurCollectionDialog::frameImage)
        .Ref<engine::ui::Image>("bgMask", &QuickPurCollectionDialog::bgMask)
        .Ref("titleText", &QuickPurCollectionDialog::titleText)
        .Ref("subTitleText", &QuickPurCollectionDialog::subTitleText)
        .Ref<engine::Transform>("itemRoot", &QuickPurCollectionDialog::itemRoot)
        .Field("itemLayoutElement", &QuickPurCollectionDialog::itemLayoutElement)
        .Listen("onClose", &Button::onClick, &QuickPurCollectionDialog::Close);
    // onCollection leads to the wider offer: its handler closes this dialog before running the
    // context's action.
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
    // The cost view shared by three dialogs above: the confirmation and the spending dialog hold
    // it as resourceCostTips, the fill-up as costItem.
    TemplateData::RegisterComponent<ResourceCostTips>("ResourceCostTips")
        .Ref<engine::Transform>("itemParent", &ResourceCostTips::itemParent)
        .Ref("skuPriceText", &ResourceCostTips::skuPriceText);
}

// A free function for start-up code, which can then register the types without naming
// ShopDialogTemplates.
void RegisterShopDialogTypes() { ShopDialogTemplates::RegisterTypes(); }
