/*
 * Tests values against half-open ranges; the three InRange overloads widen their bounds to 64 bits
 * and share Contains.
 */
#include "protocol/model/component/utils/RangeModelUtils.h"

namespace Core::Model::Component::Utils::RangeModelUtils {

namespace {
// For [5, 10), 5 and 9 are in and 10 is out; with end -1 only the start limits.
bool Contains(int64_t start, int64_t end, int64_t value) { return value >= start && (end == -1 || value < end); }
}  // namespace

bool InRange(const public_::Interval& range, int64_t value) { return Contains(range.start(), range.end(), value); }
bool InRange(const IRangeModel& range, int32_t value) { return Contains(range.Start(), range.End(), value); }
bool InRange(const IRangeModelLong& range, int64_t value) { return Contains(range.Start(), range.End(), value); }

bool IsMax(const public_::Interval& range) { return range.end() == -1; }
bool IsMax(const IRangeModel& range) { return range.End() == -1; }
bool IsMax(const IRangeModelLong& range) { return range.End() == -1; }

}  // namespace Core::Model::Component::Utils::RangeModelUtils
