#pragma once
#include "game/classes3/connection/ServerClock.h"
