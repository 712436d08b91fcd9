#include "game/social/ui/SocialDialogTemplates.h"

#include "game/social/ui/ClanApplicationDialog.h"
#include "game/social/ui/ClanJoinDetailDialog.h"

void SocialDialogTemplates::Register() {
    ClanJoinDetailDialog::RegisterTemplate();
    ClanApplicationDialog::RegisterTemplate();
}
