#include "game/storage/StorageScreens.h"

#include "engine/assets/TemplateData.h"
#include "engine/ui/RectTransform.h"
#include "game/storage/ui/PlayerStorageDialog.h"
#include "game/storage/ui/PlayerStorageEntry.h"
#include "ui/dialogs/DialogUtil.h"

void OpenPlayerStorage() { DialogUtil::ShowDialog<PlayerStorageDialog>(DialogShowOption::kStack); }

void RegisterStorageHomeTypes() {
    engine::TemplateData::RegisterComponent<PlayerStorageEntry>("PlayerStorageEntry")
        .Ref("fullTipRect", &PlayerStorageEntry::fullTipRect);
}
