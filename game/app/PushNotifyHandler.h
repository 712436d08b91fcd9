#pragma once
// The push notification the player opened the game from, taken up once a scene can handle it.
class PushNotifyHandler {
public:
    static PushNotifyHandler& Instance() {
        static PushNotifyHandler h;
        return h;
    }
    // The platform's pending notification data, when there is any, reported as a tapped
    // notification (a failure is swallowed); the data is cleared in every case.
    void ConsumePending();
};
