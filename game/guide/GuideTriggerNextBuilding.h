#pragma once
// An invisible area that tries the first step of each listed guide kind, in order, when the player
// enters it.
#include <cstdint>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/survival/TriggerRelay.h"

enum class GuideType : int32_t;

class GuideTriggerNextBuilding : public engine::Behaviour, public ITriggerListener {
public:
    std::vector<GuideType> TriggerTypes;
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character*) override {}
};
