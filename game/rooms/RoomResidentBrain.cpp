/*
 * Picks the animal's next action by writing action, timer and path into the caller's state; Think
 * holds back while the timer runs, and Decide draws the choice.
 */
#include "game/rooms/RoomResidentBrain.h"

#include "engine/core/RandomSource.h"

namespace {
float Between(engine::IRandomSource& random, float lo, float hi) { return lo + float(random.NextDouble()) * (hi - lo); }
}  // namespace

void RoomResidentBrain::SetAction(RoomResidentState& state, ResidentAction action, float duration) {
    state.action = action;
    state.timer = duration;
}

void RoomResidentBrain::Think(RoomResidentState& state, IRoomWalkArea& area, engine::IRandomSource& random) {
    if (state.timer > 0) return;
    Decide(state, area, random);
}

void RoomResidentBrain::Decide(RoomResidentState& state, IRoomWalkArea& area, engine::IRandomSource& random) {
    const int32_t r = random.Next(0, 4);
    // Clearing first drops points left over from the last walk, so a rest starts with an empty
    // path and a walk holds just its new points.
    state.path.clear();
    if (r >= 2) {
        SetAction(state, ResidentAction::Idle, Between(random, 3, 5));
    } else if (r == 1) {
        SetAction(state, ResidentAction::Moving, 4);
        const engine::Vector3 first = area.RandomPoint(2);
        state.path.push_back(first);
        state.path.push_back(area.PointNear(first, 2));
    } else {
        SetAction(state, ResidentAction::Moving, Between(random, 3, 5));
        state.path.push_back(area.RandomPoint(6));
    }
}
