/*
 * Gives race code the same event bus as the activity views.
 */
#include "game/classes1/race/RaceEvents.h"

#include "game/views/activity/ActivityEvents.h"

EventBus* RaceEvents::Bus() { return ActivityEvents::Bus(); }
