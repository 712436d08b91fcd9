/*
 * Opens and closes the capture panel together with its dialog, and shows the rates dialog on
 * request. The rates layout is built in code and registered as a template the first time it is
 * needed.
 */
#include "game/gacha/ui/CaptureGachaDialog.h"

#include "engine/core/Template.h"
#include "engine/ui/RectTransform.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/gacha/ui/CaptureGachaPanel.h"
#include "game/gacha/ui/GachaRates.h"
#include "game/activities/ActivityEvents.h"
#include "ui/dialogs/DialogUtil.h"

void CaptureGachaDialog::Show() {
    if (auto* panel = capturePanel.Get()) panel->Open();
}

void CaptureGachaDialog::Close() {
    // The base class closes the dialog first; the 3D content and the tip event follow.
    Dialog<CaptureGachaContext>::Close();
    if (auto* panel = capturePanel.Get()) panel->CloseContent();
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(EventShowProsperityTip{});
}

void CaptureGachaDialog::ShowRate() {
    // A template already registered under this name is used as it is, so this layout is only a
    // fallback, and the check keeps later calls from registering it again.
    if (!engine::Template::IsRegistered("Dialog/CaptureGachaRateDialog"))
        engine::Template::Register("Dialog/CaptureGachaRateDialog", [](engine::GameObject& root) {
            // The default layout: a grid of prize cells under a 600 x 900 view port.
            if (!engine::Template::IsRegistered("GachaRateCell"))
                engine::Template::Register("GachaRateCell", [](engine::GameObject& cell) {
                    // The cell size has to agree with the cellWidth and defaultItemSize given to
                    // the panel below. Four cells of 140 take 560 of the view port's 600; a fifth
                    // would need 700.
                    engine::ui::RectTransform::Of(&cell)->sizeDelta = {140, 160};
                    cell.AddComponent<GachaAnimalItem>();
                });
            auto* dialog = root.AddComponent<CaptureGachaRateDialog>();
            auto* view = engine::GameObject::Create("Rates", root.GetTransform());
            auto* viewport = engine::ui::RectTransform::Of(view);
            viewport->sizeDelta = {600, 900};
            auto* panel = view->AddComponent<GachaAnimalRatePanel>();
            panel->Params().viewport = engine::Ref<engine::ui::RectTransform>(viewport);
            panel->Params().CellPrefab = engine::Template::Get("GachaRateCell");
            // The row template is optional; without it the panel keeps its own default.
            if (engine::Template::IsRegistered("GachaRateRow")) panel->Params().cellGroupTemplate = engine::Template::Get("GachaRateRow");
            panel->Params().cellWidth = 140;
            panel->Params().defaultItemSize = 160;
            dialog->animalPanel = engine::Ref<GachaAnimalRatePanel>(panel);
        });
    DialogUtil::ShowDialog<CaptureGachaRateDialog>(std::make_shared<DialogContext>(), DialogShowOption::kStack);
}
