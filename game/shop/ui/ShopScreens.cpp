/*
 * Opens the shop dialog on the dialog stack, carrying the caller's close action in a context made
 * per call.
 */
#include "game/shop/ShopScreens.h"

#include <memory>
#include <utility>

#include "game/shop/ShopContexts.h"
#include "game/shop/ui/ShopDialog.h"
#include "ui/dialogs/DialogUtil.h"

void OpenShop(std::function<void()> onClosed) {
    auto ctx = std::make_shared<ShopDialogContext>();
    ctx->onCloseAction = std::move(onClosed);
    DialogUtil::ShowDialog<ShopDialog>(ctx, DialogShowOption::kStack);
}
