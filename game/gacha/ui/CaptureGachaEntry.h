#pragma once
// The capture draw's home-screen entry: while shown, its red dot says whether a rare draw can be
// paid, recomputed on every pushed item change. Main thread only.
#include <cstdint>

#include "engine/core/Ref.h"
#include "game/kit/ui/UiModuleEntity.h"

class CaptureGachaEntry : public CoreGamePlay::Peripheral::View::Basic::UiModuleEntity {
public:
    static constexpr const char* kItemChangeRoute = "game.item.change";

    engine::Ref<engine::GameObject> redDot;

    void OnEnable() override;
    void OnDisable() override;
    void RefreshRedDot();

private:
    uint64_t subscription_ = 0;
    bool subscribed_ = false;
};
