/*
 * Remembers the node name and hands the dot object to the red-dot service.
 */
#include "game/kit/ui/RedDotInstance.h"

#include "game/app/RedDotService.h"

void RedDotInstance::Init(std::string_view strNode, RedDotManager::OnPointNumChange callBack) {
    node_ = std::string(strNode);
    RedDotService::Instance().Bind(strNode, std::move(callBack), redDotUI.Get());
}
