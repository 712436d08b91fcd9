#pragma once
// The animal list other systems open; `onClosed` runs when it closes.
#include <functional>

void OpenAnimalList(std::function<void()> onClosed);
