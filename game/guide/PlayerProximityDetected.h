#pragma once
// The trigger area under a worker: tells whether the player is near and, while the player is,
// shows the star tip of the player's animal the worker stands for.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/survival/TriggerRelay.h"

class CharacterNPC;

class PlayerProximityDetected : public engine::Behaviour, public ITriggerListener {
public:
    bool IsPlayerNear() const { return near_; }
    CharacterNPC* Npc() const { return npc_.Get(); }
    void Awake() override;
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;

private:
    void ShowTip(bool show);
    engine::Ref<CharacterNPC> npc_;
    bool near_ = false;
};
