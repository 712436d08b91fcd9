#pragma once
// The player's daily friend gifts: what may still be sent, and the send and claim requests.
// Nothing changes locally; the counters follow the server's pushes.
#include <functional>
#include <string>
#include <vector>

namespace ws_proto {
class Req;
}
namespace Core::Model::Social {
struct SocialGiftSendData;
}

class GiftService {
public:
    // The request queue (`RequestSender.Enqueue`), wired by the game-server connection.
    static inline std::function<void(ws_proto::Req)> Sender;

    static Core::Model::Social::SocialGiftSendData& GetGiftData();
    static int GetDailyMax();
    static bool IsDailyLimitReached();
    // `playerLimit` minus the gifts sent to that user today; may be 0 or below.
    static int GetRemainingFor(const std::string& userId);
    static bool IsPlayerLimitReached(const std::string& userId);
    // "user.gift.send" {userId}.
    static void SendGift(const std::string& userId);
    // "user.gift.claim" {ids}, sent even when empty.
    static void ClaimGifts(const std::vector<std::string>& ids);
};
