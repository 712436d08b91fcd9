#pragma once
// The game's side of the social kit: the host hooks (server clock, tips, avatar profiles, the
// red-dot tree, module unlocks) and the connection environment (login, platform), filled from
// the game's own services; then the kit's set-up each time the game enters its home.
#include <functional>

class SocialStartup {
public:
    // Fills DefaultSocialSdkSettings' hooks and SocialHostEnvironment from the game.
    static void InstallHooks();
    // Opens the player's social database and sets the kit up on the application instance's
    // object (connecting the social WebSocket); `onConnected` runs once it is connected,
    // `beforeConnect` once the database is open, before the connection starts.
    static void OnEnterHome(std::function<void()> onConnected = {}, const std::function<void()>& beforeConnect = {});
};
