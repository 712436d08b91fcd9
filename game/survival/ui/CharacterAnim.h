#pragma once
// The character's animation driver now stands at its domain's root; this path stays for the includers not moved yet.
#include "game/survival/CharacterAnim.h"
