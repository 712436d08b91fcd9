#pragma once
// The phone's apps (least form: counts loads).
class PhoneManager {
public:
    static PhoneManager& Instance() {
        static PhoneManager m;
        return m;
    }
    void LoadApps() { ++loads; }
    int loads = 0;
};
