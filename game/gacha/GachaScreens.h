#pragma once
// The capture draw's screen other systems open; `onClosed` runs when it closes.
#include <functional>

void OpenCaptureGacha(std::function<void()> onClosed);
