/*
 * Gives the race the same event bus that the activities use.
 */
#include "game/race/RaceEvents.h"

#include "game/activities/ActivityEvents.h"

EventBus* RaceEvents::Bus() { return ActivityEvents::Bus(); }
