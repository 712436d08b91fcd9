#pragma once
// Configuration of one KCP client: server address, cookie, engine tuning, time-outs, header
// size, reconnect timing and the optional automatic reconnection settings.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace Vantor::Framework::Network::Client {
class AutoReconnectConfig;
}

namespace Vantor::Framework::Network::Kcp {

class KcpConfig {
public:
    KcpConfig(std::string host, int32_t port, std::optional<std::vector<uint8_t>> cookie, bool streamMode,
              int32_t noDelay, int32_t interval, int32_t fastResend, bool noCongestionWindow, uint32_t sendWindowSize,
              uint32_t receiveWindowSize, int32_t mtu, uint32_t maxRetransmits, int32_t timeout,
              int32_t pingSendInterval)
        : StreamMode(streamMode),
          Mtu(mtu),
          NoDelay(noDelay),
          Interval(interval),
          FastResend(fastResend),
          NoCongestionWindow(noCongestionWindow),
          SendWindowSize(sendWindowSize),
          ReceiveWindowSize(receiveWindowSize),
          MaxRetransmits(maxRetransmits),
          Timeout(timeout),
          PingSendInterval(pingSendInterval),
          Host(std::move(host)),
          Port(port),
          Cookie(std::move(cookie)) {}

    // The game's tuning: message mode, no-delay 1, interval 10, fast resend 2, no congestion
    // window, windows 1024/1024, MTU 1400, 20 transmissions, time-out 5000 ms, ping every 2000 ms.
    static std::shared_ptr<KcpConfig> GameDefaults(std::string host, int32_t port,
                                                   std::optional<std::vector<uint8_t>> cookie) {
        return std::make_shared<KcpConfig>(std::move(host), port, std::move(cookie), false, 1, 10, 2, true, 1024, 1024,
                                           1400, 20, 5000, 2000);
    }

    bool StreamMode;
    int32_t Mtu;
    int32_t NoDelay;
    int32_t Interval;
    int32_t FastResend;
    bool NoCongestionWindow;
    uint32_t SendWindowSize;
    uint32_t ReceiveWindowSize;
    uint32_t MaxRetransmits;
    uint32_t HeaderSize = 3;
    int32_t Timeout;
    int32_t PingSendInterval;
    std::string Host;
    int32_t Port;
    std::optional<std::vector<uint8_t>> Cookie;
    // Optional check of the connected acknowledgement's body.
    std::function<bool(const std::vector<uint8_t>&)> ConnectFunc;
    // Bytes of received data messages that may wait for the main thread; beyond it the session
    // ends with an error (and automatic reconnection takes over). 0: no bound.
    int64_t MaxReceiveBacklogBytes = 64ll << 20;

    float DefaultWaitTime() const { return defaultWaitTime_; }
    void SetDefaultWaitTime(float v) { defaultWaitTime_ = v; }
    float NextWaitTimeStep() const { return nextWaitTimeStep_; }
    void SetNextWaitTimeStep(float v) { nextWaitTimeStep_ = v; }
    const std::shared_ptr<Client::AutoReconnectConfig>& AutoReconnectConfig() const { return autoReconnectConfig_; }
    void SetAutoReconnectConfig(std::shared_ptr<Client::AutoReconnectConfig> v) { autoReconnectConfig_ = std::move(v); }

private:
    float defaultWaitTime_ = 3.0f;
    float nextWaitTimeStep_ = 5.0f;
    std::shared_ptr<Client::AutoReconnectConfig> autoReconnectConfig_;
};

}  // namespace Vantor::Framework::Network::Kcp
