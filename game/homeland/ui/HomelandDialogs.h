#pragma once
// The homeland's dialogs as the scene opens them (least form: each keeps its context; their
// templates "Dialog/<Name>" are registered by RegisterTemplates when the scene has none).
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
// Registers the four templates above where none is registered yet.
void RegisterTemplates();
}  // namespace HomelandDialogs
