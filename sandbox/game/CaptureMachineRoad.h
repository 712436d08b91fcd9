#pragma once
// The capture machine driven from code, for script steps and tests: the machine's scene comes
// up and enters, the lever starts it, the draw goes to the server, the server's animals are
// handed to the machine, and frames run until it has dropped their capsules and finished. Every
// line goes to `print`:
//
//   CaptureMachineRoad road(frame, print);
//   auto r = road.Draw(drawId);  // "capture machine: entered"
//                                // "request: claw.random.reward 1"
//                                // "reply: 1 animal(s) [10102]"          (or "reply: error 30001")
//                                // "capture machine: 1 capsule(s) [rarity 1], shown 2.9 s after the lever"
//                                // "bag: 3601 100 -> 90"  (the item key the draw is paid in)
//   No reply within `seconds` (each phase has that much real time): "reply: none", the machine stops without prizes ("capture machine:
//   stopped without prizes").
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sandbox {

class CaptureMachineRoad {
public:
    struct Report {
        bool ok = false;  // capsules dropped for the server's animals and the result shown
        std::string error;
        std::vector<int32_t> models;    // the server's animals (item keys), in its order
        std::vector<int32_t> rarities;  // of the capsules dropped, in order
        double shownAfterLever = 0;     // seconds of real time
        int32_t costKey = 0;  // the item the draw is paid in (0: not known to the client)
        int64_t costBefore = 0, costAfter = 0;
    };

    CaptureMachineRoad(std::function<void()> frame, std::function<void(const std::string&)> print);
    Report Draw(int32_t drawId, double seconds = 15);

private:
    void Print(const std::string& line) const;
    std::function<void()> frame_;
    std::function<void(const std::string&)> print_;
};

}  // namespace sandbox
