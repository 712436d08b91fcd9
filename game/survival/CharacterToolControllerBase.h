#pragma once
// The behaviour of a tool in the player's hand over an attack: its start and end, as the tool
// holder relays the attack animation's events.
#include "engine/core/GameObject.h"

class Character;

class CharacterToolControllerBase : public engine::Behaviour {
public:
    virtual void OnAttackStart(Character* owner) = 0;
    virtual void OnAttackEnd(Character* owner) = 0;
};
