/*
 * Collects handler rows in a process-wide list and copies them into each router as it is
 * constructed, so dispatch needs only the router's own map.
 */
#include "game/app/PushRouter.h"

#include "game/items/ItemChangeHandler.h"
#include "game/app/StatEventRelay.h"

std::vector<std::pair<std::string, PushRouter::Handler>>& PushRouter::Rows() {
    static std::vector<std::pair<std::string, Handler>> rows;
    return rows;
}

void PushRouter::Add(std::string eventName, Handler handler) { Rows().emplace_back(std::move(eventName), std::move(handler)); }

PushRouter::PushRouter() {
    handlers_["game.item.change"] = &ItemChangeHandler::OnItemChange;
    handlers_["stat.event.trigger"] = &StatEventRelay::OnStatEvent;
    // Applied after the two built-in rows, so an added row for the same event replaces a built-in
    // handler too.
    for (const auto& [eventName, handler] : Rows()) handlers_[eventName] = handler;
}

void PushRouter::Dispatch(const ws_proto::GeneralMsgData& message) {
    auto it = handlers_.find(message.event());
    if (it != handlers_.end()) it->second(message);
}
