#pragma once
// Extra outputs of time-limited events: given the trigger of an action and what it produced, the
// running outputs of that trigger roll their chances and add their items to an operation's output
// map (item key -> count). Points short of a roll are carried per output in the world's bundle.
// Stateless but for the star-point formulas.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include <google/protobuf/map.h>
#include "proto/public/public.pb.h"

namespace Core::Model::Dynamic {
struct DynamicCfgBundle;
struct DynamicOutputCfg;
struct DynamicOutputData;
struct DynamicOutputBundle;
struct DynamicStarPoints;
}  // namespace Core::Model::Dynamic

class DynamicOutputCalculator {
public:
    using OutputMap = google::protobuf::Map<int32_t, int64_t>;
    using Cfg = ::Core::Model::Dynamic::DynamicOutputCfg;
    using Data = ::Core::Model::Dynamic::DynamicOutputData;

    static std::shared_ptr<::Core::Model::Dynamic::DynamicOutputBundle> GetOutputBundle();
    static std::shared_ptr<::Core::Model::Dynamic::DynamicCfgBundle> GetDynamicCfg();
    // False while the world holds no output data: the entry points add nothing and callers may
    // skip them.
    static bool AnyActive();
    // Running now (from `startTs`, before `endTs`; -1 open-ended) for that land type.
    static bool IsOutputActive(int32_t outputId, int32_t landType, std::shared_ptr<Data>* data = nullptr);
    static bool MatchesItemTags(const Cfg& cfg, int32_t itemKey);
    static bool MatchesElementTags(const Cfg& cfg, int32_t elementId);
    static bool MatchesTileTags(const Cfg& cfg, int32_t tileId);
    // One roll per `requiredCount` of points plus the carried ones; each succeeds with `rate`.
    static void RollOutput(const Cfg& cfg, Data& data, int64_t points, OutputMap& outputMap);

    static void AddOutputForKey(std::string_view trigger, int32_t landType, int32_t key, int64_t points, OutputMap& outputMap);
    static void AddItemOutput(std::string_view trigger, int32_t landType, const public_::Item& item, OutputMap& outputMap);
    static void AddItemsOutput(std::string_view trigger, int32_t landType, const std::vector<public_::Item>& items,
                               OutputMap& outputMap);
    static void AddStarPointsOutput(std::string_view trigger, int32_t landType, int32_t id, OutputMap& outputMap);
    static void AddIdleScoreOutput(std::string_view trigger, int32_t landType, int32_t elementId, OutputMap& outputMap);
    static void AddBpScoreOutput(std::string_view trigger, int32_t landType, int32_t elementId,
                                 const std::vector<public_::Item>& items, OutputMap& outputMap);

    static double BpScoreFormula(double a, double b, double c, double sum);
    static int32_t TileUnlockPoints(int32_t tileId, const ::Core::Model::Dynamic::DynamicStarPoints& entry, const Cfg& cfg);
    static int32_t UpgradePoints(int32_t elementId, const ::Core::Model::Dynamic::DynamicStarPoints& entry, const Cfg& cfg);
};
