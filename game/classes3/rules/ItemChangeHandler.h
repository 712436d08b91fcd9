#pragma once
// "game.item.change": the server's new balances go to the player's item store first, then the
// shop presents what was gained, activities hear of it, and ItemChangeEvent is published.
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

struct ItemChangeEvent {
    response::ItemChangeInfo info;
};

class ItemChangeHandler {
public:
    // A payload that does not decode is logged and changes nothing.
    static void OnItemChange(const ws_proto::GeneralMsgData& message);
    static void Apply(const response::ItemChangeInfo& info);
};
