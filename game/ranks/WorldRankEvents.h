#pragma once
// What the mini-games' world ranking dialog and its list tell each other on the event bus.
#include <cstdint>
#include <memory>

namespace response {
class GameplayRankResp;
}

enum class NetworkState : int32_t { Network = 0, NoNetwork = 1 };

struct RankLoadingEvent {
    bool Show = false;
};
struct NetworkStateEvent {
    NetworkState State = NetworkState::Network;
};
struct GameplayRankEvent {
    std::shared_ptr<const response::GameplayRankResp> Resp;
};
