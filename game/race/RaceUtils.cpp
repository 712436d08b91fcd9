#include "game/race/RaceUtils.h"

#include <algorithm>

#include "engine/base/DateTime.h"
#include "engine/base/Format.h"
#include "engine/base/Text.h"
#include "platform/PlatformAPI.h"

using Com::Vantor::Platform::PlatformAPI;

void RaceUtils::Vibrate(int32_t value) { PlatformAPI::API().Vibrate(value); }

std::string RaceUtils::Truncate(std::string_view text, int32_t maximum) {
    const int length = engine::text::Length(text);
    const int keep = std::clamp<int>(maximum, 0, length);
    if (keep == length) return std::string(text);
    std::size_t cut = engine::text::ByteOffset(text, keep);
    // ByteOffset of a pair's second unit is the pair's start: the pair stays out whole.
    return std::string(text.substr(0, cut)) + "...";
}
