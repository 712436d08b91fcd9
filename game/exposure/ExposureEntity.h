#pragma once
// An exposure's world object and the trigger it drives. The manager makes the entity from its
// template and calls Init once; the entity's open hook starts its trigger.
#include <string>
#include <string_view>

#include "engine/core/GameObject.h"
#include "game/exposure/ExposureEntityRoot.h"
#include "game/exposure/ExposureViewBase.h"

// Init stores the three values and opens the entity, unless it is open.
class ExposureEntity : public ExposureEntityRoot {
public:
    bool IsOpen() const { return Initialized(); }
    void Close() { LifecycleBehaviour::Release(); }
    const std::string& ExposureId() const;
};

class ExposureTrigger : public ExposureViewBase {
public:
    void OnPlayerEnter() override {}
    void OnPlayerExit() override {}
};

std::string_view ExposureExtOf(const ExposureEntity& entity);

