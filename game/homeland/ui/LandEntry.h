#pragma once
// The home screen's land entry: plays the homeland unlock (the unlock dialog, the guide
// conversation and the highlight on its button) and changes to its land's scene when tapped.
#include <cstdint>

#include "engine/core/Ref.h"
#include "engine/tasks/Task.h"
#include "game/guide/ui/CommonGuideClick.h"
#include "game/homeland/LandRegistry.h"
#include "game/kit/UiEntity.h"
#include "game/kit/ui/UiModuleEntity.h"

class ICoreGameCanvas;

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
