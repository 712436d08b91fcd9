#pragma once
// The player's option switches, one integer each in the per-player stored settings.
#include <cstdint>

#include "engine/base/Event.h"
#include "game/kit/OptionSwitches.h"

class GameOptions {
public:
    static constexpr const char* kNotifySwitch = "notify_switch";
    static constexpr const char* kBgm = "game_bgm_on";
    static constexpr const char* kSfx = "game_music_on";
    static constexpr const char* kVibrate = "vibrate_switch";
    static constexpr const char* kQuality = "quality_switch";
    static constexpr const char* kBattleSpeed = "battle_speed";

    // The device-wide notification switch the start-up reads before any login.
    static bool GetNotifySwitch();
    // Stores and saves the option when the value changes.
    static void SetNotifySwitch(bool on);

    static GameOptions& Instance();

    bool bgmOn = false;
    bool sfxOn = false;
    bool vibrateOn = false;
    int32_t qualityLevel = 0;
    bool notifyOn = false;
    int32_t battleSpeed = 0;
    engine::Event<AudioChannel, bool> OnAudioSwitchChanged;

    // Reads the signed-in player's options, then tells the music and the sound-effect switches.
    void Load();
    void SetBgmOn(bool on);
    void SetSfxOn(bool on);
    bool IsAudioOn(AudioChannel channel) const;
    void SetVibrateOn(bool on);
    bool IsHighQuality() const { return IsHighQualityLevel(qualityLevel); }
    static bool IsHighQualityLevel(int32_t level) { return static_cast<uint32_t>(level) > 1; }
    void SetHighQuality(bool high) { SetQualityLevel(high ? 3 : 1); }
    void SetQualityLevel(int32_t level);
    int32_t QualityLevel() const { return qualityLevel; }
    void SetNotifyOn(bool on);
    int32_t BattleSpeed() const { return battleSpeed; }
    void SetBattleSpeed(int32_t speed);
};
