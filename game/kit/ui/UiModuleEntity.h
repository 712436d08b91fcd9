#pragma once
// The home screen's module entries: an entry is hidden while its module is locked, watches the
// module's unlock conditions and shows itself the moment they all hold (then OnModuleUnlocked,
// once per open). Closing the home screen stops the watchers.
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

protected:
    void OnRegister() override;
    void OnUnregister() override;

private:
    ConditionService::WatcherList watchers_;
    std::shared_ptr<bool> live_;  // this open's watchers still count
};

}  // namespace CoreGamePlay::Peripheral::View::Basic
