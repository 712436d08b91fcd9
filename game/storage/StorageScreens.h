#pragma once
// The storage screen other systems open: the player's storage over the screen; the warehouse's
// head view other domains' scenes put on a warehouse.
namespace engine {
class GameObject;
}
class WareHouseTopInfo;

void OpenPlayerStorage();
// The component types of the storage's entry on the home screen.
void RegisterStorageHomeTypes();
// A warehouse's head view (its revenue text under "Revenue") on `head`.
WareHouseTopInfo* AddWarehouseHeadInfo(engine::GameObject& head);
