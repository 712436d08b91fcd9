#pragma once
// The event bus the race publishes on (the game's global bus; tests may give their own).
class EventBus;

class RaceEvents {
public:
    static EventBus* Bus();
};
