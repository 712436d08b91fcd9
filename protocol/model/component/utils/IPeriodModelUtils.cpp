/*
 * Answers season and period questions from a record's times alone, holding no state; the season
 * functions share one truncating division, and InActivePeriod builds on InPeriod.
 */
#include "protocol/model/component/utils/IPeriodModelUtils.h"

namespace Core::Model::Component::Utils::IPeriodModelUtils {

namespace {
// Truncating 64-bit division; by 0 gives 0.
int64_t Div(int64_t a, int64_t b) { return b == 0 ? 0 : a / b; }
}  // namespace

int32_t Season(const IPeriodCalModel& model, int64_t curTime) {
    return static_cast<int32_t>(Div(curTime - model.StartTime(), model.Period()) + 1);
}

int64_t SeasonStartTime(const IPeriodCalModel& model, int64_t curTime) {
    // Start 100, period 50 and curTime 225 give 125 / 50 = 2, so season 3 runs from 200 to 250.
    return model.StartTime() + Div(curTime - model.StartTime(), model.Period()) * model.Period();
}

int64_t SeasonEndTime(const IPeriodCalModel& model, int64_t curTime) {
    return SeasonStartTime(model, curTime) + model.Period();
}

bool InPeriod(const IPeriodModel& model, int64_t curTime) {
    if (curTime < model.StartTime()) return false;
    // An end of -1 needs its own test, as curTime 5 is not below it.
    return curTime < model.EndTime() || model.EndTime() == -1;
}

bool InActivePeriod(const IPeriodModel& model, int64_t curTime) {
    return InPeriod(model, curTime) && (curTime < model.OffTime() || model.OffTime() == -1);
}

}  // namespace Core::Model::Component::Utils::IPeriodModelUtils
