#pragma once
// The resource counter on an activity entrance: shown at zero as well, it only follows the
// storage's available count (stored plus pending), counting to it and vibrating on each refresh.
// Counts pushed to it directly are ignored.
#include <cstdint>

#include "game/items/ResourceUIUpdater.h"

class ActivityEntranceUpdater : public ResourceUIUpdater {
public:
    // The item of `itemKey` with its available count; the counter's visibility is left alone.
    void SetItem(int32_t itemKey);
    // Counts to the available count, then a soft 10 ms vibration.
    void Refresh();

    void CaptureTarget() override { Refresh(); }
    // The waiting actions still run; the counter is never hidden at zero.
    void OnCountAnimationDone() override { ResourceCounterBase::OnCountAnimationDone(); }
    void SetCount(int64_t) override {}
};
