#include "game/classes3/rules/PushRouter.h"

#include "game/classes1/land/LandRegistry.h"

PushRouter::PushRouter() {
    handlers_["game.land.config"] = &LandRegistry::OnLandConfig;
    handlers_["game.query.land.crop"] = &LandRegistry::OnQueryLandCrop;
}

void PushRouter::Dispatch(const ws_proto::GeneralMsgData& message) {
    auto it = handlers_.find(message.event());
    if (it != handlers_.end()) it->second(message);
}
