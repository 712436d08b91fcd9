/*
 * Opens the carried storage dialog, registers the entry component for templates and builds a
 * warehouse panel in code.
 */
#include "game/storage/StorageScreens.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/storage/ui/PlayerStorageDialog.h"
#include "game/storage/ui/PlayerStorageEntry.h"
#include "game/storage/ui/WareHouseTopInfo.h"
#include "ui/dialogs/DialogUtil.h"

void OpenPlayerStorage() {
    // The dialog is shown from its template, so registration comes first.
    PlayerStorageDialog::RegisterTemplate();
    DialogUtil::ShowDialog<PlayerStorageDialog>(DialogShowOption::kStack);
}

void RegisterStorageHomeTypes() {
    engine::TemplateData::RegisterComponent<PlayerStorageEntry>("PlayerStorageEntry")
        .Ref("fullTipRect", &PlayerStorageEntry::fullTipRect);
}

WareHouseTopInfo* AddWarehouseHeadInfo(engine::GameObject& head) {
    // Only the revenue text is set; bars, backgrounds and roots stay null, which the panel checks
    // for.
    auto* info = head.AddComponent<WareHouseTopInfo>();
    info->careerRevenue = engine::GameObject::Create("Revenue", head.GetTransform())->AddComponent<engine::ui::Text>();
    return info;
}
