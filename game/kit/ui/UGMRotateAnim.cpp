/*
 * Adds a small turn each frame unless paused; at -75 degrees a second, a 0.02 s frame turns it by
 * -1.5 degrees.
 */
#include "game/kit/ui/UGMRotateAnim.h"

#include "engine/core/Time.h"
#include "engine/math/Quaternion.h"

void UGMRotateAnim::Update() {
    if (paused) return;
    engine::Transform* t = SceneNode();
    if (!t) return;
    const engine::Quaternion step = engine::Quaternion::AngleAxis(speed * engine::Time::DeltaTime(), {0, 0, 1});
    t->SetLocalRotation(step * t->LocalRotation());
}
