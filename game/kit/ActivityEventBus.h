#pragma once
// Where the activity records' events, the item changes and the gain tips are published.

class EventBus;

class ActivityEvents {
public:
    // The bus given here, else the scene's event bus service; null when neither exists.
    static EventBus* Bus();
    static void SetBus(EventBus* bus);
};
