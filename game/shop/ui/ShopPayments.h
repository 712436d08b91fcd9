#pragma once
// The game's payment executor, handed to the payment kit once the first game connection is set
// up: its requests go over the game channel, the server's answers ("shop.order.create",
// "shop.order.verify") come back through the push routing, its waits show the loading dialog and
// its time-outs the common message box; a verified purchase is published to the shop's listeners.
#include <functional>
#include <memory>
#include <string>

namespace Game::Classes3 {
class PaymentExecutor;
}
namespace ws_proto {
class GeneralMsgData;
}

class ShopPayments {
public:
    using Send = std::function<void(const std::string&)>;
    static constexpr double kTimeoutSeconds = 12.0;

    // Makes the executor over `send` and hands it to the payment kit, unless the kit holds the
    // one made before.
    static void Install(Send send);
    static bool Installed();
    static Game::Classes3::PaymentExecutor* Executor();
    // A pushed answer to one of the executor's requests.
    static void OnPush(const ws_proto::GeneralMsgData& message);
    // Forgets the executor (tests).
    static void Reset();
};
