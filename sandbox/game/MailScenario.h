#pragma once
// The sandbox game server's mail: one player's fixture mails (a notice, a reward mail with coins
// and an animal, a model mail, one for another player, one expired), the "mail.sync" after login
// and the server's rules for "mail.claim" and "mail.delete". Handle gives the messages to send;
// Serve hooks the scenario onto a GameServer (requests in, pushes out, claimed items into the
// player's bag record).
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class MailScenario {
public:
    static constexpr uint64_t kNotice = 1, kReward = 2, kModel = 3, kOther = 4, kExpired = 5;
    static constexpr int32_t kCoinId = 1, kCoinType = 1, kCoins = 100;
    static constexpr int32_t kAnimalModel = 802, kAnimalType = 2;
    static constexpr int32_t kErrBadRequest = 40002;
    static constexpr int32_t kErrNoMail = 40003;

    MailScenario(int32_t userId, int64_t now);

    // "mail.sync" with every mail the server keeps for the player.
    ws_proto::GeneralMsgData SyncPush() const;
    // A new mail: an Add "mail.change".
    ws_proto::GeneralMsgData AddMail(const response::MailItem& mail);

    // "mail.claim" {mailId}: a new mail (0: every new mail the player sees) is granted once and
    // set to status 1; the messages are the Update "mail.change" of those mails and the reply
    // "mail.claim" with what was granted. A mail that is not new, gone or not the player's gives
    // only the reply without items. "mail.delete": the read mails the player sees are dropped
    // (a Delete "mail.change"). An operation seen before gives nothing; a request that does not
    // decode gives its event with an error code.
    std::vector<ws_proto::GeneralMsgData> Handle(const std::string& operation, const std::string& event,
                                                 const std::string& data);

    void Serve(sandbox::GameServer& server);

    int64_t Bag(int32_t id, int32_t type) const;
    int32_t Grants() const;
    int32_t Status(uint64_t mailId) const;  // -1 when gone

private:
    bool Visible(const response::MailItem& mail) const;

    int32_t userId_;
    int64_t now_;
    mutable std::mutex mutex_;
    std::map<uint64_t, response::MailItem> mails_;
    std::map<std::pair<int32_t, int32_t>, int64_t> bag_;
    std::set<std::string> operations_;
    int32_t grants_ = 0;
};

}  // namespace sandbox::game
