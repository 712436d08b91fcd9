#pragma once
// Half-open ranges [start, end) whose end -1 means "no upper bound".
#include <cstdint>

#include "model/Utils.h"
#include "proto/public/public.pb.h"

namespace Core::Model::Component::Utils::RangeModelUtils {

// True when value >= start and (end == -1 or value < end). The 32-bit bounds are widened with
// their sign before the comparison.
bool InRange(const public_::Interval& range, int64_t value);
bool InRange(const IRangeModel& range, int32_t value);
bool InRange(const IRangeModelLong& range, int64_t value);

// True when the range has no upper bound (end == -1).
bool IsMax(const public_::Interval& range);
bool IsMax(const IRangeModel& range);
bool IsMax(const IRangeModelLong& range);

}  // namespace Core::Model::Component::Utils::RangeModelUtils
