#pragma once
// Keeps the running world effects in step with the land's effect map: every effect that has not
// expired runs, with a timer ("world_effect_{id}") that stops it at its end (none for -1).
#include <cstdint>
#include <string>

#include "engine/base/Delegate.h"

namespace Core::Model::WorldV2::Effect {
struct EffectData;
struct EffectDataBundle;
}
class TimerService;

class EffectDataExtensions {
public:
    static ::Core::Model::WorldV2::Effect::EffectDataBundle* Effects();
    static bool IsExpired(const ::Core::Model::WorldV2::Effect::EffectData& effect);
    static void StartEffect(const ::Core::Model::WorldV2::Effect::EffectData& effect);
    static void StopEffect(int32_t effectId);
};

class WorldEffectLogic {
public:
    ~WorldEffectLogic();
    void Init(TimerService* timers);
    void Release();
    void Refresh();
    static std::string TimerKey(int32_t effectId);

private:
    TimerService* timers_ = nullptr;
    ::Core::Model::WorldV2::Effect::EffectDataBundle* subscribed_ = nullptr;
    engine::Delegate<void()> listener_;
};
