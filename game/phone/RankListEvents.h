#pragma once
// Events of the ranked lists: whether a list is waiting for its data.
struct RankLoadingChanged {
    bool loading = false;
};

enum class RankNetworkState : int32_t { Network = 0, NoNetwork = 1 };

struct RankNetworkChange {
    RankNetworkState state = RankNetworkState::Network;
};
