#pragma once
// What other systems' screens use of the guides: whether the common guide dialog is showing (they
// let it stand over them), making one of their controls the target of a single-step guide, and
// the drag demonstration.
#include <cstdint>

#include "engine/math/Vector3.h"
#include "ui/dialogs/Dialog.h"

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}
enum class GuideType : int32_t;

// Whether the common guide dialog is showing (other systems' screens let it stand over them).
bool CommonGuideShowing();
// Makes `object` the target of step 1 of the guide `type` (the draw-card and evolution guides
// take their own target classes), pressed through `button`.
void MarkGuideTarget(engine::GameObject& object, GuideType type, engine::ui::Button* button);

// Opens the drag demonstration from one world position to another, outside the dialog queue;
// the dialog, or null when its template cannot be loaded.
DialogBase* ShowDragGuide(const engine::Vector3& from, const engine::Vector3& to);
