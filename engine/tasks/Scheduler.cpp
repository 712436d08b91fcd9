#include "engine/tasks/Scheduler.h"

namespace engine {

void RunPlayerLoop(PlayerLoopTiming) {}

}  // namespace engine
