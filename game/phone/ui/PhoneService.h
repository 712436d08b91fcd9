#pragma once
// The phone service now stands at its domain's root; this path stays for the includers not moved yet.
#include "game/phone/PhoneService.h"
