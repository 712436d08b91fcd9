#pragma once
// The game's entry for its own named analytics events.
#include <string>

class GameAnalytics {
public:
    static void SendEvent(const std::string& eventName, const std::string& ext = {}, const std::string& info = {});
    static std::string EmptyText() { return {}; }
};
