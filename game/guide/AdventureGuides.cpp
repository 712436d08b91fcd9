/*
 * Routes each asked guide step to the map chain or to GuideManager, recording the ask first, even
 * if the step is then refused.
 */
#include "game/guide/AdventureGuides.h"

#include "game/guide/MapGuideChain.h"

void AdventureGuides::Trigger(int step) {
    triggered.push_back(step);
    if (step == GuideMap1001) {
        MapGuideChain::StartChain();
    } else {
        GuideManager::TryRunStep(static_cast<GuideType>(step), 1);
    }
}

void AdventureGuides::Initialization() {
    Trigger(GuideMap1001);
    Trigger(FirstMove);
    const int armed[] = {RateUs, NotifyPermission, Prosperity};
    // Triggers and ids pair up by index, so `armed` needs at least as many entries as `triggers_`.
    for (size_t i = 0; i < triggers_.size(); ++i) triggers_[i].Arm(static_cast<GuideType>(armed[i]));
    watchers.assign(std::begin(armed), std::end(armed));
}

void AdventureGuides::Deinitialization() {
    for (auto& t : triggers_) t.Disarm();
    watchers.clear();
}
