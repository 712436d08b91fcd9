#pragma once
// A picture of the interface as the headless kit knows it: every live graphic's screen rectangle
// filled with its colour (alpha-blended, in hierarchy order, children over parents) and outlined,
// on a grey screen of the current resolution; written as a PNG. Textures and text are not drawn.
#include <string>

namespace engine::ui {

// False (nothing written) when the screen has no size or the file cannot be written.
bool WriteInterfacePng(const std::string& path);

}  // namespace engine::ui
