/*
 * Ties the names used in packaged dialog data to component types and their members. Each
 * registration gives a type its name, and the chained calls link named references, values and
 * button clicks to members of that type. The strings are the contract with the data: renaming a
 * member in code is free, but changing its string breaks the link to dialogs already packaged. The
 * registrations run from the shop through the draw rates to the reveal of a drawn animal.
 */
#include "game/views/shop/ShopDialogTemplates.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "game/features/capture_draw/GachaRates.h"
#include "game/features/render/ResRender.h"
#include "game/features/shop/ShopDialog.h"
#include "game/features/shop/ShopExBanner.h"
#include "game/features/shop/ShopPanel.h"
#include "game/views/animals/AnimalReveal.h"
#include "game/views/animals/DrawResultDialogs.h"
#include "game/views/animals/ResCardRarity.h"
#include "game/views/components/OneStarInfo.h"
#include "game/views/shop/ShopDialogs.h"

void ShopDialogTemplates::RegisterTypes() {
    using engine::TemplateData;
    using engine::ui::Button;
    // The close button needs no code in the dialog: its onClick is linked straight to Close under
    // the name "onClose".
    TemplateData::RegisterComponent<ShopDialog>("ShopDialog")
        .Ref("shopPanel", &ShopDialog::shopPanel)
        .Listen("onClose", &Button::onClick, &ShopDialog::Close);
    // The scroller is made on the panel's object at its first rebuild.
    TemplateData::RegisterComponent<ShopPanel>("ShopPanel")
        .Ref<engine::Transform>("content", &ShopPanel::content)
        .Ref<engine::Transform>("tabBtnContent", &ShopPanel::tabBtnContent);
    // It has no links of its own; the name alone lets the data use this component, the type that
    // exBanner of ShopConfirmDialog refers to.
    TemplateData::RegisterComponent<ShopExBanner>("ShopExBanner");
    // Confirm and More run an action and close the dialog themselves, while onClose goes to Close
    // directly and so runs neither action.
    TemplateData::RegisterComponent<ShopConfirmDialog>("ShopConfirmDialog")
        .Ref("exBanner", &ShopConfirmDialog::exBanner)
        .Listen("onConfirm", &Button::onClick, &ShopConfirmDialog::Confirm)
        .Listen("onMore", &Button::onClick, &ShopConfirmDialog::More)
        .Listen("onClose", &Button::onClick, &ShopConfirmDialog::Close);

    // The draw's rates: a grid of prize cells ("GachaRateCell").
    TemplateData::RegisterComponent<CaptureGachaRateDialog>("CaptureGachaRateDialog")
        .Ref("animalPanel", &CaptureGachaRateDialog::animalPanel)
        .Field("drawType", &CaptureGachaRateDialog::drawType)
        .Listen("onClose", &Button::onClick, &CaptureGachaRateDialog::Close);
    // Nested moves the links that follow from the panel to its _Params member, so it must come
    // before them. The viewport and item size belong to the list's base parameters, the cell
    // width, spacing and prefab to the grid's.
    TemplateData::RegisterComponent<GachaAnimalRatePanel>("GachaAnimalRatePanel")
        .Nested(&GachaAnimalRatePanel::_Params)
        .Ref<engine::ui::RectTransform>("viewport", &engine::ui::list::BaseParams::viewport)
        .Field<float>("defaultItemSize", &engine::ui::list::BaseParams::defaultItemSize)
        .Field("cellWidth", &engine::ui::list::GridParams::cellWidth)
        .Field("cellSpacing", &engine::ui::list::GridParams::cellSpacing)
        .TemplateField("CellPrefab", &engine::ui::list::GridParams::CellPrefab);
    // The type has no links, so the data can name it but sets nothing on it through this table.
    TemplateData::RegisterComponent<GachaAnimalItem>("GachaAnimalItem");

    // A drawn animal's reveal: its view with the capsules (made in code) by rarity, the star
    // slots, the production rows, a confirm and a skip button.
    AnimalRevealLayout::RegisterCapsules();
    // Canvas and RawImage are general interface types whose names may be taken already, so each is
    // registered only while its name is free.
    if (!TemplateData::IsRegistered("Canvas")) TemplateData::RegisterComponent<engine::ui::Canvas>("Canvas");
    if (!TemplateData::IsRegistered("RawImage")) TemplateData::RegisterComponent<engine::ui::RawImage>("RawImage");
    // skipBtn gives the dialog a reference, while onSkip links a click to OnSkipClick; neither
    // link stands in for the other.
    TemplateData::RegisterComponent<DrawCardResultDialog>("DrawCardResultDialog")
        .Ref("animalView", &DrawCardResultDialog::animalView)
        .Ref("attrTab", &DrawCardResultDialog::attrTab)
        .Ref("skipBtn", &DrawCardResultDialog::skipBtn)
        .Listen("onConfirm", &Button::onClick, &DrawCardResultDialog::OnConfirmClick)
        .Listen("onSkip", &Button::onClick, &DrawCardResultDialog::OnSkipClick);
    // startList is linked with Refs because it takes several references under one name; the other
    // members take one each.
    TemplateData::RegisterComponent<DrawCardAnimalView>("DrawCardAnimalView")
        .Ref("uiRoot", &DrawCardAnimalView::uiRoot)
        .Ref("animalName", &DrawCardAnimalView::animalName)
        .Refs("startList", &DrawCardAnimalView::startList)
        .Ref("animal3DView", &DrawCardAnimalView::animal3DView)
        .Ref("rarity", &DrawCardAnimalView::rarity);
    // The wrapping is read as a field value, while the flat render is a reference to another
    // component.
    TemplateData::RegisterComponent<Animal3DView>("Animal3DView")
        .Field("res3DWrappingPre", &Animal3DView::res3DWrappingPre)
        .Ref("res2DRender", &Animal3DView::res2DRender);
    TemplateData::RegisterComponent<Res2DRender>("Res2DRender");
    TemplateData::RegisterComponent<OneStarInfo>("OneStarInfo").Ref("bg", &OneStarInfo::bg).Ref("star", &OneStarInfo::star);
    // The image is a reference, but the sprite names are values carried by the data itself.
    TemplateData::RegisterComponent<ResCardRarity>("ResCardRarity")
        .Ref("image", &ResCardRarity::image)
        .Field("spriteNames", &ResCardRarity::spriteNames);
    // attrParent is a reference and itemPre a field value, so the two are written differently in
    // the data.
    TemplateData::RegisterComponent<BaseAnimalAttrTab>("BaseAnimalAttrTab")
        .Ref("attrParent", &BaseAnimalAttrTab::attrParent)
        .Field("itemPre", &BaseAnimalAttrTab::itemPre);
}
