#pragma once
// The survival loop driven from code, for tests and scripted runs: the adventure land's scene
// with its player (id 106), entered over the game connection; a scripted "Movement" joystick walks the
// player to points; Act taps the open farm prompt's confirm and lets the frames run. Every batch
// sent, every server answer, the plot stages and the bag are printed through `print`.
//
//   SurvivalRoad road(frame, print);
//   road.EnterSurvival();                 // "enter_survival: land 7 (type 1), 10 plots, bag 1101=0 2101=0"
//   road.MoveTo(7, 3);                    // "move_to (7.0, 3.0): at (6.8, 3.0)" ... the prompt opens
//   road.Act();                           // "act: confirm tool 803 seed 1101" then the walk farms
//   road.ExitSurvival();
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Joystick;
class GameObject;
}
class CharacterPlayer;
class AdventureGame;
class CoreGame;
class FarmEnterDialog;

namespace sandbox {

class SurvivalRoad {
public:
    static constexpr int32_t kPlayerId = 106;
    // `frame` advances the game one frame of 1/60 s (and pumps the connection); `print` takes
    // each line.
    SurvivalRoad(std::function<void()> frame, std::function<void(const std::string&)> print);
    ~SurvivalRoad();

    // Enters the adventure game of the active scene (the client's "CoreScene_Adventure" built it
    // from the player's land of type 1; without one, the same scene is built here first). False
    // when it is already entered or cannot be built.
    bool EnterSurvival();
    // Walks towards (x, z) until within `reach` (false after `seconds`), then releases the stick.
    bool MoveTo(float x, float z, float reach = 0.25f, float seconds = 20);
    // Holds the stick in a direction for the given time, then releases it.
    void Hold(float dx, float dz, float seconds);
    // Taps the open farm prompt's confirm (printed; false when none is open), then runs frames
    // for `seconds`.
    bool Act(float seconds = 0);
    // Runs frames for the given time.
    void Wait(float seconds);
    void ExitSurvival();

    CharacterPlayer* Player() const { return player_; }
    CoreGame* Game() const;
    FarmEnterDialog* Prompt() const;
    // "300:1 301:1 ..." the plots' stages.
    std::string PlotStages() const;
    // The bag's count of an item key (the player's record).
    int64_t BagCount(int32_t key) const;
    std::string Bag() const;
    int batchesSent = 0, answers = 0;

private:
    static AdventureGame* SceneGame();
    void Print(const std::string& line) const;
    std::function<void()> frame_;
    std::function<void(const std::string&)> print_;
    engine::Joystick* stick_ = nullptr;
    CharacterPlayer* player_ = nullptr;
    uint64_t answerSub_ = 0;
    struct Scene;
    std::unique_ptr<Scene> scene_;
};

}  // namespace sandbox
