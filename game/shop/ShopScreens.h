#pragma once
// The shop screen other systems open; `onClosed` runs when it closes.
#include <functional>

void OpenShop(std::function<void()> onClosed);
