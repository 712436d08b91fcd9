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
    int32_t socialSetups = 0;   // the social kit's set-ups (one per home entry)
    // Downloaded configuration models: how often the embedded configuration server served each
    // (null against real servers).
    std::function<int32_t(const std::string& model)> configRequests;

    static Session& Get();
};

}  // namespace client
