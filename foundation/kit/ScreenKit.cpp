#include "foundation/kit/ScreenKit.h"

#include "engine/render/Screen.h"

bool ScreenKit::CalcScreenMatchType() {
    const double ratio = static_cast<double>(engine::Screen::width()) / static_cast<double>(engine::Screen::height());
    return ratio > 0.5625;
}
