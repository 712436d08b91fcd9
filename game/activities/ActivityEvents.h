/*
 * Defines the event payloads for activity records: one for a whole record, two for a single task's
 * values before and after a change, and small signals without a record.
 */
#pragma once
// Events of the activity records; they are published on the activity event bus.
#include <cstdint>
#include <memory>
#include <string>

#include "game/kit/ActivityEventBus.h"
#include "protocol/model/activity/ActivityType.h"

namespace Core::Model::Activity {
struct LocalActivityData;
}

enum class ActivityEntranceState : int32_t { Close = 0, Open = 1 };
enum class RewardClaimState : int32_t { Locked = 0, CanClaim = 1, Claimed = 2 };

struct ActivityChange {
    Core::Model::Activity::ActivityType Type = Core::Model::Activity::ActivityType::None;
    bool SeasonUpdate = false;
    ActivityEntranceState EntranceState = ActivityEntranceState::Close;
    // Shares the live record instead of a snapshot, so later merges show through a kept event.
    std::shared_ptr<Core::Model::Activity::LocalActivityData> LocalActivityData;
};

struct TaskProgChange {
    int64_t Before = 0;
    int64_t Now = 0;
    std::string ActID;
    int32_t TaskID = 0;
};

// A separate type because events are published by type; here Before and Now hold claim stages, not
// progress.
struct TaskRewardProgChange : TaskProgChange {};

struct EventBattlePassUpdate {};

struct DynamicOutputChange {
    Core::Model::Activity::ActivityType ActivityType = Core::Model::Activity::ActivityType::None;
};

