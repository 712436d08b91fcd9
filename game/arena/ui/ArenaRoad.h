#pragma once
// The arena driven from code, for script steps and tests: the hub from the home screen's arena
// entry, an opponent of the server's match list, the battle in "ArenaScene" played by the
// athletes, and the outcome as the server settled it (scores, stage, rank). Runs on the frame
// loop; every number it reports is the server's.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/tasks/Task.h"

class ArenaRankDialog;

class ArenaRoad {
public:
    // How long the road waits for the hub's own rank row after the battle (rank 0 then).
    static constexpr double kRankWaitSeconds = 10;
    // How long the road waits for the result dialog once the server settled.
    static constexpr double kResultWaitSeconds = 10;
    struct Report {
        bool ok = false;
        std::string error;                  // why it stopped, when not ok
        std::vector<std::string> requests;  // the events sent, in order
        std::string opponent;
        int64_t selfScore = 0, otherScore = 0;  // the battle's totals from the finish reply
        bool won = false;
        int32_t beforeScore = 0, afterScore = 0, scoreChange = 0;
        int32_t stage = 0;  // of the new score, 0 when no stage holds it
        int32_t rank = 0;   // the own row of the hub's rank list after the battle, 0 unknown
    };

    // Registers the arena dialogs' templates (once). The arena scene is the client's, registered
    // at start-up with its other scenes (`ArenaSceneRoot::Register`).
    static void Register();
    // Opens the hub as the home screen's arena button does; null when it cannot be shown.
    static ArenaRankDialog* OpenHub();
    // Opens the match selection dialog and taps the card of the match list's opponent at `index`;
    // false (logged, the dialog closed) when there is none or the pick was refused (off season, no
    // ticket, a start in flight).
    static bool PickMatch(size_t index = 0, std::string* opponent = nullptr);
    // The whole road: hub, pick, battle in the arena scene, the result dialog, back in the hub
    // with its own rank row. Gives up after `timeoutSeconds` of real time.
    static engine::Task<Report> Play(size_t opponentIndex = 0, double timeoutSeconds = 300);
    // One line per fact, for the step's output.
    static std::string Format(const Report& report);
};
