#pragma once
// The activity island's land progress on the sandbox: an activity land record (key 12) holding
// the land's progress with the thresholds 100, 250 and 500. Tile unlocks on the land raise the
// progress by one a tile; each threshold reached is granted once.
#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace Core::Model::Base {
struct UserData;
}

namespace sandbox {

class IslandProgress {
public:
    static constexpr int32_t kIslandType = 12;
    static constexpr int32_t kThresholds[] = {100, 250, 500};
    // The reward of each threshold: this many of kRewardItem.
    static constexpr int64_t kRewards[] = {20, 50, 100};
    static constexpr int32_t kRewardItem = 101;

    // The island record for `landId` in [start, end) (end -1: open-ended), at `progress` points,
    // the thresholds at or below it already granted.
    static void Seed(::Core::Model::Base::UserData& user, int32_t landId, int64_t start, int64_t end, int32_t progress);
    // `tiles` newly unlocked on `landId`: raises the progress of the island holding it, grants the
    // thresholds reached and not yet granted (`grant(itemKey, count)`), and adds the changed record
    // as path -> MessagePack value to `records`. Nothing for a land no island holds or 0 tiles.
    static void OnTilesUnlocked(::Core::Model::Base::UserData& user, int32_t landId, int32_t tiles,
                                const std::function<void(int32_t key, int64_t count)>& grant,
                                std::map<std::string, std::string>& records);
};

}  // namespace sandbox
