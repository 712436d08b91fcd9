#pragma once
// The adventure land's guide module: when the mode starts it starts the map goal chain, asks
// for step 1 of FirstMove and arms the automatic triggers of RateUs, NotifyPermission and
// Prosperity; when the mode stops it disarms them. The chain runs again after every element
// operation result (Trigger). The steps asked and the triggers armed are kept in order.
#include <array>
#include <vector>

#include "game/kit/GameModeModule.h"
#include "game/guide/GuideManager.h"

class AdventureGuides : public GameModeModule {
public:
    enum Step { FirstMove = 8, RateUs = 9, NotifyPermission = 17, Prosperity = 21, GuideMap1001 = 1001 };
    std::vector<int> triggered;  // guide steps asked, in order
    std::vector<int> watchers;   // guides with an armed trigger
    // The map chain for GuideMap1001, else step 1 of the guide.
    void Trigger(int step);

protected:
    void Initialization() override;
    void Deinitialization() override;

private:
    std::array<GuideAutoTrigger, 3> triggers_;
};
