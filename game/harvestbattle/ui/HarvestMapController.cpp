/*
 * Draws map ids and keeps at most one map view loaded, since each load unloads the old one first.
 */
#include "game/harvestbattle/ui/HarvestMapController.h"

#include "engine/core/RandomSource.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/ui/HarvestMapQueries.h"

int32_t HarvestMapPicker::RandomMapId() { return random_.Next(1, HarvestConstants::kMapCount + 1); }

HarvestMapController::HarvestMapController(engine::IRandomSource& random)
    : picker_(random), holder_(std::make_unique<HarvestMapLoader>()) {}

HarvestMapController::~HarvestMapController() = default;

bool HarvestMapController::Load(int32_t mapId) {
    // The old map goes first, so a failed load leaves none.
    Unload();
    return holder_->Load(mapId);
}

void HarvestMapController::Unload() { holder_->Unload(); }
