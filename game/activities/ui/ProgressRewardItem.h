#pragma once
// The island's progress reward ladder: the rows of the preview (the last reward on top) and one
// row's look: its reward or box, the current mark, the lock, the claimed mark and separators.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector2.h"
#include "game/activities/ui/ActivityViewData.h"

namespace engine::ui {
class Image;
class Text;
struct Sprite;
}  // namespace engine::ui
namespace Core::Model::WorldOperations {
struct OperationsLandProgData;
}
class RewardDisplayItem;

class ProgressRewardItem : public engine::Behaviour {
public:
    static constexpr int32_t kClaimed = 2;

    engine::Ref<engine::GameObject> lockGo, claimed;
    engine::Ref<RewardDisplayItem> rewardItem;
    engine::Ref<engine::GameObject> rewardRoot, boxRoot;
    engine::Ref<engine::ui::Image> boxImage;
    engine::Ref<engine::GameObject> nowRoot;
    engine::Ref<engine::ui::Image> tileImg;
    std::vector<std::shared_ptr<engine::ui::Sprite>> tileSprites;  // open, locked
    engine::Ref<engine::GameObject> separatorTop, separatorBottom;
    engine::Ref<engine::ui::Text> itemIndex;
    engine::Vector2 tipsDiff{0, 1};  // the bubble's offset

    void Bind(const ProgressRewardData& model);
    // The row's rewards, boxes opened into their contents, in a bubble at the box picture; a box
    // whose contents are unknown shows nothing, warned.
    void OnCellClick();
    const ProgressRewardData& Model() const { return model_; }

    // The rows of `prog` at `progress` points, in ladder order (index 0 the first reward); the
    // current row is the first reward above the progress, the last one when all are reached.
    static std::vector<ProgressRewardData> BuildModels(const ::Core::Model::WorldOperations::OperationsLandProgData& prog);
    // The first reward index above `progress`, -1 when all are reached.
    static int32_t CurrentIndex(const ::Core::Model::WorldOperations::OperationsLandProgData& prog, int32_t progress);

private:
    void ShowReward();
    void ShowState();
    ProgressRewardData model_;
};
