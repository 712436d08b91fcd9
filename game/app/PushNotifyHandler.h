#pragma once
// Push notifications that arrived before a scene could show them (least form: counts consumes).
class PushNotifyHandler {
public:
    static PushNotifyHandler& Instance() {
        static PushNotifyHandler h;
        return h;
    }
    void ConsumePending() { ++consumed; }
    int consumed = 0;
};
