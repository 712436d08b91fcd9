#include "game/guide/ui/CommonGuideClick.h"

#include "engine/ui/Button.h"

engine::ui::Button* CommonGuideClick::TargetButton() { return clickButton.Get(); }
