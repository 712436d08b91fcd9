#pragma once
// Extra outputs of time-limited events, added to an operation's output map (item key -> count)
// by the triggers of element operations. Least form: the entry points the operation triggers
// call; with no dynamic output configured and running they add nothing.
#include <cstdint>
#include <string_view>
#include <vector>

#include <google/protobuf/map.h>
#include "proto/public/public.pb.h"

class DynamicOutputCalculator {
public:
    using OutputMap = google::protobuf::Map<int32_t, int64_t>;
    // False while no dynamic output is configured and running: the entry points add nothing and
    // callers may skip them.
    static bool AnyActive();
    static void AddItemOutput(std::string_view trigger, int32_t landType, const public_::Item& item, OutputMap& outputMap);
    static void AddItemsOutput(std::string_view trigger, int32_t landType, const std::vector<public_::Item>& items,
                               OutputMap& outputMap);
    static void AddStarPointsOutput(std::string_view trigger, int32_t landType, int32_t id, OutputMap& outputMap);
    static void AddIdleScoreOutput(std::string_view trigger, int32_t landType, int32_t elementId, OutputMap& outputMap);
    static void AddBpScoreOutput(std::string_view trigger, int32_t landType, int32_t elementId,
                                 const std::vector<public_::Item>& items, OutputMap& outputMap);
};
