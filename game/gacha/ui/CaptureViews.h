#pragma once
// The capture draw's small views: the preview strip of a draw's prizes (shuffled, drifting
// sideways without end) and the draw button with its cost, label and red dot.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace Core::Model::DrawCard {
struct DrawCardInfo;
}
namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui
class ResourceAdapter;
class ResourceCostTips;

class CaptureGachaPreview : public engine::Behaviour {
public:
    static constexpr float kDriftSpeed = -50.0f;

    engine::Ref<ResourceAdapter> resourceAdapter;
    std::optional<int32_t> shuffleSeed;  // none: the engine's generator

    // The first pool of the type's first draw, one cell per prize in a shuffled order; nothing
    // without a draw, its show rule or a non-empty pool.
    void ShowPreview(int32_t drawType);
    void Update() override;
};

class CaptureBtn : public engine::Behaviour {
public:
    using DrawPtr = std::shared_ptr<::Core::Model::DrawCard::DrawCardInfo>;

    engine::Ref<engine::ui::Text> btnText;
    engine::Ref<ResourceCostTips> captureCostTips;
    engine::Ref<engine::GameObject> redDot;
    engine::Ref<engine::ui::RectTransform> content;
    std::function<void()> onClick;

    // The costs shown; "<allcaps>{label}</allcaps>", or "{label} x{count}" when the draw is not of
    // one; the red dot exactly when every cost is held.
    void Setup(const DrawPtr& drawInfo, std::function<void()> click);
    void OnBtnClick();
    engine::ui::RectTransform* Content() const { return content.Get(); }
};
