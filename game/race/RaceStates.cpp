/*
 * Looks up a sound's name by its id, so kNames must keep the order of SoundNames::Id.
 */
#include "game/race/RaceStates.h"

#include <iterator>

namespace {
constexpr const char* kNames[] = {"Buff2",           "Effect_RaceFinish", "SFX_UI_Countdown_Blow_1", "SFX_Common_Start",
                                  "SFX_Hit_Player_1", "SFX_Hit_Player_2",  "SFX_Hit_Player_3",        "Coin_Pickup",
                                  "arena_defeat",     "arena_victory"};
}  // namespace

const char* SoundNames::Name(Id id) {
    // A negative id becomes a huge size_t, so this one comparison rejects both ends.
    const auto i = static_cast<size_t>(id);
    return i < std::size(kNames) ? kNames[i] : "";
}
