#pragma once
// The queues that hold an activity's score announcements: most types publish at once, the photo
// activity's wait until the photo dialog closes.
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <utility>
#include <vector>

#include "protocol/model/activity/ActivityType.h"

struct DynamicOutputAnimInfo {
    std::function<void()> Action;
};

class ActivityOutputAnim {
public:
    virtual ~ActivityOutputAnim() = default;
    virtual void AddAnim(std::function<void()> action);
    void ExecuteFirst();
    void ExecuteAll();
    void ClearAll();
    size_t Count() const { return animQueue.size(); }

protected:
    std::deque<DynamicOutputAnimInfo> animQueue;
};

class ActivityOutputAnimImmediate : public ActivityOutputAnim {
public:
    void AddAnim(std::function<void()> action) override;
};

class ActivityOutputAnimUtil {
public:
    static bool TryGetAnim(Core::Model::Activity::ActivityType type, ActivityOutputAnim*& anim);
    // Queues a DynamicOutputChange for each gained resource that scores a known activity.
    static void OnResourceOutput(const std::vector<std::pair<int32_t, int64_t>>& gained);
};
