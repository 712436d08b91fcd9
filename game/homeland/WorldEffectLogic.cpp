/*
 * Keeps the running effects in step with the effect map. Init refreshes once and then registers
 * Refresh for map changes; Refresh starts unexpired effects and arms a named timer that stops each
 * one that has an end. The runningEffects entries keep an effect from being applied or undone
 * twice.
 */
#include "game/homeland/WorldEffectLogic.h"

#include <vector>

#include "foundation/kit/TimeKit.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/PropEffects.h"
#include "game/homeland/TimerService.h"
#include "model/Effect.h"

using namespace ::Core::Model::WorldV2::Effect;

EffectDataBundle* EffectDataExtensions::Effects() {
    auto d = HomelandContext::LandDetail;
    return d && d->Effects ? d->Effects.get() : nullptr;
}

bool EffectDataExtensions::IsExpired(const EffectData& effect) {
    // An endTime of -1 means no end; otherwise the effect has expired from the very second of
    // endTime on.
    return effect.endTime != -1 && TimeKit::GetServerTime() >= effect.endTime;
}

void EffectDataExtensions::StartEffect(const EffectData& effect) {
    auto* effects = Effects();
    if (!effects || effects->runningEffects.ContainsKey(effect.effectId)) return;
    PropEffects::ApplyEffect(effect.effectId, true);
    effects->runningEffects.SetItem(effect.effectId, effect.effectId);
}

void EffectDataExtensions::StopEffect(int32_t effectId) {
    auto* effects = Effects();
    if (!effects || !effects->runningEffects.ContainsKey(effectId)) return;
    PropEffects::ApplyEffect(effectId, false);
    effects->runningEffects.Remove(effectId);
}

std::string WorldEffectLogic::TimerKey(int32_t effectId) { return "world_effect_" + std::to_string(effectId); }

WorldEffectLogic::~WorldEffectLogic() {
    if (subscribed_) subscribed_->effectMap.UnRegisterEvent(listener_);
}

void WorldEffectLogic::Init(TimerService* timers) {
    timers_ = timers;
    Refresh();
    if (auto* effects = EffectDataExtensions::Effects()) {
        listener_ = engine::Delegate<void()>(this, &WorldEffectLogic::Refresh);
        effects->effectMap.Register(listener_);
        subscribed_ = effects;
    }
}

void WorldEffectLogic::Release() {
    if (auto* effects = EffectDataExtensions::Effects()) {
        // The ids are copied first because StopEffect removes from the dictionary being walked.
        std::vector<int32_t> running;
        for (const auto& [id, value] : effects->runningEffects) running.push_back(id);
        for (int32_t id : running) EffectDataExtensions::StopEffect(id);
    }
    // Unregisters from the remembered bundle, since Effects() may by now return another one or
    // null.
    if (subscribed_) subscribed_->effectMap.UnRegisterEvent(listener_);
    subscribed_ = nullptr;
}

void WorldEffectLogic::Refresh() {
    auto* effects = EffectDataExtensions::Effects();
    if (!effects) return;
    // The copy holds shared pointers, so the loop stays valid if applying an effect or a timer
    // callback changes the map.
    std::vector<std::shared_ptr<EffectData>> current;
    for (const auto& [id, effect] : effects->effectMap)
        if (effect) current.push_back(effect);
    for (const auto& effect : current) {
        if (EffectDataExtensions::IsExpired(*effect)) continue;
        const std::string key = TimerKey(effect->effectId);
        // AddTimer refuses a key that exists, so without this removal a changed endTime would be
        // ignored. It also drops the old timer of an effect that no longer ends.
        if (timers_) timers_->RemoveTimer(key);
        // Started before its expiry is armed: an expiry due at once stops it inside AddTimer.
        EffectDataExtensions::StartEffect(*effect);
        if (effect->endTime == -1 || !timers_) continue;
        const int32_t id = effect->effectId;
        // An endTime of 1000 at server time 940 gives 60 seconds. The callback captures only the
        // id, so it needs neither this object nor the map entry when it fires.
        timers_->AddTimer(key, static_cast<float>(effect->endTime - TimeKit::GetServerTime()),
                          [id] { EffectDataExtensions::StopEffect(id); });
    }
}
