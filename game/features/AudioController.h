#pragma once
// The audio manager lives in game/features/audio/.
#include "game/features/audio/AudioController.h"
