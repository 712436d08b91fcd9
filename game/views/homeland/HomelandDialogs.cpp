/*
 * Gives the homeland's dialogs their templates, so that they can be opened by name. The checks
 * made here leave a template that is already registered as it is.
 */
#include "game/views/homeland/HomelandDialogs.h"

#include "game/features/farm/FarmEnterDialog.h"

#include "engine/core/Template.h"

namespace {
template <class T>
void RegisterOne(const char* name) {
    const std::string key = std::string("Dialog/") + name;
    if (engine::Template::IsRegistered(key)) return;
    // The builder only adds the dialog component T to the root it is given; "FieldDialog" becomes
    // the key "Dialog/FieldDialog".
    engine::Template::Register(key, [](engine::GameObject& root) { root.AddComponent<T>(); });
}
}  // namespace

void HomelandDialogs::RegisterTemplates() {
    if (!engine::Template::IsRegistered("Dialog/BuildingUpgradeDialog"))
        engine::Template::Register("Dialog/BuildingUpgradeDialog", &BuildingUpgradeDialog::Build);
    if (!engine::Template::IsRegistered("Dialog/BuyConfirmDialog")) BuyConfirmDialog::RegisterTemplate();
    FarmEnterDialog::RegisterTemplate();
    RegisterOne<FieldDialog>("FieldDialog");
}
