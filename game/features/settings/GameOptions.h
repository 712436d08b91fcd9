#pragma once
// The player's options (least form: the notification switch, saved as "notify_switch").
class GameOptions {
public:
    static constexpr const char* kNotifySwitch = "notify_switch";
    static bool GetNotifySwitch();
    // Stores and saves the option when the value changes.
    static void SetNotifySwitch(bool on);
};
