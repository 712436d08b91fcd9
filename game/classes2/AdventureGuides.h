#pragma once
// The adventure land's guides (least form: the guide steps triggered and the watchers
// registered, recorded).
#include <vector>

#include "game/classes2/GameModeModule.h"

class AdventureGuides : public GameModeModule {
public:
    enum Step { FirstMove = 8, RateUs = 9, NotifyPermission = 17, Prosperity = 21, GuideMap1001 = 1001 };
    std::vector<int> triggered;  // guide steps, in order
    std::vector<int> watchers;   // registered watcher steps
    void Trigger(int step) { triggered.push_back(step); }

protected:
    void Initialization() override {
        Trigger(GuideMap1001);
        Trigger(FirstMove);
        watchers = {RateUs, NotifyPermission, Prosperity};
    }
};
