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
// Deactivates `go`; after `delay` activates it and punches its scale by (0.1, 0.1, 0) (6
// vibrations, elasticity 1) and its position one unit upwards (2 vibrations) over `duration`
// (journalled "PopIn"); `onEnd` when the punch ends.
void PopIn(engine::GameObject* go, float duration, float delay, std::function<void()> onEnd = nullptr);
// Deactivates `go`; after `delay` activates it at scale zero, then scales it to (1.2, 0.8, 1.2),
// (0.8, 1.2, 0.8) and (1, 1, 1), 0.1 s each (journalled "SquashPop"); `onEnd` when it ends.
void SquashPop(engine::GameObject* go, float delay = 0, std::function<void()> onEnd = nullptr);
// A punch of `go`'s scale by `scale` joined with one of its position by `move` over `duration`
// (journalled "Punch"); a running punch of `go` restarts.
void Punch(engine::GameObject* go, float duration, engine::Vector3 scale, engine::Vector3 move = {}, int vibrato = 6,
           float elasticity = 1);
// A fading shake of `go`'s position (journalled "Shake").
void Shake(engine::GameObject* go, float duration, float strength, int vibrato, float randomness);
// A haptic pulse of `ms` milliseconds.
void Haptic(int ms);
}  // namespace ViewFx
