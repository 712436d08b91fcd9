#pragma once
// One row of the activity task list and the stage arithmetic the row views share.
#include <cstdint>
#include <memory>
#include <vector>

#include "model/Activity.h"

struct TaskRow {
    std::shared_ptr<Core::Model::Activity::LocalActivityBasicData> BasicData;
    std::shared_ptr<Core::Model::Activity::LocalActivityTaskData> TaskData;
    std::shared_ptr<Core::Model::Activity::SingleTaskConfig> TaskConfig;
    std::shared_ptr<Core::Model::Activity::TaskDetailConfig> TaskDetail;
    // The single placeholder shown when every task is claimed; the rest is then empty.
    bool IsAllClaimedRow = false;

    // By current progress.
    bool operator<(const TaskRow& o) const {
        const int64_t a = TaskData ? TaskData->CurProg.Value() : 0;
        const int64_t b = o.TaskData ? o.TaskData->CurProg.Value() : 0;
        return a < b;
    }
};

class TaskStages {
public:
    using Stages = std::vector<std::shared_ptr<Core::Model::Activity::RangeReward>>;
    // The largest stage progress (0 without stages).
    static int32_t MaxProgress(const Stages& stages) {
        int32_t best = 0;
        for (const auto& s : stages)
            if (s && s->prog > best) best = s->prog;
        return best;
    }
    // 1 + the index of the last stage in list order whose progress is reached, 0 when none.
    static int32_t Reached(const Stages& stages, int64_t progress) {
        int32_t reached = 0;
        for (size_t i = 0; i < stages.size(); ++i)
            if (stages[i] && stages[i]->prog <= progress) reached = static_cast<int32_t>(i) + 1;
        return reached;
    }
    // The stage after `claimed` ones, or null when all are claimed.
    static const Core::Model::Activity::RangeReward* Next(const Stages& stages, int64_t claimed) {
        if (claimed < 0 || claimed >= static_cast<int64_t>(stages.size())) return nullptr;
        return stages[static_cast<size_t>(claimed)].get();
    }
    static const Core::Model::Activity::RangeReward* Last(const Stages& stages) {
        return stages.empty() ? nullptr : stages.back().get();
    }
};
