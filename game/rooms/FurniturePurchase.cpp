/*
 * Sends furniture purchases and matches the server's answers to them. Buy stores the callbacks and
 * a timer in pending_ and queues the request; OnAnswer or the timer later takes the entry out and
 * runs at most one of its two callbacks. The entries stay in request order, which lets an answer
 * that names no piece be charged to the oldest.
 */
#include "game/rooms/FurniturePurchase.h"

#include "engine/core/Log.h"
#include "engine/tween/Tween.h"
#include "game/rooms/RoomProgress.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/RequestSender.h"
#include "proto/game/furniture.pb.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/envelope/EventRequest.h"

namespace {
std::string Piece(int32_t roomId, int32_t furnitureId) {
    return "room " + std::to_string(roomId) + " furniture " + std::to_string(furnitureId);
}
}  // namespace

// The router must be initialised before this object is built: there is no later subscription, and
// purchases would then end by their timers unless OnAnswer is called directly.
FurniturePurchase::FurniturePurchase() : alive_(std::make_shared<bool>(true)) {
    auto& router = GameMessageRouter::Instance();
    if (router.Initialized())
        subscription_ = router.Subscribe(kEvent, [alive = std::weak_ptr<bool>(alive_), this](const ws_proto::GeneralMsgData& m) {
            if (alive.lock()) OnAnswer(m);
        });
}

// Purchases still waiting are dropped without a callback, so a caller must not count on hearing
// back once this object is gone.
FurniturePurchase::~FurniturePurchase() {
    *alive_ = false;
    for (auto& p : pending_)
        if (p.timer) p.timer->Kill();
    if (subscription_ && GameMessageRouter::Instance().Initialized())
        GameMessageRouter::Instance().Unsubscribe(kEvent, subscription_);
}

// Compares the furniture id alone, so the same id in two rooms counts as one piece.
bool FurniturePurchase::Waiting(int32_t furnitureId) const {
    for (const auto& p : pending_)
        if (p.furnitureId == furnitureId) return true;
    return false;
}

bool FurniturePurchase::Buy(int32_t roomId, int32_t furnitureId, Placed onPlaced, Failed onFailed) {
    if (Waiting(furnitureId)) return false;
    furniture::RoomFurnitureBuyReq req;
    req.set_roomid(roomId);
    req.set_furnitureid(furnitureId);
    Pending p{roomId, furnitureId, std::move(onPlaced), std::move(onFailed), nullptr};
    // The entry is looked up by id when the timer fires, because its index shifts whenever an
    // earlier entry is erased.
    p.timer = engine::tween::DelayedCall(
        TimeoutSeconds,
        [alive = std::weak_ptr<bool>(alive_), this, furnitureId] {
            if (!alive.lock()) return;
            for (size_t i = 0; i < pending_.size(); ++i)
                if (pending_[i].furnitureId == furnitureId) return Fail(i, 0, "no answer in time");
        },
        true);
    pending_.push_back(std::move(p));
    RequestSender::Instance().Enqueue(protocol::MakeEventRequest(kEvent, req));
    return true;
}

// The entry leaves pending_ before onFailed runs, so the callback may call Buy for the same piece
// again.
void FurniturePurchase::Fail(size_t index, int32_t errCode, const char* why) {
    Pending p = std::move(pending_[index]);
    pending_.erase(pending_.begin() + std::ptrdiff_t(index));
    if (p.timer) p.timer->Kill();
    lastError_ = errCode;
    engine::Log::Warning("furniture purchase of " + Piece(p.roomId, p.furnitureId) + " failed: " + why +
                         (errCode ? " (error " + std::to_string(errCode) + ")" : ""));
    if (p.onFailed) p.onFailed(errCode);
}

void FurniturePurchase::OnAnswer(const ws_proto::GeneralMsgData& message) {
    if (message.event() != kEvent) return;
    // Error code 1 means success here; any other value, 0 included, is a refusal.
    if (message.errcode() != 1) {
        // Refusals carry no piece: the server answers in order, so it is the oldest request's.
        if (pending_.empty()) {
            engine::Log::Warning("furniture refusal without a purchase: error " + std::to_string(message.errcode()));
            return;
        }
        // With pieces 7 and 9 waiting in that order, a refusal ends 7 and leaves 9 waiting.
        return Fail(0, message.errcode(), "refused");
    }
    furniture::RoomFurnitureBuyResp resp;
    if (!resp.ParseFromString(message.data())) {
        engine::Log::Warning("furniture answer does not decode");
        if (!pending_.empty()) Fail(0, 0, "bad answer");
        return;
    }
    for (size_t i = 0; i < pending_.size(); ++i) {
        if (pending_[i].furnitureId != resp.furnitureid() || pending_[i].roomId != resp.roomid()) continue;
        if (!RoomProgress::IsPlaced(resp.roomid(), resp.furnitureid())) return Fail(i, 0, "answer without the placed record");
        Pending p = std::move(pending_[i]);
        pending_.erase(pending_.begin() + std::ptrdiff_t(i));
        if (p.timer) p.timer->Kill();
        std::vector<public_::Item> rewards(resp.rewards().begin(), resp.rewards().end());
        if (p.onPlaced) p.onPlaced(rewards);
        return;
    }
    // An answer that arrives after its purchase timed out ends here too, since the entry is
    // already erased.
    engine::Log::Warning("furniture answer for " + Piece(resp.roomid(), resp.furnitureid()) + " that no purchase waits for");
    if (onUnexpected) onUnexpected();
}
