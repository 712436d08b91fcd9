#pragma once
// Headless stand-in of the app's Java ad class ("{package}.adbridge.EngineAdBridge"): videos
// load when asked (or not, as scripted) and are shown as scripted views, answered by native
// messages to "AdBridge(Clone)". Main thread only.
#include <cstdint>
#include <string>

namespace engine {

class AdNetwork {
public:
    static constexpr const char* kObjectName = "AdBridge(Clone)";
    enum class View { WatchedToTheEnd, ClosedEarly, Fails };

    static void Install(const std::string& packageId);
    static void Uninstall();
    // Whether loadAd makes the video ready (and answers OnAdLoaded).
    static void SetLoads(bool loads);
    static void ScriptView(View view);
    static void SetLoadOnVideoClose(bool value);
    static bool IsLoaded(int32_t viewId);
    static int32_t Shows();
};

}  // namespace engine
