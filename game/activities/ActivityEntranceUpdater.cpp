/*
 * Feeds an activity entrance's counter from the storage's total and vibrates on refresh.
 */
#include "game/activities/ActivityEntranceUpdater.h"

#include "game/items/ItemStorageAccess.h"
#include "game/kit/Haptics.h"
#include "protocol/model/ItemKey.h"

void ActivityEntranceUpdater::SetItem(int32_t itemKey) {
    Item = protocol::ItemFromKey(itemKey, ItemStorageAccess::GetTotalCount(itemKey));
    ShowCount(Item->count());
}

void ActivityEntranceUpdater::Refresh() {
    // The qualified call is needed: the override of CaptureTarget calls Refresh, so an unqualified
    // one would recurse without end.
    ResourceUIUpdater::CaptureTarget();
    Haptics::Vibrate(10, Haptics::Style::Soft);
}
