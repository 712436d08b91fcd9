#pragma once
// The prosperity road's background: markers where the cells' markers sit in the list, a slider
// between the first and last marker filled so that it reaches a cell's marker exactly at that
// cell's range, and trophies flying into it while an animated rise fills it.
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/math/Vector3.h"
#include "engine/tween/Tween.h"
#include "game/prosperity/ProsperityRoadData.h"

namespace engine::ui {
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
class ProsperityMainAdapter;
class ProsperityMainCellViewAsset;
class StageDisplayItem;
class WrappedSlider;

using RoadLayout = ProsperityBgData;

struct TrophyAnimItemData {
    float ShowTime = 0, HideTime = 0, Duration = 0;
};

struct BezierPathData {
    engine::Transform* StartPoint = nullptr;
    std::vector<engine::Transform*> BezierPathList;
    std::vector<engine::Vector3> points;
    // The world positions of BezierPathList, read on the first call.
    const std::vector<engine::Vector3>& GetPoints();
};

class ProsperityMainTrophyAnimItem : public engine::Behaviour {
public:
    engine::ui::Image* img = nullptr;
    engine::ui::RectTransform* rect = nullptr;
    engine::tween::SequencePtr own;
    void Play(const engine::tween::SequencePtr& path, const TrophyAnimItemData& data);
};

class ProsperityMainTrophyAnim : public engine::Behaviour {
public:
    engine::Transform* trophyContent = nullptr;
    std::vector<BezierPathData> bezierPath;
    engine::tween::Ease bezierCurve = engine::tween::Ease::InOutSine;
    int32_t minItemCount = 3, maxItemCount = 20;
    float itemInternal = 0.05f, itemShowTime = 0.2f, itemHideTime = 0.2f, animDuration = 0.8f;
    engine::tween::SequencePtr sequence;
    std::vector<ProsperityMainTrophyAnimItem*> items;  // every item made (kept when done)

    static int32_t ItemCount(int32_t gain, int32_t minCount, int32_t maxCount);
    void Play(int32_t gain);
    // Five 50 ms rigid pulses 0.2 s apart.
    engine::tween::SequencePtr PlayHaptics();
    float AnimDuration() const { return animDuration; }
    void OnDestroy() override;
};

class ProsperityMainBgSlider : public engine::Behaviour {
public:
    engine::ui::RectTransform* sliderRect = nullptr;
    engine::ui::RectTransform* sliderBgRect = nullptr;
    WrappedSlider* slider = nullptr;
    StageDisplayItem* stageItem = nullptr;
    engine::ui::Text* stageScore = nullptr;
    ProsperityMainTrophyAnim* trophyAnim = nullptr;
    int32_t value = 0;
    RoadLayout layout;
    engine::tween::SequencePtr sequence;

    void SetLayout(RoadLayout l);
    void SetValueImmediate(int32_t v);
    void AnimateTo(int32_t target, float delay, float duration, std::function<void()> onDone);
    void OnDestroy() override;

private:
    void ShowValue(int32_t shown, int32_t stageOf);
};

class ProsperityMainBgFill : public engine::Behaviour {
public:
    engine::ui::RectTransform* fillRect = nullptr;
    engine::ui::Image* darkArea = nullptr;
    engine::ui::Image* lightArea = nullptr;
    // Placed at the band's height with its size, coloured by its HTML colours (an unreadable
    // colour leaves that area as it was).
    void Apply(const ProsperityBgFill& fill);
};

// One colour band per fill of a layout.
class ProsperityMainBgFillArea : public engine::Behaviour {
public:
    engine::Transform* itemRoot = nullptr;
    std::vector<ProsperityMainBgFill*> bands;
    void Apply(const RoadLayout& layout);
};

class ProsperityMainBg : public engine::Behaviour {
public:
    engine::ui::RectTransform* bgRect = nullptr;
    ProsperityMainBgSlider* bgSlider = nullptr;
    const ProsperityMainCellViewAsset* cellViewAsset = nullptr;
    ProsperityMainAdapter* prosperityMainAdapter = nullptr;

    // The markers over the list's geometry: from its bottom inset, each cell's height and marker.
    RoadLayout BuildLayout(const std::vector<std::shared_ptr<::Core::Model::Activity::RangeReward>>& rewards) const;
    void Setup(const std::vector<std::shared_ptr<::Core::Model::Activity::RangeReward>>& rewards);
    // Follows the list content's inset from the viewport end.
    void LateUpdate() override;
};
