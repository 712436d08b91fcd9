/*
 * Applies the launcher's vibration, screen sleep and tween capacity settings in Awake.
 */
#include "game/app/LauncherSettings.h"

#include "engine/platform/Vibration.h"
#include "engine/render/Screen.h"
#include "engine/tween/TweenCapacity.h"

void LauncherSettings::Awake() {
    engine::Vibration::Init();
    engine::Screen::SetSleepTimeout(engine::SleepTimeout::NeverSleep);
    engine::tween::SetCapacity(kTweenCapacity, kSequenceCapacity);
}
