/*
 * Makes the clan, player info and friend dialogs known in one call. Each dialog class supplies its
 * own template, and the friend dialogs register as a group.
 */
#include "game/social/ui/SocialDialogTemplates.h"

#include "game/social/ui/ClanApplicationDialog.h"
#include "game/social/ui/ClanHall.h"
#include "game/social/ui/ClanJoinDetailDialog.h"
#include "game/social/ui/ClanMainDialog.h"
#include "game/social/ui/FriendDialogs.h"

void SocialDialogTemplates::Register() {
    ClanHallDialog::RegisterTemplate();
    ClanRecDialog::RegisterTemplate();
    ClanMainDialog::RegisterTemplate();
    ClanJoinDetailDialog::RegisterTemplate();
    ClanApplicationDialog::RegisterTemplate();
    PlayerInfoDialog::RegisterTemplate();
    FriendDialogs::Register();
}
