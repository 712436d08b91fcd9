#include "protocol/model/component/utils/RangeModelUtils.h"

namespace Core::Model::Component::Utils::RangeModelUtils {

bool InRange(const public_::Interval& range, int64_t value) {
    if (value < static_cast<int64_t>(range.start())) return false;
    return IsMax(range) || value < static_cast<int64_t>(range.end());
}

bool IsMax(const public_::Interval& range) { return range.end() == -1; }

}  // namespace Core::Model::Component::Utils::RangeModelUtils
