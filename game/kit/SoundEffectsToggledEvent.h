#pragma once

// Published with the new sound-effects value when the player switches sound effects.
struct SoundEffectsToggledEvent {
    bool on = false;
};
