#pragma once
// Prosperity stages: the player's total, the stage of any score, the player's progress in the
// prosperity activity.
#include <cstdint>
#include <memory>
#include <utility>

namespace Core::Model::Prosperity {
struct ProsperityCfgBundle;
struct ProsperityDataBundle;
}  // namespace Core::Model::Prosperity
namespace Core::Model::Component::Stage {
struct StageCfg;
}
namespace Core::Model::Activity {
struct LocalActivityBasicData;
struct LocalActivityTaskData;
}  // namespace Core::Model::Activity

class ProsperityLookup {
public:
    using StageCfg = ::Core::Model::Component::Stage::StageCfg;
    using Progress = std::pair<std::shared_ptr<::Core::Model::Activity::LocalActivityBasicData>,
                               std::shared_ptr<::Core::Model::Activity::LocalActivityTaskData>>;

    static std::shared_ptr<::Core::Model::Prosperity::ProsperityCfgBundle> GetConfig();
    static ::Core::Model::Prosperity::ProsperityDataBundle* GetData();
    static int32_t GetTotalProsperity();
    // The first stage in configuration order with start <= value and (value < end or end == -1).
    static const StageCfg* GetStage(int32_t value);
    // The prosperity activity's data and its configured task (either null when absent).
    static Progress GetActivityProgress();
};
