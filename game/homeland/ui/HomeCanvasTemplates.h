#pragma once
// The home screen as data: the packaged template "CoreGameCanvas" (the canvas with the land
// entry, the phone entry, the world chat strip, the level widget, the tile counter, the "Top"
// resource row, the pass entry and the right edge's entries of the arena, the clan, the animal
// hub, the capture draw, the carried storage, the well, the shop, the room and the camera) and its
// resource row's counter "Item/CurrencyItem", read when first asked for.
namespace engine {
class Transform;
}
class CoreGameCanvas;

namespace HomeCanvasTemplates {
inline constexpr const char* kCanvas = "CoreGameCanvas";
inline constexpr const char* kCounter = "Item/CurrencyItem";  // a counter of the resource row
// The component types the canvas file names; once.
void RegisterTypes();
// Registers the canvas from its packaged file unless it is registered; false when there is
// neither (the refusal logged).
bool Load();
// A new home screen under `parent` (the scene's root when none); null without the template.
CoreGameCanvas* Create(engine::Transform* parent = nullptr);
}  // namespace HomeCanvasTemplates
