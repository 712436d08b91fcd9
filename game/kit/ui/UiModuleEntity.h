#pragma once
// The home screen's module entries: an entry is hidden while its module is locked, watches the
// module's unlock conditions and shows itself the moment they all hold (then OnModuleUnlocked,
// once per open). OnModuleEnabled runs when the module is shown on the opened home screen (at
// once when unlocked, else on its unlock), OnModuleDisabled when the screen closes after that.
// Closing the home screen stops the watchers.
#include <memory>

#include "engine/core/Ref.h"
#include "game/app/ConditionService.h"
#include "game/kit/UiEntity.h"

namespace CoreGamePlay::Peripheral::View::Basic {

class UiModuleEntity : public UiEntity {
public:
    ModuleType moduleType = ModuleType::None;
    const ConditionService::WatcherList& Watchers() const { return watchers_; }

    virtual void SetVisible(bool visible);
    virtual void OnModuleUnlocked() {}
    virtual void OnModuleEnabled() {}
    virtual void OnModuleDisabled() {}
    bool ModuleEnabled() const { return enabled_; }

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    ConditionService::WatcherList watchers_;
    void Enable();
    std::shared_ptr<bool> live_;  // this open's watchers still count
    bool enabled_ = false;
};

}  // namespace CoreGamePlay::Peripheral::View::Basic
