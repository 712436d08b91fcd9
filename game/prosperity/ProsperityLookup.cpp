/*
 * Reads prosperity data and configuration from GameData and the activity manager on each call,
 * keeping no copy. Absent data gives 0, null or an empty pair.
 */
#include "game/prosperity/ProsperityLookup.h"

#include "game/app/ConfigTables.h"
#include "game/app/GameData.h"
#include "game/activities/ActivityMgr.h"
#include "model/Activity.h"
#include "model/Component.h"
#include "model/Shop.h"
#include "model/Social.h"
#include "model/UserData.h"

std::shared_ptr<Core::Model::Prosperity::ProsperityCfgBundle> ProsperityLookup::GetConfig() {
    return GameData::Config().prosperity();
}

Core::Model::Prosperity::ProsperityDataBundle* ProsperityLookup::GetData() { return GameData::User().prosperityData.get(); }

int32_t ProsperityLookup::GetTotalProsperity() {
    const auto* data = GetData();
    return data ? data->totalProsperity.Value() : 0;
}

// The end is exclusive, and -1 means no upper limit. With stages 0 to 100 and 100 to -1, a value
// of 100 falls in the second. The result points into the configuration, so a caller keeping it
// must keep the configuration alive.
const ProsperityLookup::StageCfg* ProsperityLookup::GetStage(int32_t value) {
    const auto cfg = GetConfig();
    if (!cfg) return nullptr;
    for (const auto& stage : cfg->stageCfg)
        if (stage && stage->start <= value && (value < stage->end || stage->end == -1)) return stage.get();
    return nullptr;
}

ProsperityLookup::Progress ProsperityLookup::GetActivityProgress() {
    const auto cfg = GetConfig();
    if (!cfg || !cfg->activityCfg) return {};
    const auto activity = ActivityMgr::GetActivityDataByTemple(cfg->activityCfg->templateType);
    if (!activity) return {};
    std::shared_ptr<Core::Model::Activity::LocalActivityTaskData> task;
    if (const auto* found = activity->TaskDict.Find(cfg->activityCfg->taskId)) task = *found;
    return {activity->BasicData, task};
}
