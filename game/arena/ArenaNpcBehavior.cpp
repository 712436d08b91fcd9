/*
 * Moves one athlete through a small state machine advanced by Tick: choose a crop, walk to it,
 * wait out the harvest time, hand the harvest on and choose again. A target_ of 0 means that no
 * crop is chosen. Whether a crop can yield is asked of the match flow afresh on each tick, so
 * athletes compete for the same crops without knowing of each other.
 */
#include "game/arena/ArenaNpcBehavior.h"

#include <limits>

#include "engine/core/Transform.h"
#include "game/arena/ArenaMatchFlow.h"
#include "game/homeland/LandDetail.h"
#include "model/ElementConfig.h"

ArenaNpcBehavior::ArenaNpcBehavior(int32_t npcKey, const ArenaMatchFlow* flow, const ArenaLandData* land,
                                   Harvest harvest)
    : npcKey_(npcKey), flow_(flow), land_(land), harvest_(std::move(harvest)) {}

bool ArenaNpcBehavior::HasWork() const {
    if (!flow_ || !land_) return false;
    if (target_ != 0 && flow_->IsCropOpen(target_)) return true;
    engine::Vector3 at;
    for (int32_t id : flow_->CropIds())
        if (flow_->IsCropOpen(id) && CropPosition(*land_, id, at)) return true;
    return false;
}

bool ArenaNpcBehavior::CropPosition(const ArenaLandData& land, int32_t cropId, engine::Vector3& out) {
    const auto* profile = land.ElementProfiles.Find(cropId);
    if (!profile || !*profile || !(*profile)->basic) return false;
    const auto& pos = (*profile)->basic->worldPos;
    if (pos.size() < 3) return false;
    const float scale = land.ScaleFactor;
    out = engine::Vector3(pos[0] * scale, pos[1] * scale, pos[2] * scale);
    return true;
}

int32_t ArenaNpcBehavior::PickNearest(const engine::Vector3& from) const {
    int32_t best = 0;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (int32_t id : flow_->CropIds()) {
        engine::Vector3 at;
        if (!flow_->IsCropOpen(id) || !CropPosition(*land_, id, at)) continue;
        const float d = (at - from).sqrMagnitude();
        if (d < bestDistance) {
            bestDistance = d;
            best = id;
        }
    }
    return best;
}

void ArenaNpcBehavior::Tick(float dt) {
    if (!flow_ || !land_) return;
    auto* body = GetTransform();
    if (target_ != 0 && !flow_->IsCropOpen(target_)) Stop();  // another athlete took the rest
    if (target_ == 0) {
        target_ = PickNearest(body->Position());
        if (target_ == 0) return;  // nothing left to harvest: stand
        // The result can be ignored because PickNearest passes over crops without a position.
        CropPosition(*land_, target_, targetPos_);
    }
    if (harvesting_) {
        harvestLeft_ -= dt;
        if (harvestLeft_ > 0) return;
        // Kept aside because Stop resets target_. Stopping before the callback also leaves a clean
        // state if the callback ends the battle.
        const int32_t crop = target_;
        Stop();
        ++harvests_;
        if (harvest_) harvest_(npcKey_, crop);
        return;
    }
    const engine::Vector3 here = body->Position();
    engine::Vector3 flat = targetPos_ - here;
    flat.y = 0;
    if (flat.magnitude() <= kReachDistance) {
        harvesting_ = true;
        harvestLeft_ = kHarvestSeconds;
        return;
    }
    const float step = kMoveSpeed * dt;
    // Aims for half the reach, so a long frame cannot overshoot: from 1.0 away a step of 1.5 is
    // cut to 0.625, leaving 0.375.
    const float toGo = flat.magnitude() - kReachDistance * 0.5f;
    body->SetPosition(here + flat.normalized() * (step < toGo ? step : toGo));
}

void ArenaNpcBehavior::Stop() {
    target_ = 0;
    harvesting_ = false;
    harvestLeft_ = 0;
}
