#pragma once
// A friend's gift on the land, driven from code: the first placed gift exposure is approached
// (its trigger's player-entered, as the character walking in), its bubble tapped once the fade
// has shown it, and the server's answer awaited. The bag is read from the player's record, which
// only the server's push moves. Main thread only.
#include <cstdint>
#include <string>

class ExposureManager;

class ExposureGiftRoad {
public:
    enum class State { Searching, Approached, Claimed, Granted, Refused };

    ExposureGiftRoad(ExposureManager& manager, int32_t itemKey);
    ~ExposureGiftRoad();
    ExposureGiftRoad(const ExposureGiftRoad&) = delete;
    ExposureGiftRoad& operator=(const ExposureGiftRoad&) = delete;

    // One frame; Granted and Refused are final.
    State Step();
    State Current() const { return state_; }
    // "user.gift.claim [gift_1]" once sent.
    const std::string& Request() const { return request_; }
    // "granted" or "refused <code>" once answered.
    const std::string& Answer() const { return answer_; }
    int64_t BagBefore() const { return bagBefore_; }
    int64_t Bag() const;
    // "user.gift.claim [gift_1] -> granted; bag 101: 0 -> 100".
    std::string Summary() const;

private:
    ExposureManager& manager_;
    int32_t itemKey_;
    State state_ = State::Searching;
    std::string exposureId_, giftId_, request_, answer_;
    int64_t bagBefore_ = 0;
    uint64_t subscription_ = 0;
};
