#pragma once
// The player's music, sound-effect and vibration switches as the shared audio and haptics read
// them. The stored options install their switches here when the program starts; until then every
// switch reads off and no change is announced, as the options read before they are loaded.
// Main thread only.
#include <cstdint>

#include "engine/base/Event.h"

enum class AudioChannel : int32_t { Sfx = 0, Music = 1 };

class IOptionSwitches {
public:
    virtual ~IOptionSwitches() = default;
    virtual bool IsAudioOn(AudioChannel channel) const = 0;
    virtual bool IsVibrateOn() const = 0;
    // Raised with the channel and its new value when the music or the sound-effect switch changes.
    virtual engine::Event<AudioChannel, bool>& AudioSwitchChanged() = 0;
};

class OptionSwitches {
public:
    static void Install(IOptionSwitches* switches) { Slot() = switches; }
    // The installed switches, or null.
    static IOptionSwitches* Installed() { return Slot(); }
    static bool IsAudioOn(AudioChannel channel) {
        const IOptionSwitches* s = Slot();
        return s && s->IsAudioOn(channel);
    }
    static bool IsVibrateOn() {
        const IOptionSwitches* s = Slot();
        return s && s->IsVibrateOn();
    }

private:
    static IOptionSwitches*& Slot() {
        static IOptionSwitches* switches = nullptr;
        return switches;
    }
};
