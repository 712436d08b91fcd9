#include "game/race/RaceEvents.h"

#include "game/views/activity/ActivityEvents.h"

EventBus* RaceEvents::Bus() { return ActivityEvents::Bus(); }
