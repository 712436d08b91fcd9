// Maps derived from the activity documents once they are read.
#include "model/Activity.h"

namespace Core::Model::Activity {

// By activity id and by reward source, in list order: a later activity with the same key wins.
void ActivityCfgBundle::OnAfterDocumentRead() {
    if (!activityList) return;
    for (const auto& activity : *activityList) {
        if (!activity || !activity->baseConfig) continue;
        activityIdMap[activity->baseConfig->actId.value_or(std::string())] = activity;
        activitySourceMap[activity->baseConfig->rwdSource] = activity;
    }
}

// Resource type to activity id: with two activities for one resource the later one stays.
void ActivityDetailCfgBundle::OnAfterDocumentRead() {
    for (const auto& [actId, resource] : scoringResource) reverseScoringResource[resource] = actId;
}

}  // namespace Core::Model::Activity
