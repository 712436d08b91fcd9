#pragma once
// The birds, photo and fishing road driven from code, for tests and scripted runs, on the homeland
// scene of land 1001 (its packaged description and tables) over the game connection: a player
// holding tools (the rod is tool 203), a world camera aimed the way the player looks. Each call
// prints what it did, the requests sent, the server's answers and the bag through `print`.
//
//   BirdRoad road(frame, print);
//   road.Enter();   // "birds: land 1001, 3 birds perched (410 411 412), pond 420 with 3 fish; bag ..."
//   road.Photo();   // walks to the perches, opens the camera, shoots, sells: "photo: ..." lines
//   road.Scare();   // walks up to a perched bird: its crop collected, the fright reported
//   road.Fish();    // at the pond: confirm, cast, tap on the bite: "fish: ..." lines
//   road.Exit();
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class HomelandGame;
class CharacterPlayer;

namespace sandbox {

class BirdRoad {
public:
    static constexpr int32_t kPlayerId = 106;
    static constexpr int32_t kPond = 420;
    static constexpr int32_t kCoins = 101;
    // `frame` advances one frame of 1/60 s and pumps the connection; `print` takes each line.
    BirdRoad(std::function<void()> frame, std::function<void(const std::string&)> print);
    ~BirdRoad();

    // Plays on the live homeland scene when one runs (its player; Exit leaves it running), else
    // builds and enters a scene of its own; false when entered already or the scene cannot be made.
    bool Enter();
    // Photo mode by the perch cluster holding most birds: true when a shot was sold.
    bool Photo();
    // Walks within the warning range of a perched bird: true when it fled and its crop update left.
    bool Scare();
    // One fish landed at the pond: true when the catch went out as a crop update and was answered.
    bool Fish();
    void Exit();

    HomelandGame* Game() const;
    CharacterPlayer* Player() const;
    int64_t BagCount(int32_t key) const;
    std::string Bag() const;

private:
    void Print(const std::string& line) const;
    void Wait(float seconds);
    // Frames until `done` (each followed by up to 1 ms of real time while an answer is awaited),
    // false after `seconds` of real time.
    bool WaitFor(const std::function<bool()>& done, double seconds = 5);
    std::function<void()> frame_;
    std::function<void(const std::string&)> print_;
    struct State;
    std::unique_ptr<State> s_;
};

}  // namespace sandbox
