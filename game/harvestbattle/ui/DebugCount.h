#pragma once
// A debug label over a harvest area: the plants the area still holds (planted cells and packs of
// 25), and a pulse on demand.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine {
namespace ui {
class Text;
}
namespace tween {
class Sequence;
}
}  // namespace engine
class HarvestAreaTrigger;

class DebugCount : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> count;

    // Finds the area among the parents and keeps the label's scale.
    void Start() override;
    void Update() override;
    // Red and three times as big in 1 s, then white and back in 1 s; done or killed, the label is
    // white at its own scale.
    void Play();
    HarvestAreaTrigger* Area() const { return area_.Get(); }

private:
    void Restore();
    engine::Ref<HarvestAreaTrigger> area_;
    engine::Vector3 scale_{1, 1, 1};
    std::shared_ptr<engine::tween::Sequence> pulse_;
};
