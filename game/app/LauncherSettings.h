#pragma once
// Engine settings made once, when the launcher's object is created: vibration ready, a screen that
// never sleeps, room for the tweens of the interface.
#include <cstdint>

#include "engine/core/GameObject.h"

class LauncherSettings : public engine::Behaviour {
public:
    static constexpr int32_t kTweenCapacity = 500;
    static constexpr int32_t kSequenceCapacity = 200;

    void Awake() override;
};
