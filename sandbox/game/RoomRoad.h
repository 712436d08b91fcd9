#pragma once
// The room purchase driven from code, for script steps and tests: the building panel of the
// current room, a tap on its first offered cell, frames until the server's answer (placed, or
// the cell restored); then the synchronised room records and the bag. Every line goes to `print`:
//
//   RoomRoad road(frame, print);
//   auto r = road.BuyOffered();  // "room: room 1 offers [1, 3, 4]"
//                                // "request: room.furniture.buy {roomId 1, furnitureId 1}"
//                                // "reply: placed room 1 furniture 1"  (or "reply: refused, error 61004")
//                                // "records: room 1 claim 0 placed [1]"
//                                // "bag: coins 900 (-100)"
//   A piece that finishes the room adds "treasure: box 900105, rewards 900105x1".
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class RoomBuildingPanel;

namespace sandbox {

class RoomRoad {
public:
    static constexpr int32_t kCoinKey = 101;
    struct Report {
        bool ok = false;  // the piece was placed
        std::string error;
        int32_t roomId = 0, furnitureId = 0;
        std::vector<int32_t> offered;
        std::vector<std::string> treasure;  // "key x count" of the granted rewards
        int64_t coinsBefore = 0, coinsAfter = 0;
    };

    RoomRoad(std::function<void()> frame, std::function<void(const std::string&)> print);
    ~RoomRoad();

    // Buys the first offered piece of the current room; gives up after `seconds` of frames.
    Report BuyOffered(double seconds = 15);
    // Called with the piece's price (item key, count) before it is bought, when set.
    std::function<void(int32_t key, int64_t count)> beforeBuying;
    static std::string Format(const Report& report);
    static int64_t Coins();

private:
    void Print(const std::string& line) const;
    std::function<void()> frame_;
    std::function<void(const std::string&)> print_;
    RoomBuildingPanel* panel_ = nullptr;
};

}  // namespace sandbox
