#pragma once
// The records the timed activities open their dialogs with: the join dialog, the activity rank
// dialog, the reward progress preview and one row of that preview.
#include <cstdint>
#include <functional>
#include <memory>

#include "ui/dialogs/Dialog.h"

namespace Core::Model::Activity {
struct LocalActivityData;
}
namespace Core::Model::Component::Item {
struct ProgressReward;
}

class ActivityJoinContext : public DialogContext {
public:
    std::shared_ptr<Core::Model::Activity::LocalActivityData> Activity;
};

class ActivityRankContext : public DialogContext {
public:
    std::shared_ptr<Core::Model::Activity::LocalActivityData> Activity;
    // Run once when the rank dialog closes; may be empty.
    std::function<void()> OnClosed;
};

class RewardProgressContext : public DialogContext {};

struct ProgressRewardData {
    int32_t Index = 0;
    int32_t CurrentProgress = 0;
    bool IsCurrent = false;
    bool IsLast = false;   // hides the top separator
    bool IsFirst = false;  // hides the bottom separator
    std::shared_ptr<Core::Model::Component::Item::ProgressReward> Reward;
};
