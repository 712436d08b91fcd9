#pragma once
// The survival land's warehouse driven from code, on an entered SurvivalRoad: the player walks
// into the warehouse, whose building sends the idle claim; the server's answer and its
// "game.item.change" push arrive, the claimed items fly to their counter. Each is printed:
//
//   sandbox::WarehouseRoad warehouse(road, print);
//   auto r = warehouse.Visit();  // "ClaimIdleRwd sent: warehouse 500 from 106", "push game.item.change:
//                                // 2101=35", "claimed 30 of 2101; icons flown: 5;
//                                // counter 2101: 35; bag 2101=35"
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Ref.h"

namespace engine {
class GameObject;
}
class BuildingStorage;

namespace sandbox {

class SurvivalRoad;

class WarehouseRoad {
public:
    static constexpr int32_t kItem = 2101;  // what the fixture's warehouse stores

    struct Report {
        bool ok = false;
        std::string error;
        int64_t claimed = 0;  // the server's grant in its answer
        int32_t icons = 0;    // icons flown
        int64_t counter = 0;  // the counter's count once the icons landed
        int64_t bag = 0;
    };

    // The counter of the stored item and, when none runs yet, the reward animator live as long
    // as the road.
    WarehouseRoad(SurvivalRoad& road, std::function<void(const std::string&)> print);
    ~WarehouseRoad();
    WarehouseRoad(const WarehouseRoad&) = delete;
    WarehouseRoad& operator=(const WarehouseRoad&) = delete;

    // Walks into the warehouse and waits for the answer, the push and the icons' landing (frames
    // at least until the flights end; at most `seconds` of real time for the server).
    Report Visit(double seconds = 10);
    // Walks out of the warehouse's area (a later Visit claims again).
    void Leave();

    BuildingStorage* Building() const;

private:
    void Print(const std::string& line) const;
    SurvivalRoad& road_;
    std::function<void(const std::string&)> print_;
    engine::Ref<engine::GameObject> counter_, animator_;
    uint64_t pushSub_ = 0, answerSub_ = 0;
    int pushes_ = 0, answers_ = 0;  // pushes of items, answers to claims
    int64_t claimed_ = 0;           // the last claim answer's products
};

}  // namespace sandbox
