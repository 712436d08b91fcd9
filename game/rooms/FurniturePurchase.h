#pragma once
// The purchase of one furniture piece: one "room.furniture.buy" request per piece at a time, on the
// request sender. The server's answer (its record change applied first by the message router)
// decides: `onPlaced` runs when the answer names the piece and the synchronised record shows it
// placed, with the rewards the answer lists; a refusal (an error code), an answer that does not
// decode, or no answer within `TimeoutSeconds` (real time) runs `onFailed`, logged. Answers that
// name no waiting piece are logged and go to `onUnexpected` (the records may have changed). No
// record is written here. Main thread only.
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "proto/public/public.pb.h"

namespace ws_proto {
class GeneralMsgData;
}
namespace engine::tween {
class Sequence;
}

class FurniturePurchase {
public:
    static constexpr const char* kEvent = "room.furniture.buy";
    // How long a purchase waits for the server (a setting; real seconds).
    static inline float TimeoutSeconds = 10;

    using Placed = std::function<void(const std::vector<public_::Item>& rewards)>;
    using Failed = std::function<void(int32_t errCode)>;  // 0: no answer in time or a bad answer

    FurniturePurchase();
    ~FurniturePurchase();
    FurniturePurchase(const FurniturePurchase&) = delete;
    FurniturePurchase& operator=(const FurniturePurchase&) = delete;

    // False (nothing sent) while the same piece is already waiting.
    bool Buy(int32_t roomId, int32_t furnitureId, Placed onPlaced, Failed onFailed);
    bool Waiting(int32_t furnitureId) const;
    size_t WaitingCount() const { return pending_.size(); }
    // The error code of the last failed purchase (0: no answer in time or a bad answer).
    int32_t LastError() const { return lastError_; }
    std::function<void()> onUnexpected;

    // Handles one answer (the router calls it; tests may too).
    void OnAnswer(const ws_proto::GeneralMsgData& message);

private:
    struct Pending {
        int32_t roomId = 0, furnitureId = 0;
        Placed onPlaced;
        Failed onFailed;
        std::shared_ptr<engine::tween::Sequence> timer;
    };
    void Fail(size_t index, int32_t errCode, const char* why);
    std::deque<Pending> pending_;
    uint64_t subscription_ = 0;
    int32_t lastError_ = 0;
    std::shared_ptr<bool> alive_;
};
