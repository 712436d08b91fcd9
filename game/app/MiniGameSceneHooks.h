#pragma once
// The scene changes the mini-games' dialogs and panels ask for (the harvest settlement's Again
// and Quit, the race result's restart and exit, the play button's mini-game scene), handed to
// LandSceneSwitcher and the scene loader. Each change tells its done callback "" once the new
// scene is entered, else the error; a failure nobody hears is logged. The mini-games add the
// code that hands these changes to their dialogs; Install runs it.
#include <functional>
#include <string>

class MiniGameSceneHooks {
public:
    using Done = std::function<void(const std::string& error)>;

    static void EnterScene(const std::string& scene, Done done);
    static void EnterLandScene(Done done);
    static void LoadScene(const std::string& scene, Done done);

    // Adds a mini-game's installer (once, at start-up); Install runs them in the order added.
    static void Add(std::function<void()> install);
    // Sets the hooks; called once by the application's start-up.
    static void Install();
};
