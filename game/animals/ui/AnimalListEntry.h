#pragma once
// The animal hub's home-screen entry: while shown, its red dot says whether a coin draw can be
// paid, two animals could merge, an idle animal could work better or a rare draw can be paid;
// refreshed on pushed item changes and changes of the animals and of who works where. A tap
// opens the hub; its reveal starts the hub's unlock guide. Main thread only.
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/kit/ui/UiModuleEntity.h"

class AnimalListEntry : public CoreGamePlay::Peripheral::View::Basic::UiModuleEntity {
public:
    static constexpr const char* kItemChangeRoute = "game.item.change";

    engine::Ref<engine::GameObject> redDot;

    void OnEnable() override;
    void OnDisable() override;
    void OnModuleUnlocked() override;
    void RefreshRedDot();
    void OnClick();

private:
    uint64_t subscription_ = 0;
    bool subscribed_ = false;
    bool watching_ = false;
};
