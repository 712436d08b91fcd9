/*
 * Ties the names used in layout data to the gacha components, their fields and their button
 * handlers, and answers lookups for the machine's templates. The two register functions describe
 * the components, and each string in them is a contract with the layouts: renaming one breaks the
 * layouts that use it. ResolveGachaTemplate works on demand instead, registering the scene and
 * capsule templates when one of their names is asked for.
 */
#include "game/gacha/GachaRegistration.h"

#include <string_view>

#include "engine/assets/TemplateData.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/gacha/ui/CaptureGachaDialog.h"
#include "game/gacha/ui/CaptureGachaEntry.h"
#include "game/gacha/ui/CaptureGachaPanel.h"
#include "game/gacha/ui/CaptureGachaScene.h"
#include "game/gacha/ui/CaptureViews.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/gacha/ui/GachaRates.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/ResCardRarity.h"

void RegisterGachaHomeTypes() {
    engine::TemplateData::RegisterComponent<CaptureGachaEntry>("CaptureGachaEntry").Ref("redDot", &CaptureGachaEntry::redDot);
}

void RegisterGachaDialogTypes() {
    using engine::TemplateData;
    using engine::ui::Button;
    // The capture draw's screen over the machine's scene.
    TemplateData::RegisterComponent<CaptureGachaDialog>("CaptureGachaDialog")
        .Ref("capturePanel", &CaptureGachaDialog::capturePanel)
        .Listen("onClose", &Button::onClick, &CaptureGachaDialog::OnCloseClick)
        .Listen("onRate", &Button::onClick, &CaptureGachaDialog::ShowRate);
    // The machine's scene is bound as a template, not as a reference to an object in the layout,
    // because Open creates the instance itself.
    TemplateData::RegisterComponent<CaptureGachaPanel>("CaptureGachaPanel")
        .TemplateField("capture3DPre", &CaptureGachaPanel::capture3DPre)
        .Ref("resGroup", &CaptureGachaPanel::resGroup)
        .Ref("captureSingle", &CaptureGachaPanel::captureSingle)
        .Ref("captureMulti", &CaptureGachaPanel::captureMulti)
        .Ref("captureBtnContent", &CaptureGachaPanel::captureBtnContent)
        .Ref("backBtn", &CaptureGachaPanel::backBtn);
    // The button is tied to OnBtnClick for good; what a click does changes through the handler
    // that Setup stores.
    TemplateData::RegisterComponent<CaptureBtn>("CaptureBtn")
        .Ref("btnText", &CaptureBtn::btnText)
        .Ref("captureCostTips", &CaptureBtn::captureCostTips)
        .Ref("redDot", &CaptureBtn::redDot)
        .Ref("content", &CaptureBtn::content)
        .Listen("onClick", &Button::onClick, &CaptureBtn::OnBtnClick);

    // The draw's rates: a grid of prize cells ("GachaRateCell").
    TemplateData::RegisterComponent<CaptureGachaRateDialog>("CaptureGachaRateDialog")
        .Ref("animalPanel", &CaptureGachaRateDialog::animalPanel)
        .Field("drawType", &CaptureGachaRateDialog::drawType)
        .Listen("onClose", &Button::onClick, &CaptureGachaRateDialog::Close);
    // The fields after Nested belong to the panel's parameter struct, not to the panel.
    // cellGroupTemplate takes effect through CreateViewsHolder, which copies it to the grid's row
    // prefab.
    TemplateData::RegisterComponent<GachaAnimalRatePanel>("GachaAnimalRatePanel")
        .Nested(&GachaAnimalRatePanel::_Params)
        .Ref<engine::ui::RectTransform>("viewport", &engine::ui::list::BaseParams::viewport)
        .Field<float>("defaultItemSize", &engine::ui::list::BaseParams::defaultItemSize)
        .Field<float>("cellWidth", &engine::ui::list::GridParams::cellWidth)
        .Field<float>("cellSpacing", &engine::ui::list::GridParams::cellSpacing)
        .TemplateField("CellPrefab", &engine::ui::list::GridParams::CellPrefab)
        .TemplateField("cellGroupTemplate", &AnimalRateGridParams::cellGroupTemplate);
    TemplateData::RegisterComponent<GachaAnimalItem>("GachaAnimalItem")
        .Ref("item", &GachaAnimalItem::item)
        .Ref("rarity", &GachaAnimalItem::rarity);
    // groupLayout does more than arrange the header: its preferred height becomes the height of
    // the row that carries it.
    TemplateData::RegisterComponent<GachaRateGroup>("GachaRateGroup")
        .Ref("bg", &GachaRateGroup::bg)
        .Ref("title", &GachaRateGroup::title)
        .Ref("rate", &GachaRateGroup::rate)
        .Ref("groupLayout", &GachaRateGroup::groupLayout);
}

// An empty result means the name does not belong to this feature, while false means it has the
// capsule prefix but no template. Rarity suffix 3 gives true and 9 gives false, as only 0 to 4 are
// registered.
std::optional<bool> ResolveGachaTemplate(std::string_view name) {
    const std::string_view prefix(CaptureGachaScene::kCapsulePrefix);
    // substr shortens its count to the text's length, so a name shorter than the prefix simply
    // fails to match.
    if (name != CaptureGachaScene::kTemplate && name.substr(0, prefix.size()) != prefix) return std::nullopt;
    // Registration has to precede the check, or the first lookup of a valid name would fail.
    CaptureGachaScene::RegisterTemplates();
    return engine::Template::IsRegistered(name);
}
