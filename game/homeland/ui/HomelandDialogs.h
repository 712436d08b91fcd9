#pragma once
// The templates "Dialog/<Name>" of the dialogs the homeland's entities open (building upgrade, buy
// confirmation, resource shortage, farm entry, field) and the upgrade button other domains'
// dialogs carry: each opener registers them before opening one, so a scene without them still
// opens them.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "proto/public/public.pb.h"
#include "game/homeland/ui/BuildingUpgradeDialog.h"
#include "game/shop/ui/BuyConfirmDialog.h"
#include "game/crafting/ui/FieldDialog.h"
#include "ui/dialogs/Dialog.h"

namespace HomelandDialogs {
// Registers each of those templates that is not registered yet.
void RegisterTemplates();
}  // namespace HomelandDialogs
