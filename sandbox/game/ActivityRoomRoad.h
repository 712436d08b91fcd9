#pragma once
// A room activity driven from code, for script steps and tests: the join (when not joined) with
// the activity's rank dialog opened at once, the server's sync into the joined state, the
// room's rank page as the dialog's list shows it; then, with a room scenario, the period ended
// by the server and the waiting rank reward claimed from the dialog's claim button. Every line
// goes to `print`:
//
//   ActivityRoomRoad road(frame, print);
//   auto r = road.Play("ladybug2", &server, &rooms, user);
//        // "room ladybug2: state UnJoin, entrance 'ui_activity_common_button_start'; join sent:
//        //  activity.join {actId ladybug2, templateType 2}"
//        // "room ladybug2: state Join, rank 30"
//        // "rank page: 30 row(s): #1 Rival1 980, #2 Rival2 960, #3 Rival3 940, ...; own #30 Player"
//        // "claim sent: activity.claim {claimType 2, actId ladybug2, pid 1}"
//        // "claim: bag: coins 0 -> 50"
#include <cstdint>
#include <functional>
#include <string>

namespace sandbox {
class GameServer;
namespace game {
class ActivityRoomScenario;
}

class ActivityRoomRoad {
public:
    struct Report {
        bool ok = false;
        std::string error;
        std::string join;  // the join sent, empty when already joined
        int32_t state = -1, rank = 0;
        int32_t rows = 0;
        std::string page;  // the rank page as printed
        std::string claim;  // the claim sent
        int64_t coinsBefore = 0, coinsAfter = 0;
    };
    ActivityRoomRoad(std::function<void()> frame, std::function<void(const std::string&)> print);
    static void Register();
    Report Play(const std::string& actId, GameServer* server = nullptr, game::ActivityRoomScenario* rooms = nullptr, int32_t user = 0,
                double seconds = 10);

private:
    void Print(const std::string& line) const;
    void Frames(double seconds, const std::function<bool()>& until);
    std::function<void()> frame_;
    std::function<void(const std::string&)> print_;
};

}  // namespace sandbox
