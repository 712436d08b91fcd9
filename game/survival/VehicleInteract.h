#pragma once
// The object of the board a character rides: bound to its rider and set-up, it pops
// in (scale 0 to 1 over 0.25 s, then a punch of 0.2 over 0.25 s) and out (scale to 0 over 0.5 s,
// then the object is destroyed). A collider entering its trigger that carries a bumpable thing
// accepting the bump is reported with the board's item id (an element by its id and land, a
// non-player character by its model) and the device vibrates (also for a thing that is neither).
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/physics/Physics.h"
#include "game/survival/CharacterVehicle.h"

class Character;
namespace engine::tween {
class Sequence;
}

class VehicleInteract : public engine::Behaviour, public engine::TriggerHandler {
public:
    Character* rider = nullptr;
    VehicleSettings vehicle;

    void Bind(const VehicleSettings& settings, Character* character);
    virtual void PlayAppear();
    virtual void PlayDisappear();
    bool Animating() const;
    void OnDestroy() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void KillSequence(bool complete);
    std::shared_ptr<engine::tween::Sequence> animSequence_;
};
