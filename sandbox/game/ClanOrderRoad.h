#pragma once
// The clan order road driven from code, for script steps and tests: the order tab is opened
// over the player's records, the chest of the highest reached unclaimed stage is tapped, frames
// run until the server's answer; then the claimed progress, the chests and the bag. Every line
// goes to `print`:
//
//   ClanOrderRoad road(frame, print);
//   auto r = road.ClaimReached();  // "clan order: progress 250, claimed 0, stages [100, 200, 300]"
//                                  // "tap: chest 200"
//                                  // "request: activity.claim {claimType 1, taskClaim{taskId 2, taskStage 2}}"
//                                  // "reply: claimed up to 200"   (or "reply: refused, error 63001")
//                                  // "chests: 100 Open_Idle, 200 Open_Idle, 300 Close_Idle"
//                                  // "bag: coins 1030 (+30)"
//   Nothing reached: "clan order: progress 50, claimed 0, stages [100, 200, 300], nothing to claim".
//   No order activity: "clan order: no order activity or task, nothing sent".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sandbox {

class ClanOrderRoad {
public:
    static constexpr int32_t kCoinKey = 101;
    struct Report {
        bool ok = false;  // the tapped stage was claimed
        std::string error;
        int64_t progress = 0;
        int64_t claimedBefore = 0, claimedAfter = 0;  // claimed progress
        int64_t tapped = 0;                           // the chest's threshold (0: none)
        int32_t asked = 0;                            // the stage number sent (0: nothing sent)
        int64_t coinsBefore = 0, coinsAfter = 0;
        std::vector<std::string> chests;  // "<threshold> <clip>"
    };

    ClanOrderRoad(std::function<void()> frame, std::function<void(const std::string&)> print);
    Report ClaimReached(double seconds = 10);
    static std::string Format(const Report& report);

private:
    void Print(const std::string& line) const;
    std::function<void()> frame_;
    std::function<void(const std::string&)> print_;
};

}  // namespace sandbox
