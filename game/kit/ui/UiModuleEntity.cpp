/*
 * Decides at registration whether a module entry shows at once or stays hidden until WatchAll
 * reports its conditions met. Both paths end in Enable, whose flag lets OnModuleEnabled run once
 * per open and pairs it with OnModuleDisabled.
 */
#include "game/kit/ui/UiModuleEntity.h"

#include "engine/core/GameObject.h"
#include "model/Component.h"

namespace CoreGamePlay::Peripheral::View::Basic {

void UiModuleEntity::SetVisible(bool visible) { GetGameObject()->SetActive(visible); }

void UiModuleEntity::OnRegister() {
    UiEntity::OnRegister();
    std::shared_ptr<::Core::Model::ModuleGuide::ModuleConfig> config;
    if (ModuleUnlock::IsModuleUnlocked(moduleType) || !ModuleUnlock::TryGetModuleConfig(moduleType, config) ||
        !config->unlockCondition) {
        SetVisible(true);
        Enable();
        return;
    }
    SetVisible(false);
    // A fresh flag for each open: a callback left over from an earlier open finds it false or
    // expired and does nothing.
    live_ = std::make_shared<bool>(true);
    std::weak_ptr<bool> live = live_;
    engine::Ref<UiModuleEntity> self(this);
    ConditionService::WatchAll(*config->unlockCondition, [self, live] {
        auto open = live.lock();
        if (!self || !open || !*open) return;
        self->SetVisible(true);
        self->OnModuleUnlocked();
        // OnModuleUnlocked is overridable and may destroy the entry, so the reference is tested
        // again.
        if (self) self->Enable();
    }, watchers_);
}

void UiModuleEntity::Enable() {
    if (enabled_ || !Initialized()) return;
    enabled_ = true;
    OnModuleEnabled();
}

void UiModuleEntity::OnUnregister() {
    if (enabled_) {
        enabled_ = false;
        OnModuleDisabled();
    }
    UiEntity::OnUnregister();
    if (live_) *live_ = false;
    live_.reset();
    for (const auto& w : watchers_) {
        if (!w) continue;
        w->SetWatching(false);
        w->Stop();
    }
    watchers_.clear();
}

}  // namespace CoreGamePlay::Peripheral::View::Basic
