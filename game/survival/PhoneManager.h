#pragma once
// The phone's apps (least form: counts loads) and whether the in-game phone is open.
class PhoneManager {
public:
    static PhoneManager& Instance() {
        static PhoneManager m;
        return m;
    }
    void LoadApps() { ++loads; }
    int loads = 0;
    bool IsOpen() const { return open_; }
    void SetOpen(bool open) { open_ = open; }

private:
    bool open_ = false;
};
