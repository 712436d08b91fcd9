/*
 * Turns a bird's animation state into its trigger name.
 */
#include "game/birds/BirdData.h"

const char* BirdAnimTrigger(BirdAnimState state) {
    // Indexed by the enum value, so the order must match BirdAnimState.
    static const char* const kNames[] = {"Idle_A", "Idle_B", "Eat", "Clicked", "Spin", "Jump", "Fly"};
    const auto i = static_cast<size_t>(state);
    // A negative state becomes a huge size_t and also falls back to Idle_A.
    return i < std::size(kNames) ? kNames[i] : "Idle_A";
}
