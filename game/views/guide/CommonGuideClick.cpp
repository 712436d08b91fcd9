/*
 * Hands out the button held in the clickButton reference, looked up on each call.
 */
#include "game/views/guide/CommonGuideClick.h"

#include "engine/ui/Button.h"

engine::ui::Button* CommonGuideClick::TargetButton() { return clickButton.Get(); }
