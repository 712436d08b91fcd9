#pragma once
// A trigger beside a track bird: a racer passing through makes the bird chirp.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/physics/Physics.h"

class TurboBirdView;

class BirdChhirpCheck : public engine::Behaviour, public engine::TriggerHandler {
public:
    engine::Ref<TurboBirdView> bird;
    void OnTriggerEnter(engine::Collider* other) override;
};
