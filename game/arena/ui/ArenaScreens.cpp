/*
 * Opens the arena hub as a stacked dialog and hands the caller's callback to its context as close
 * action.
 */
#include "game/arena/ArenaScreens.h"

#include <memory>
#include <utility>

#include "game/arena/ui/ArenaDialogs.h"
#include "ui/dialogs/DialogUtil.h"

void OpenArenaHub(std::function<void()> onClosed) {
    auto ctx = std::make_shared<DialogContext>();
    ctx->onCloseAction = std::move(onClosed);
    DialogUtil::ShowDialog<ArenaRankDialog>(ctx, DialogShowOption::kStack);
}
