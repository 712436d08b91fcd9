#pragma once
// The trigger area under a worker that tells whether the player is near (least form: the star tip
// of the player's animal is recorded as shown or not).
#include "engine/core/GameObject.h"
#include "game/classes1/TriggerRelay.h"

class PlayerProximityDetected : public engine::Behaviour, public ITriggerListener {
public:
    bool IsPlayerNear() const { return near_; }
    bool tipShown = false;
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;

private:
    bool near_ = false;
};
