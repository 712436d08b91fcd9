#include "game/ranks/ui/RankCountDown.h"

#include <algorithm>

#include "engine/ui/Text.h"
#include "foundation/kit/TimeKit.h"
#include "game/kit/ClockUtils.h"
#include "game/ranks/GameplayRankUtil.h"

void RankCountDown::Init(int32_t gameType) {
    endTime = GameplayRankUtil::SeasonEndTime(gameType);
    lastShown = 0;
    if (endTime < 0 && rankCountDownText) rankCountDownText->text.clear();
}

void RankCountDown::Update() {
    if (endTime < 0 || !rankCountDownText) return;
    // The season's end is a server time: counted on the server clock, never below zero.
    const int64_t now = TimeKit::GetServerTime();
    if (now <= lastShown) return;
    lastShown = now;
    rankCountDownText->text = ClockUtils::FormatDaysHoursMinutesSeconds(std::max<int64_t>(0, endTime - now));
}
