#pragma once
// The clan order's period reward: whether one waits, and the settlement request.
#include <functional>

namespace ws_proto {
class Req;
}
namespace Core::Model::Social {
struct SocialClanOrderData;
}

class ClanOrderSettlement {
public:
    // The request queue (`RequestSender.Enqueue`), wired by the game-server connection.
    static inline std::function<void(ws_proto::Req)> Sender;

    static Core::Model::Social::SocialClanOrderData& GetOrderData();
    // `canClaimPid` above 0.
    static bool CanClaim();
    // "guild.rank.settlement" with an empty body.
    static void RequestSettlement();
};
