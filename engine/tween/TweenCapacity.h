#pragma once
// Room reserved in the tween runner for that many tweens and sequences playing at once, so that
// starting them does not grow its lists. A reserve, not a limit: more still play. Kept for the
// runners made later (a new player). Values below 0 count as 0.
#include <cstdint>

namespace engine::tween {

void SetCapacity(int32_t tweens, int32_t sequences);
int32_t TweenCapacity();
int32_t SequenceCapacity();

}  // namespace engine::tween
