#include "game/classes3/rules/PushRouter.h"

#include <string_view>

#include "game/classes3/services/MailStore.h"

namespace {
struct Route {
    std::string_view event;
    void (*handler)(const ws_proto::GeneralMsgData&);
};
constexpr Route kRoutes[] = {
    {"mail.sync", &MailStore::OnMailSync},
    {"mail.change", &MailStore::OnMailChange},
};
}  // namespace

void PushRouter::Dispatch(const ws_proto::GeneralMsgData& message) {
    for (const Route& route : kRoutes)
        if (route.event == message.event()) {
            route.handler(message);
            return;
        }
}
