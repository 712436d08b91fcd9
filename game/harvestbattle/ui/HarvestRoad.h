#pragma once
// The harvest battle driven from code, for script steps and tests: a seeded battle on a chosen
// map with a simple steering policy for the player (towards the nearest plant), played for a
// number of battle seconds (the battle's own clock, computed at once or a number of ticks a
// frame), then the exit's Quit when it still runs; the one settle goes out through the game
// connection and the road waits for the server's score and reads the bag's coins. The battle's map view and harvester views follow it
// frame by frame; they only read it, so a seed plays the same battle with or without them.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/tasks/Task.h"

class HarvestCoreMgr;

class HarvestRoad {
public:
    static constexpr int32_t kCoinKey = 101;
    struct Options {
        int32_t seed = 3;
        std::optional<int32_t> mapId = 3;  // none: drawn from the seed
        double seconds = 30;               // of battle; 120 or more plays to the end
        double timeoutSeconds = 30;        // real time to wait for the server's answer
        bool views = true;                 // the map view and harvester views follow the battle
        int32_t ticksPerFrame = 0;         // Play's battle ticks between frames; 0: all in one
    };
    struct Report {
        bool ok = false;
        std::string error;
        int32_t mapId = 0;
        int32_t rows = 0;          // rank rows made by the end of the countdown
        std::string timerAfterCountdown;
        int32_t plants = 0;        // the player's score when the battle ended
        int32_t kills = 0;         // AIs the player killed
        int32_t rank = 0;          // the player's rank when the battle ended
        float percent = 0;
        bool won = false;
        int32_t settleGameType = 0, settleRank = -1;  // the request sent
        int32_t settlesSent = 0;
        int64_t score = -1;        // the server's
        int64_t bagCoins = -1;     // the bag's coins after the answer
        int32_t views = 0;         // harvester views when the countdown ended
        std::string plate;         // the player's name plate then ("Player 1 Lv 3 12.3%")
        int32_t transits = 0;      // teleports the transfer points showed
    };

    // The battle alone (no waiting): plays it on `core` and sends its settle. Synchronous.
    static Report RunBattle(HarvestCoreMgr& core, const Options& options);
    // The whole road on the frame loop.
    static engine::Task<Report> Play(Options options);
    // One line per fact, for the step's output.
    static std::string Format(const Report& report);
};
