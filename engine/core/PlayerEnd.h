#pragma once
// What ends with each Player besides its objects and registrations: the state the layers above
// the engine keep for the world it drove (the player's record, per-run stores), so the next
// Player starts from nothing of it.

namespace engine {

// Runs as every later Player ends, after its objects are destroyed, in the order added; a hook
// added twice runs once. Added once at start-up, kept for the process.
void AddPlayerEndHook(void (*hook)());

}  // namespace engine
