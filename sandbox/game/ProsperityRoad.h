#pragma once
// The prosperity road's claim driven from code, for script steps and tests: the prosperity
// activity's task, the highest reached range above the claimed stage, its claim, frames until the
// server's answer; then the claimed stage and the bag. Every line goes to `print`:
//
//   ProsperityRoad road(frame, print);
//   auto r = road.ClaimReached();  // "prosperity: 250, claimed stage 0, reached stage 2"
//                                  // "request: activity.claim {claimType 1, taskClaim{taskStage 2}}"
//                                  // "reply: claimed stage 2"   (or "reply: refused, error 62001")
//                                  // "bag: coins 30 (+30)"
//   Nothing reached: "prosperity: 50, claimed stage 0, nothing to claim", nothing sent.
#include <cstdint>
#include <functional>
#include <string>

namespace sandbox {

class ProsperityRoad {
public:
    static constexpr int32_t kCoinKey = 101;
    struct Report {
        bool ok = false;  // the asked stage was claimed
        std::string error;
        int32_t prosperity = 0;
        int64_t stageBefore = 0, stageAfter = 0;
        int32_t asked = 0;  // 0: nothing sent
        int64_t coinsBefore = 0, coinsAfter = 0;
    };

    ProsperityRoad(std::function<void()> frame, std::function<void(const std::string&)> print);
    Report ClaimReached(double seconds = 10);
    static std::string Format(const Report& report);

private:
    void Print(const std::string& line) const;
    std::function<void()> frame_;
    std::function<void(const std::string&)> print_;
};

}  // namespace sandbox
