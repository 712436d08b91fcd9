/*
 * Defines the shared land services and their resets; LandDetail and MapData are replaced with new
 * objects, so code can use them before a land loads.
 */
#include "game/homeland/HomelandContext.h"

#include "game/homeland/LandDetail.h"
#include "engine/core/GameObject.h"
#include "game/items/FlightStart.h"

namespace {
// The initialiser exists for its side effect at program start. The lambda reads Canvas when
// called, so it follows later changes.
const bool canvasInstalled =
    (FlightStart::InstallLandCanvas([] { return dynamic_cast<engine::Component*>(HomelandContext::Canvas); }), true);
}  // namespace

std::shared_ptr<HomelandLogic> HomelandContext::Logic;
std::shared_ptr<ElementOperateDispatcher> HomelandContext::Dispatcher;
std::shared_ptr<ProductCountSync> HomelandContext::ProductSync;
std::shared_ptr<LandDetail> HomelandContext::LandDetail = std::make_shared<::LandDetail>();
std::shared_ptr<MapEntityStore> HomelandContext::MapData = std::make_shared<::MapEntityStore>();
IHomelandGame* HomelandContext::Game = nullptr;
IHomelandCanvas* HomelandContext::Canvas = nullptr;

void HomelandContext::Reset() {
    Logic.reset();
    Dispatcher.reset();
    ProductSync.reset();
    LandDetail = std::make_shared<::LandDetail>();
    MapData = std::make_shared<::MapEntityStore>();
    Game = nullptr;
    Canvas = nullptr;
}

void HomelandContext::Clear() {
    // Emptied before being dropped, because other holders of the shared store would otherwise keep
    // its entries.
    if (MapData) MapData->Clear();
    Reset();
}
