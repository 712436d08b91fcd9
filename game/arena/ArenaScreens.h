#pragma once
// The arena hub other systems open; `onClosed` runs when it closes.
#include <functional>

void OpenArenaHub(std::function<void()> onClosed);
