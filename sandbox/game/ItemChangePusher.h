#pragma once
// Grants on the server's own bag, each announced as one numbered "game.item.change" carrying the
// server's balance of every granted item (the client sets its counts from it). On command each
// push is sent twice, or the last one again (its same sequence id) after a reconnect. Also the
// server-side statistics push "stat.event.trigger". Thread-safe as GameServer is.
#include <cstdint>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "proto/game/response.pb.h"

namespace sandbox {
class GameServer;
}

namespace sandbox::game {

class ItemChangePusher {
public:
    using Gains = std::vector<std::pair<int32_t, int64_t>>;  // item key, amount (may be negative)

    explicit ItemChangePusher(GameServer& server) : server_(server) {}

    // Adds each amount to the user's item (a count never goes below 0), then pushes the change
    // with the new balances. Returns the push's sequence id.
    uint32_t Grant(int32_t userId, const Gains& gains, response::ChangeType type = response::Show,
                   const std::string& source = "sandbox");
    // Every later push sent twice with one sequence id.
    void SetDuplicate(bool duplicate);
    // The last push of the user sent again, unchanged; false when there was none.
    bool RepushLast(int32_t userId);
    // The server's count of the item.
    int64_t Count(int32_t userId, int32_t key);

    void PushStatEvent(int32_t userId, const std::string& facebook, const std::string& firebase, double value);

private:
    GameServer& server_;
    std::mutex mutex_;
    bool duplicate_ = false;
    std::vector<std::pair<int32_t, uint32_t>> last_;  // user, sequence id
};

}  // namespace sandbox::game
