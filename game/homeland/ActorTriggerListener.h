#pragma once
// A child area of an element: runs OnEnter when the player walks in and OnExit when the player
// walks out; other characters and staying do nothing. The only receiver of its own area.
#include <functional>

#include "game/survival/TriggerRelay.h"

class ActorTriggerListener : public engine::Behaviour, public ITriggerListener {
public:
    std::function<void()> OnEnter;
    std::function<void()> OnExit;
    void Bind(std::function<void()> onEnter, std::function<void()> onExit) {
        OnEnter = std::move(onEnter);
        OnExit = std::move(onExit);
    }
    void Awake() override;
    void OnOccupantEnter(ITriggerOccupant* occupant) override;
    void OnOccupantExit(ITriggerOccupant* occupant) override;
    void OnOccupantStay(ITriggerOccupant*) override {}
};
