#pragma once
// Periods [startTime, endTime) with -1 for "never ends" / "never goes off", and repeating seasons
// counted from 1. Times are in whatever unit the record uses; curTime must use the same.
#include <cstdint>

#include "model/Utils.h"

namespace Core::Model::Component::Utils::IPeriodModelUtils {

// (curTime - startTime) / period + 1, truncating; a period of 0 gives 1.
int32_t Season(const IPeriodCalModel& model, int64_t curTime);
int64_t SeasonStartTime(const IPeriodCalModel& model, int64_t curTime);
// Exclusive end of the season that holds curTime.
int64_t SeasonEndTime(const IPeriodCalModel& model, int64_t curTime);

bool InPeriod(const IPeriodModel& model, int64_t curTime);
// In the period and before its off time.
bool InActivePeriod(const IPeriodModel& model, int64_t curTime);

}  // namespace Core::Model::Component::Utils::IPeriodModelUtils
