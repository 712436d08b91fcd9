/*
 * Opens the capture gacha dialog on the dialog stack, carrying the caller's close callback inside
 * a new shared context.
 */
#include "game/gacha/GachaScreens.h"

#include <memory>
#include <utility>

#include "game/gacha/ui/CaptureGachaDialog.h"
#include "ui/dialogs/DialogUtil.h"

void OpenCaptureGacha(std::function<void()> onClosed) {
    auto ctx = std::make_shared<CaptureGachaContext>();
    ctx->onCloseAction = std::move(onClosed);
    DialogUtil::ShowDialog<CaptureGachaDialog>(ctx, DialogShowOption::kStack);
}
