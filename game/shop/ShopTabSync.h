#pragma once
// The shop's tabs and windows from the game server's "game.shop.tab.sync" push, kept in the
// current user data. Main thread only.
#include "proto/general_proto_msg.pb.h"

namespace response {
class ShopTabResp;
}
namespace Core::Model::Shop {
struct ShopTabDataBundle;
}

class ShopTabSync {
public:
    static ::Core::Model::Shop::ShopTabDataBundle& GetData();
    // Replaces both lists (windows numbered per tab) and publishes ShopTabsUpdatedEvent.
    static void ApplyTabs(const response::ShopTabResp& message);
    // "game.shop.tab.sync": a payload that does not decode is logged and changes nothing.
    static void OnShopTabs(const ws_proto::GeneralMsgData& message);
};
