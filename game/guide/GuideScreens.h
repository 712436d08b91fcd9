#pragma once
// What other systems' screens use of the guides: whether the common guide dialog is showing (they
// let it stand over them), and making one of their controls the target of a single-step guide.
#include <cstdint>

namespace engine {
class GameObject;
}
namespace engine::ui {
class Button;
}
enum class GuideType : int32_t;

bool CommonGuideShowing();
// Makes `object` the target of step 1 of the guide `type` (the draw-card and evolution guides
// take their own target classes), pressed through `button`.
void MarkGuideTarget(engine::GameObject& object, GuideType type, engine::ui::Button* button);
