#pragma once
// Events of the ranked lists: whether a list is waiting for its data.
struct RankLoadingChanged {
    bool loading = false;
};
