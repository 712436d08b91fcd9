/*
 * Plays one gift claim as a state machine that moves on by at most one state per call. Step finds
 * a gift, enters its area and clicks its button until the exposure has left the manager; from then
 * on only the message handler moves the state. The handler captures this object, so the destructor
 * has to unsubscribe it.
 */
#include "game/exposure/ui/ExposureGiftRoad.h"

#include "engine/ui/Button.h"
#include "game/items/ItemStorageAccess.h"
#include "game/app/GameMessageRouter.h"
#include "game/exposure/ExposureEntityBase.h"
#include "game/exposure/ExposureManager.h"
#include "game/exposure/ui/ExposureTriggers.h"
#include "proto/game/request.pb.h"
#include "proto/general_proto_msg.pb.h"

ExposureGiftRoad::ExposureGiftRoad(ExposureManager& manager, int32_t itemKey) : manager_(manager), itemKey_(itemKey) {
    subscription_ = GameMessageRouter::Instance().Subscribe(
        ExposureTriggerGift::kClaimEvent, [this](const ws_proto::GeneralMsgData& m) {
            if (state_ != State::Claimed) return;
            request::UserGiftClaimReq ids;
            // Only the first id is compared. An answer whose data does not parse or holds no id
            // counts as the answer to this claim.
            if (ids.ParseFromString(m.data()) && ids.ids_size() > 0 && ids.ids(0) != giftId_) return;
            // Code 1 means granted and any other code, 0 included, is a refusal: code 5 gives
            // "refused 5".
            state_ = m.errcode() == 1 ? State::Granted : State::Refused;
            answer_ = m.errcode() == 1 ? "granted" : "refused " + std::to_string(m.errcode());
        });
}

ExposureGiftRoad::~ExposureGiftRoad() {
    GameMessageRouter::Instance().Unsubscribe(ExposureTriggerGift::kClaimEvent, subscription_);
}

int64_t ExposureGiftRoad::Bag() const { return ItemStorageAccess::GetCount(itemKey_); }

ExposureGiftRoad::State ExposureGiftRoad::Step() {
    if (state_ == State::Searching) {
        for (const auto& [id, ref] : manager_.Entities()) {
            auto* entity = dynamic_cast<ExposureEntityBase*>(ref.Get());
            auto* gift = entity ? dynamic_cast<ExposureTriggerGift*>(entity->Trigger()) : nullptr;
            if (!gift || !gift->Armed() || !gift->Bubble()) continue;
            exposureId_ = id;
            giftId_ = gift->payload->id();
            gift->OnPlayerEnter();
            state_ = State::Approached;
            break;
        }
        return state_;
    }
    if (state_ == State::Approached) {
        auto* entity = dynamic_cast<ExposureEntityBase*>(manager_.EntityOf(exposureId_));
        auto* gift = entity ? dynamic_cast<ExposureTriggerGift*>(entity->Trigger()) : nullptr;
        if (!gift) {
            state_ = State::Searching;  // gone meanwhile: look again
            return state_;
        }
        // Read again before each click, so the value that stays is the one just ahead of the tap
        // that worked.
        bagBefore_ = Bag();
        if (auto* button = gift->Bubble()->GetComponent<engine::ui::Button>()) button->Click();  // the player's tap
        // A tap that counted destroys the entity, so its absence is the sign of success; otherwise
        // the next step clicks again. The trigger may be gone by now, which is why only the copied
        // ids are used.
        if (!manager_.EntityOf(exposureId_)) {
            request_ = std::string(ExposureTriggerGift::kClaimEvent) + " [" + giftId_ + "]";
            state_ = State::Claimed;
        }
    }
    return state_;
}

std::string ExposureGiftRoad::Summary() const {
    return request_ + " -> " + (answer_.empty() ? "no answer" : answer_) + "; bag " + std::to_string(itemKey_) + ": " +
           std::to_string(bagBefore_) + " -> " + std::to_string(Bag());
}
