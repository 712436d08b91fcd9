#pragma once
// The home screen's module entries: an entry is hidden while its module is locked, watches the
// module's unlock conditions and shows itself the moment they all hold (then OnModuleUnlocked,
// once per open). Closing the home screen stops the watchers. The land entry plays the homeland
// unlock (the unlock dialog, the guide conversation and the highlight on its button) and changes
// to its land's scene when tapped.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "game/homeland/LandRegistry.h"
#include "game/kit/UiEntity.h"
#include "game/app/ConditionService.h"
#include "game/guide/ui/CommonGuideClick.h"

class ICoreGameCanvas;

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

// The guide target on the land entry's button (its one step is Start = 1).
class LandEntryClick : public CommonGuideClick {};

class LandEntry : public CoreGamePlay::Peripheral::View::Basic::UiModuleEntity {
public:
    LandType target = LandType::None;
    engine::Ref<LandEntryClick> guideClick;
    int32_t guideAnimalId = 0;

    void OnModuleUnlocked() override;
    void OnClick();
    engine::Task<void> OnChangeScene();

private:
    void PresentUnlock();
    void StartConversation();
    ICoreGameCanvas* Canvas() const;
};

class PhoneEntry : public UiEntity {};
