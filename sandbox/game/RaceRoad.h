#pragma once
// The race driven from code, for script steps and tests: the phone's mini-games list, the
// race's entry, its ranking list's play button, the race scene "MiniGameScene_1", the race
// played with the "Movement" stick held towards a guide point 6 units ahead on the track (or
// left alone), until a result panel shows; then the server's answer and the bag. Every line
// goes to `print`:
//
//   RaceRoad road(frame, print);
//   auto r = road.Play();        // "race: mini-games list: 1 game(s); race entry chosen"
//                                // "race: entered MiniGameScene_1 (track MapRoot_1003)"
//                                // "settle sent: gameplay.common.settle {gameType 1, rank 1}"
//                                // "settle answer: gameType 1 score 30"
//                                // "panel: victory, rank 1st, time 41.57S, score +30"
//                                // "bag: coins 30 (+30)"
//   road.Exit();                 // "race: exit to <the land scene>"
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class RuzadAzurUrazade;

namespace sandbox {

class RaceRoad {
public:
    static constexpr int32_t kCoinKey = 101;
    struct Report {
        bool ok = false;
        std::string error;
        bool victory = false;
        int32_t rankSent = -1;  // the settle request's rank
        std::optional<int64_t> score;  // the server's answer
        std::string panel;      // what the panel shows
        int64_t coinsBefore = 0, coinsAfter = 0;
        double raceSeconds = 0;  // game time from entering the scene to the panel
    };

    RaceRoad(std::function<void()> frame, std::function<void(const std::string&)> print);
    ~RaceRoad();

    // Registers the race scene and the dialogs it needs and wires the scene changes through the
    // scene loader (the land scene to return to is the one loaded when the race starts).
    static void Register();
    // The whole road; `steer` false leaves the stick alone (the clock then runs out). A track
    // name (e.g. "Map/MapRoot_1002") fixes the track. Gives up after `seconds` of game time.
    Report Play(bool steer = true, std::optional<std::string> track = std::nullopt, double seconds = 200);
    // Taps the shown panel's exit and waits for the land scene; false when none is shown.
    bool Exit(double seconds = 10);
    // Frames until the server's answer to this race's settle arrived (after a dropped link).
    bool AwaitAnswer(double seconds);

    static std::string Format(const Report& report);
    int64_t Coins() const;
    static RuzadAzurUrazade* Manager();

private:
    void Print(const std::string& line) const;
    void Frames(double seconds, const std::function<bool()>& until);
    void Steer();
    std::function<void()> frame_;
    std::function<void(const std::string&)> print_;
    Report report_;
    uint64_t listener_ = 0;
};

}  // namespace sandbox
