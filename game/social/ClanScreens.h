#pragma once
// The clan screens other systems open: the clan hall (`onClosed` runs when it closes) and, for a
// player in no clan, the clan recommendation.
#include <functional>

void OpenClanHall(std::function<void()> onClosed);
void OpenClanRecommendation();
