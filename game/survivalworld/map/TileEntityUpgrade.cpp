/*
 * Turns trigger events into a pay-in session for one tile. Entering only arms waitingStill_;
 * Update waits for the joystick to be released, and OnPlayerSettled then starts the allocation
 * loop or, with unmet conditions, just punches the frame. The loop's start, frame and end hooks
 * set pacing, sound and the fill-up offer, and amounts leave through Commit. The standing flag
 * ties these steps together.
 */
#include "game/survivalworld/map/TileEntityUpgrade.h"

#include <algorithm>

#include "engine/core/Time.h"
#include "engine/input/Joystick.h"
#include "game/classes2/ItemStorageAccess.h"
#include "game/classes2/homeland/ElementDataExtensions.h"
#include "game/classes2/homeland/LandDetailExtensions.h"
#include "game/classes2/homeland/QuickFillUp.h"
#include "game/classes3/ConditionService.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/elements/ViewFx.h"
#include "game/survival/CharacterPlayer.h"
#include "model/Land.h"
#include "proto/game/request.pb.h"

namespace {
bool JoystickHeld() {
    engine::Joystick* j = engine::Joystick::TryFind("Movement");
    return j && j->held();
}
}  // namespace

void TileEntityUpgrade::Init(std::unique_ptr<TileUnlockInvestModel> data) {
    data_ = std::move(data);
    // The level entry points into the model's own Entry, so it is valid only as long as data_
    // holds this model.
    if (data_) data_->SetLevelEntry(&data_->Entry);
    EntityUpgrade::Init(data_.get());
    RefreshState();
}

void TileEntityUpgrade::RefreshState() {
    if (!data_) {
        unlockState = TileUnlockState::None;
        return;
    }
    bool prerequisite = false, blocked = false;
    for (const auto& condition : data_->Entry.condList) {
        if (!condition || ConditionService::IsMet(*condition)) continue;
        (condition->Key == "tile_unlocked" ? prerequisite : blocked) = true;
    }
    // An unmet tile_unlocked condition outranks the others: if it and another one both fail, the
    // state is None and OnActorEnter ignores the player.
    unlockState = prerequisite ? TileUnlockState::None : blocked ? TileUnlockState::Conditions : TileUnlockState::Resources;
}

void TileEntityUpgrade::OnActorEnter(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor) || unlockState == TileUnlockState::None) return;
    waitingStill_ = true;  // Update settles the player once the joystick is let go
}

void TileEntityUpgrade::OnActorExit(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    OnPlayerLeft();
    // Clearing the wait here means that a player who crosses the tile without letting go of the
    // joystick never starts a payment.
    waitingStill_ = false;
}

void TileEntityUpgrade::Update() {
    if (waitingStill_ && !JoystickHeld()) {
        waitingStill_ = false;
        OnPlayerSettled();
    }
    EntityUpgrade::Update();
}

void TileEntityUpgrade::OnPlayerSettled() {
    if (standing) return;
    standing = true;
    if (unlockState == TileUnlockState::Conditions)
        ViewFx::Punch(GetGameObject(), 0.3f);
    else
        StartAllocation();
}

void TileEntityUpgrade::OnPlayerLeft() {
    if (!standing) return;
    // Cleared before the loop is stopped, so that OnAllocationEnd, which tests it, makes no
    // fill-up offer to a player who has left.
    standing = false;
    StopAllocation();
    pitch = 1.0f;
}

void TileEntityUpgrade::OnAllocationStart() {
    const int64_t total = data_ ? data_->FirstCost().second : 0;
    // With the default limit of 20, a total of 20 gets an interval of 0.1 and a total of 21 gets
    // 0.
    animalInterval = total > pacingLimit ? 0.0f : 0.1f;
    lastTick = 0;
    ticked_ = false;
    tickSpan = (tickStart - tickEnd) / 2.5f;
}

void TileEntityUpgrade::OnAllocationFrame(float) {
    if (!data_) return;
    const auto [key, total] = data_->FirstCost();
    if (total <= 0) return;
    const int64_t shown = data_->investedShown[key];
    const float progress = std::clamp(static_cast<float>(shown) / static_cast<float>(total), 0.0f, 1.0f);
    pitch = 1.0f + 2.0f * progress;
    const float now = static_cast<float>(engine::Time::GameTime());
    // The first frame ticks at once. After that the interval is tickStart - 2.5 * tickSpan *
    // progress: the defaults give a tickSpan of 0.04, so a half-filled tile waits 0.15 - 0.05 =
    // 0.10.
    if (!ticked_ || tickStart + progress * (-2.5f * tickSpan) <= now - lastTick) {
        ticked_ = true;
        lastTick = now;
        ViewFx::PlaySound(kTick, "player", pitch);
    }
}

void TileEntityUpgrade::OnAllocationEnd() {
    pitch = 1.0f;
    if (!standing || !data_ || data_->State() != 1) return;
    // Dry while the player stands: what moved is committed; shake and offer the rest.
    ViewFx::PlayEffect(kShake, GetGameObject(), {}, 0.3f);
    QuickFillUp::ItemSet need;
    for (const auto& [key, amount] : data_->Entry.requiredItems) need[key] = amount - data_->Invested(key) - data_->toInvest[key];
    const QuickFillUp::ItemSet lacking = QuickFillUp::ComputeLacking(need);
    if (lacking.Count() == 0 || !QuickFillUp::CanFillUp(lacking)) return;
    // The callback holds a Ref, not a bare this, because the entity may be gone when the fill-up
    // finishes.
    QuickFillUp::FillUp(lacking, [ref = engine::Ref<TileEntityUpgrade>(this)] {
        if (TileEntityUpgrade* self = ref.Get()) self->Commit({}, true);
    });
}

void TileEntityUpgrade::CommitPending(const UpgradeData::Amounts& pending) { Commit(pending, false); }

void TileEntityUpgrade::Commit(const UpgradeData::Amounts& pending, bool force) {
    if (!data_) return;
    int64_t sum = 0;
    for (const auto& [key, amount] : pending) sum += amount;
    // An empty commit is dropped unless forced; the fill-up callback forces one with no amounts of
    // its own.
    if (sum <= 0 && !force) return;
    request::OperateElementInfo info;
    info.set_eleid(data_->TileId);
    for (const auto& [key, amount] : pending) (*info.mutable_investmap())[key] = amount;
    ElementDataExtensions::SendOperate(public_::ElementOperateUnlockTile, EleEntity::PlayerId(), info, force);
}
