#include "game/views/shop/ShopDialogTemplates.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/features/capture_draw/GachaRates.h"
#include "game/features/shop/ShopDialog.h"
#include "game/features/shop/ShopExBanner.h"
#include "game/features/shop/ShopPanel.h"
#include "game/views/shop/ShopDialogs.h"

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
    TemplateData::RegisterComponent<GachaAnimalRatePanel>("GachaAnimalRatePanel")
        .Nested(&GachaAnimalRatePanel::_Params)
        .Ref<engine::ui::RectTransform>("viewport", &engine::ui::list::BaseParams::viewport)
        .Field<float>("defaultItemSize", &engine::ui::list::BaseParams::defaultItemSize)
        .Field("cellWidth", &engine::ui::list::GridParams::cellWidth)
        .Field("cellSpacing", &engine::ui::list::GridParams::cellSpacing)
        .TemplateField("CellPrefab", &engine::ui::list::GridParams::CellPrefab);
    TemplateData::RegisterComponent<GachaAnimalItem>("GachaAnimalItem");
}
