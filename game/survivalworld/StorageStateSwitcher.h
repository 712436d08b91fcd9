#pragma once
// The looks of a storage building (least form: the fill level shown, the upgrade-ready mark and
// the worker hint, with the number of level switches).
#include <cstdint>

#include "engine/core/GameObject.h"

enum class StorageFillLevel : int32_t { Default = -1, Empty = 0, Half = 1, Full = 2 };

class StorageStateSwitcher : public engine::Behaviour {
public:
    StorageFillLevel level = StorageFillLevel::Default;
    bool upgradeReady = false;
    bool workerHint = false;
    int switches = 0;

    void Switch(StorageFillLevel to) {
        level = to;
        ++switches;
    }
    void ShowUpgradeReady(bool on) { upgradeReady = on; }
    void ShowWorkerHint(bool on) { workerHint = on; }
};
