#pragma once
// The crop plot and crop field views a scene puts on its elements' objects (made by
// game/survival/ui), for the adventure land and the homeland alike.
#include <cstdint>
#include <vector>

namespace engine {
class GameObject;
}
class EleEntity;
class ElementGroupEntity;
enum class FarmOperateType : int32_t;

namespace CropViews {
// A crop plot on `go`: its plant, its trigger, its farm interaction and the operation each stage
// needs (entry i: stage i + 1).
EleEntity* AddPlot(engine::GameObject& go, const std::vector<FarmOperateType>& operateTypes);
// A crop field on `go` with its land icon, the product bubble, in "LandIcon" `iconHeight` above
// it; its members are set by the caller.
ElementGroupEntity* AddField(engine::GameObject& go, float iconHeight);
}  // namespace CropViews
