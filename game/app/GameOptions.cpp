/*
 * Keeps the player's options in memory and writes each change through to storage. Load fills the
 * fields; until then they hold false or 0, not the defaults used for options never stored. The
 * instance's setters ignore an unchanged value, and the two audio setters also raise
 * OnAudioSwitchChanged, as Load does. The static notification pair works apart from this, directly
 * on the shared Prefs, and leaves notifyOn alone.
 */
#include "game/app/GameOptions.h"

#include "engine/core/Log.h"
#include "engine/io/Prefs.h"
#include "game/app/UserStorage.h"

namespace {
// The options as the shared audio and haptics read them.
class StoredOptionSwitches final : public IOptionSwitches {
public:
    bool IsAudioOn(AudioChannel channel) const override { return GameOptions::Instance().IsAudioOn(channel); }
    bool IsVibrateOn() const override { return GameOptions::Instance().vibrateOn; }
    engine::Event<AudioChannel, bool>& AudioSwitchChanged() override { return GameOptions::Instance().OnAudioSwitchChanged; }
};

StoredOptionSwitches storedSwitches;
// Runs during static initialisation, after storedSwitches above it. The adapter asks for
// Instance() only when it is called, so the options need not exist yet.
const bool switchesInstalled = (OptionSwitches::Install(&storedSwitches), true);
}  // namespace

bool GameOptions::GetNotifySwitch() { return engine::Prefs::Shared().GetInt(kNotifySwitch, 0) == 1; }

void GameOptions::SetNotifySwitch(bool on) {
    if (GetNotifySwitch() == on) return;
    engine::Prefs::Shared().SetInt(kNotifySwitch, on ? 1 : 0);
    engine::Prefs::Shared().Save();
    engine::Log::Info(std::string("[GameOptions] notify_switch = ") + (on ? "1" : "0"));
}

GameOptions& GameOptions::Instance() {
    static GameOptions options;
    return options;
}

void GameOptions::Load() {
    // Only a stored 1 means on. An option never stored counts as on here, but as off for notifyOn.
    bgmOn = UserStorage::GetInt(kBgm, 1) == 1;
    sfxOn = UserStorage::GetInt(kSfx, 1) == 1;
    vibrateOn = UserStorage::GetInt(kVibrate, 1) == 1;
    qualityLevel = UserStorage::GetInt(kQuality, 0);
    notifyOn = UserStorage::GetInt(kNotifySwitch, 0) == 1;
    battleSpeed = UserStorage::GetInt(kBattleSpeed, 1);
    // Raised once all the fields are set, and even when nothing changed, so listeners start from
    // the loaded state.
    OnAudioSwitchChanged.Invoke(AudioChannel::Music, bgmOn);
    OnAudioSwitchChanged.Invoke(AudioChannel::Sfx, sfxOn);
}

void GameOptions::SetBgmOn(bool on) {
    if (on == bgmOn) return;
    bgmOn = on;
    // The field is set first, so a listener that asks IsAudioOn gets the new value.
    OnAudioSwitchChanged.Invoke(AudioChannel::Music, on);
    UserStorage::SetInt(kBgm, on ? 1 : 0);
}

void GameOptions::SetSfxOn(bool on) {
    if (on == sfxOn) return;
    sfxOn = on;
    OnAudioSwitchChanged.Invoke(AudioChannel::Sfx, on);
    UserStorage::SetInt(kSfx, on ? 1 : 0);
}

bool GameOptions::IsAudioOn(AudioChannel channel) const {
    switch (channel) {
        case AudioChannel::Sfx: return sfxOn;
        case AudioChannel::Music: return bgmOn;
    }
    return false;
}

void GameOptions::SetVibrateOn(bool on) {
    if (on == vibrateOn) return;
    vibrateOn = on;
    UserStorage::SetInt(kVibrate, on ? 1 : 0);
}

void GameOptions::SetQualityLevel(int32_t level) {
    if (level == qualityLevel) return;
    qualityLevel = level;
    UserStorage::SetInt(kQuality, level);
}

void GameOptions::SetNotifyOn(bool on) {
    if (on == notifyOn) return;
    notifyOn = on;
    UserStorage::SetInt(kNotifySwitch, on ? 1 : 0);
}

void GameOptions::SetBattleSpeed(int32_t speed) {
    if (speed == battleSpeed) return;
    battleSpeed = speed;
    UserStorage::SetInt(kBattleSpeed, speed);
}
