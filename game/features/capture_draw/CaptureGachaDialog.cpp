/*
 * Ties the dialog's opening and closing to its capture panel, and opens the rates as a second
 * dialog stacked on this one. Closing also publishes an event when a bus exists.
 */
#include "game/features/capture_draw/CaptureGachaDialog.h"

#include "engine/core/Template.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/features/capture_draw/CaptureGachaPanel.h"
#include "game/features/capture_draw/GachaRates.h"
#include "game/views/activity/ActivityEvents.h"
#include "ui/dialogs/DialogUtil.h"

void CaptureGachaDialog::Show() {
    if (auto* panel = capturePanel.Get()) panel->Open();
}

void CaptureGachaDialog::Close() {
    Dialog<CaptureGachaContext>::Close();
    if (auto* panel = capturePanel.Get()) panel->CloseContent();
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(EventShowProsperityTip{});
}

void CaptureGachaDialog::ShowRate() {
    // The template is registered on first use, and an existing registration under that name is
    // left as it is.
    if (!engine::Template::IsRegistered("Dialog/CaptureGachaRateDialog"))
        engine::Template::Register("Dialog/CaptureGachaRateDialog", [](engine::GameObject& root) { root.AddComponent<CaptureGachaRateDialog>(); });
    DialogUtil::ShowDialog<CaptureGachaRateDialog>(std::make_shared<DialogContext>(), DialogShowOption::kStack);
}
