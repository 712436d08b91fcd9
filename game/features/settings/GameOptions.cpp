/*
 * Reads and writes the notification switch straight through Prefs, without a cached copy.
 */
#include "game/features/settings/GameOptions.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"

// A key not saved yet reads as 0, so off.
bool GameOptions::GetNotifySwitch() { return engine::Prefs::Shared().GetInt(kNotifySwitch, 0) == 1; }

void GameOptions::SetNotifySwitch(bool on) {
    if (GetNotifySwitch() == on) return;
    engine::Prefs::Shared().SetInt(kNotifySwitch, on ? 1 : 0);
    engine::Prefs::Shared().Save();
    engine::Log::Info(std::string("[GameOptions] notify_switch = ") + (on ? "1" : "0"));
}
