#pragma once
// The small effects of the game's views, played through the engine's tweens and journalled
// (EffectJournal): effects and sounds by name, the pop-in of an object, punches.
#include <functional>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {
class GameObject;
}

namespace ViewFx {
// An effect at `at` (local offset, parented to it), scaled.
void PlayEffect(const std::string& name, engine::GameObject* at, engine::Vector3 offset = {}, float scale = 1);
// A sound of the player character ("player") or of the interface ("ui").
void PlaySound(const std::string& name, const std::string& source = "player", float volume = 1);
// Deactivates `go`; after `delay` activates it and punches its scale and position over
// `duration` (journalled "PopIn"); `onEnd` when the punch ends.
void PopIn(engine::GameObject* go, float duration, float delay, std::function<void()> onEnd = nullptr);
// A scale and position punch of `go` (journalled "Punch").
void Punch(engine::GameObject* go, float duration);
// A haptic pulse of `ms` milliseconds.
void Haptic(int ms);
}  // namespace ViewFx
