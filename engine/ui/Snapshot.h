#pragma once
// A picture of a canvas for people reading a screen dump: every active graphic's rectangle
// filled with its colour (times the canvas groups' alpha), sprite names and texts drawn in
// DejaVu Sans. The picture has the canvas's size in canvas units.
#include <string>

namespace engine::ui {

class Canvas;

// Writes the PNG; false (logged) when it cannot be written.
bool WriteCanvasPng(const Canvas* canvas, const std::string& path);

}  // namespace engine::ui
