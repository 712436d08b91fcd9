#pragma once
// The phone's tasks app driven from code, for script steps and tests: the app opened, a task
// filled (when a sandbox scenario is given, its server moves the progress), the claim button of
// the filled row tapped, then the server's reply and the bag. Every line goes to `print`:
//
//   TasksRoad road(frame, print);
//   auto r = road.Play(&server, &activities, user);
//                         // "tasks: 3 row(s): #1 0/30, #2 0/30, #3 0/30"
//                         // "tasks: the server moved task 1 to 30"
//                         // "request: activity.claim {claimType 1, actId task1, pid 1, taskId 1, taskStage 3}"
//                         // "reply: game.activity.claim claimType 1 rewards 1x30"
//                         // "bag: coins 0 -> 30 (+30); task 1 claimed 3 of 3"
#include <cstdint>
#include <functional>
#include <string>

namespace sandbox {
class GameServer;
namespace game {
class ActivityScenario;
}

class TasksRoad {
public:
    static constexpr int32_t kCoinKey = 101;
    struct Report {
        bool ok = false;
        std::string error;
        int32_t rows = 0;
        bool allClaimed = false;  // the list is its "all claimed" row alone
        int32_t taskId = 0;
        std::string request;  // the claim sent, as printed
        std::string reply;    // the server's answer, as printed
        int32_t errCode = 0;
        int64_t coinsBefore = 0, coinsAfter = 0;
        int64_t claimedStage = 0;  // the row's task after the answer
    };

    TasksRoad(std::function<void()> frame, std::function<void(const std::string&)> print);
    ~TasksRoad();

    // Registers the tasks app's templates (once).
    static void Register();
    // Opens the app (on the phone's screen when it is up); false when it cannot be shown.
    bool Open();
    // The whole road. With a scenario the server fills the first unfilled task when none is
    // filled; without one a filled task must be there. Gives up after `seconds` of game time.
    Report Play(GameServer* server = nullptr, game::ActivityScenario* activities = nullptr, int32_t user = 0,
                double seconds = 10);
    // The same with the server's filling asked of `fill` (task id, progress to add): the task's
    // progress after it.
    using Fill = std::function<int64_t(int32_t taskId, int64_t add)>;
    Report Play(const Fill& fill, double seconds = 10);
    static std::string Format(const Report& report);
    static int64_t Coins();

private:
    void Print(const std::string& line) const;
    void Frames(double seconds, const std::function<bool()>& until);
    std::function<void()> frame_;
    std::function<void(const std::string&)> print_;
};

}  // namespace sandbox
