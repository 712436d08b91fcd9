#pragma once
// The bubble over a decoration: its name and description, the costs of its next level and, for a
// decoration that raises an item's sale value, that item's icon. Show fades and scales it in over
// 0.2 s and makes it tappable; Hide shrinks it from wherever it is and switches it off, taps
// stopping at once. While shown it faces the world camera.
#include <cstdint>
#include <functional>
#include <string>

#include "engine/base/Dictionary.h"
#include "engine/core/Ref.h"
#include "game/survival/ui/TopInfoItem.h"
#include "game/survival/ui/PointBubbleBase.h"

namespace engine {
namespace ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine
class UpgradeData;
class BuildingUpgradeModel;

class DecorationCostInfoItem : public TopInfoItem {};

class DecorationTopInfo : public PointBubbleBase {
public:
    static constexpr float kFadeSeconds = 0.2f;
    static constexpr const char* kCostEntryTemplate = "Bubble/DecorationCostInfoItem";

    // Registers the bubble as `name` (built in code: the name, description and sale icon, the
    // cost row with its entry template, and the tap target on the "UI" layer) unless registered.
    static void RegisterTemplate(const char* name);

    std::string costInfoItem;  // template of one cost entry (a DecorationCostInfoItem)
    engine::ui::RectTransform* infoRoot = nullptr;
    engine::ui::CanvasGroup* canvasGroup = nullptr;
    engine::ui::Image* icon = nullptr;
    engine::ui::Text* decorationNameText = nullptr;
    engine::ui::Text* decorationDescText = nullptr;
    engine::Dictionary<int32_t, engine::Ref<DecorationCostInfoItem>> costItems;
    bool hidden = true;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // Faces the world camera while shown and enabled.
    void OnEnable() override;
    void OnDisable() override;

    void Show(std::function<void()> onClick);
    void Hide();
    void SetData(const BuildingUpgradeModel& data);

private:
    void RefreshCosts(const UpgradeData& data);
    void RefreshTexts(int32_t id);
    void RefreshBuffIcon(int32_t id);
    // Alpha and scale from where they are to `to` over 0.2 s, stepped each frame (no tween).
    void Fade(float to);
    void StepFade(float dt);
    float fadeFrom_ = 0, fadeTo_ = 0, fadeElapsed_ = -1;  // below 0: no fade running
};
