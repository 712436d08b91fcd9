#pragma once
// What the main job's start-up and loop know of the session, for the steps.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace client {

struct Session {
    std::string entered;        // the land scene last entered
    std::string loginFailure;   // the message of the login-failure dialog, once shown
    bool socialConnected = false;
    bool returningPlayer = false;  // the data folder held a login of an earlier session
    int32_t socialSetups = 0;   // the social kit's set-ups (one per home entry)
    // Runs one frame of the player loop (the game's tick and the game connection), for steps
    // that drive the game through several frames at once.
    std::function<void()> frame;
    // Leaves the homeland's operations (set while they run): before another land is entered and
    // before the player loop stops.
    std::function<void()> leaveHomeland;
    void LeaveHomeland() {
        if (auto leave = std::move(leaveHomeland)) leave();
        leaveHomeland = nullptr;
    }
    // Run once before the player loop stops (the land left, what the steps made released).
    std::vector<std::function<void()>> atStop;
    void Stop() {
        LeaveHomeland();
        for (auto& f : atStop) f();
        atStop.clear();
    }

    static Session& Get();
};

}  // namespace client
