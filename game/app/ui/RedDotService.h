#pragma once
// The red-dot service now stands at its domain's root; this path stays for the includers not moved yet.
#include "game/app/RedDotService.h"
