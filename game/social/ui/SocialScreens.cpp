/*
 * Opens the clan hall and the clan recommendations on the dialog stack, each with a new context;
 * the hall's context also carries the caller's close action.
 */
#include "game/social/ClanScreens.h"

#include <memory>
#include <utility>

#include "game/social/ui/ClanHall.h"
#include "game/social/ui/ClanMainDialog.h"
#include "game/social/ui/ClanViewData.h"
#include "ui/dialogs/DialogUtil.h"

void OpenClanHall(std::function<void()> onClosed) {
    auto ctx = std::make_shared<ClanHallContext>();
    ctx->onCloseAction = std::move(onClosed);
    DialogUtil::ShowDialog<ClanHallDialog>(ctx, DialogShowOption::kStack);
}

void OpenClanRecommendation() {
    DialogUtil::ShowDialog<ClanRecDialog>(std::make_shared<ClanRecContext>(), DialogShowOption::kStack);
}
