/*
 * Puts the homeland's dialog templates in place so that they can be opened by name; two are
 * checked here before registering, while the others are handed to their own RegisterTemplate on
 * every call.
 */
#include "game/homeland/ui/HomelandDialogs.h"

#include "game/items/ui/NotEnoughResTipsDialog.h"
#include "game/homeland/ui/BuildingUpgradeWidgets.h"
#include "game/homeland/ui/FarmEnterDialog.h"

#include "engine/core/Template.h"

void HomelandDialogs::RegisterTemplates() {
    if (!engine::Template::IsRegistered("Dialog/BuildingUpgradeDialog"))
        engine::Template::Register("Dialog/BuildingUpgradeDialog", &BuildingUpgradeDialog::Build);
    BuildingUpgradeBtn::RegisterTemplate();
    if (!engine::Template::IsRegistered("Dialog/BuyConfirmDialog")) BuyConfirmDialog::RegisterTemplate();
    NotEnoughResTipsDialog::RegisterTemplate();
    FarmEnterDialog::RegisterTemplate();
    FieldDialog::RegisterTemplate();
}
