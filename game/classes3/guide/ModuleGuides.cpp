/*
 * Decides whether a guide's step may be shown and starts it. A missing guide record or entry
 * counts as not finished and without progress. TryShow keeps one guide running at a time, and the
 * step's done callback frees that slot; saved progress is read here but not written.
 */
#include "game/classes3/guide/ModuleGuides.h"

#include "game/classes3/ConditionService.h"
#include "game/classes3/services/GameData.h"
#include "model/Component.h"
#include "model/Social.h"
#include "model/UserData.h"

using ::Core::Model::ModuleGuide::ModuleGuideDataBundle;

std::shared_ptr<ModuleGuideDataBundle> GuideKit::GetData() { return GameData::User().moduleGuide; }

bool GuideKit::IsFinished(int32_t guideId) {
    const auto data = GetData();
    const int32_t* state = data ? data->guideState.Find(guideId) : nullptr;
    return state && *state > 0;
}

int32_t GuideKit::Progress(int32_t guideId) {
    const auto data = GetData();
    const int32_t* progress = data ? data->guideProgress.Find(guideId) : nullptr;
    return progress ? *progress : 0;
}

namespace {
// Another guide that has begun (a step showing, or saved progress) and is not finished.
bool BlockedByAnother(int32_t guideId, int32_t running) {
    if (running != 0 && running != guideId) return true;
    const auto data = GuideKit::GetData();
    if (!data) return false;
    for (const auto& [other, progress] : data->guideProgress)
        if (other != guideId && progress > 0 && !GuideKit::IsFinished(other)) return true;
    return false;
}

bool StartConditionsHold(int32_t guideId) {
    const auto& config = ModuleUnlock::ModuleGuideConfig;
    const auto* guide = config ? config->guideCfg.Find(guideId) : nullptr;
    return !guide || !*guide || ConditionService::AreAllMet((*guide)->unlockCondition);
}
}  // namespace

bool ModuleGuides::TryShow(int32_t guideId, int32_t step, Done callback) {
    if (guideId <= 0 || step <= 0 || GuideKit::IsFinished(guideId) || BlockedByAnother(guideId, running_)) return false;
    // With progress 2 saved, step 3 passes and step 4 does not. Step 1 depends on the start
    // conditions and ignores the progress.
    if (step == 1 ? !StartConditionsHold(guideId) : step != GuideKit::Progress(guideId) + 1) return false;
    // Set before the step is shown, because done may run at once and has to find its own guide
    // here.
    running_ = guideId;
    Shown.emplace_back(guideId, step);
    auto done = [guideId, callback = std::move(callback)] {
        // Clears only its own guide, so a late done does not free a slot that another guide has
        // taken since. It happens before the callback, which can then start another guide.
        if (running_ == guideId) running_ = 0;
        if (callback) callback();
    };
    if (ShowStep) {
        ShowStep(guideId, step, std::move(done));
    } else {
        done();
    }
    return true;
}

void ModuleGuides::Reset() {
    ShowStep = nullptr;
    Shown.clear();
    running_ = 0;
}
