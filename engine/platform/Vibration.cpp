/*
 * Keeps one process-wide flag that Init sets, however often it is called, and Reset clears.
 */
#include "engine/platform/Vibration.h"

namespace engine {

namespace {
bool gInitialized = false;
}  // namespace

void Vibration::Init() { gInitialized = true; }

bool Vibration::IsInitialized() { return gInitialized; }

void Vibration::Reset() { gInitialized = false; }

}  // namespace engine
