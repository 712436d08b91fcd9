#pragma once
// The scene changes the mini-games' dialogs and panels ask for (the harvest settlement's Again
// and Quit, the race result's restart and exit, the play button's mini-game scene), handed to
// LandSceneSwitcher and the scene loader. Each change tells its done callback "" once the new
// scene is entered, else the error; a failure nobody hears is logged.
#include <functional>
#include <string>

class MiniGameSceneHooks {
public:
    using Done = std::function<void(const std::string& error)>;

    // Sets the hooks; called once by the application's start-up.
    static void Install();
};
