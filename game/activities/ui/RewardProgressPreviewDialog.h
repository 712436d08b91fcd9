#pragma once
// The island's progress reward ladder: the player's place on it, the bar to the next reward, the
// time left, and every reward as a row with the last reward on top.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Ref.h"
#include "game/activities/ui/ActivityViewData.h"
#include "game/activities/ui/ProgressRewardItem.h"
#include "game/kit/ui/AnimatedDialog.h"
#include "ui/lists/OSAListBase.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
namespace Core::Model::WorldOperations {
struct OperationsLandData;
struct OperationsLandProgData;
}  // namespace Core::Model::WorldOperations
class WrappedSlider;

class ProgressOsa : public OSAListBase<ProgressRewardData, BaseViewHolder<ProgressRewardItem>> {
public:
    void Awake() override;
    void Start() override {
        if (!Data) OSAListBase::Start();
    }

protected:
    void SetViewsHolderData(BaseViewHolder<ProgressRewardItem>* holder, const ProgressRewardData& model) override;
};

class RewardProgressPreviewDialog : public AnimatedDialog<RewardProgressContext> {
public:
    static constexpr const char* kCountDownKey = "reward_progress_priview_count_down";
    static constexpr const char* kTemplate = "Dialog/RewardProgressPreviewDialog";
    static constexpr const char* kRowTemplate = "ProgressRewardItem";
    static constexpr const char* kGuideDialog = "ActivityLandProgressGuideDialog";

    engine::Ref<engine::ui::Text> title;
    int32_t scoreResType = 904;
    engine::Ref<engine::ui::Image> scoreImage;
    engine::Ref<WrappedSlider> slider;
    engine::Ref<engine::ui::Text> sliderText;
    engine::Ref<engine::ui::Text> countDown;
    engine::Ref<ProgressOsa> progressOsa;

    // The rows in list order (the last reward first).
    const std::vector<ProgressRewardData>& Models() const { return models_; }
    int32_t CurrentIndex() const { return currentIndex_; }
    // The list row scrolled to.
    int32_t ScrolledTo() const { return scrolledTo_; }

    void Close() override;
    // The ladder's rules.
    void OnButtonIntro();
    static void Build(engine::GameObject& root);
    static void RegisterTemplates();

protected:
    void Show() override;

private:
    void StartCountDown();
    void OnTick(int32_t remaining);
    std::vector<ProgressRewardData> models_;
    std::shared_ptr<::Core::Model::WorldOperations::OperationsLandData> landData_;
    std::shared_ptr<::Core::Model::WorldOperations::OperationsLandProgData> progData_;
    int32_t currentProgress_ = 0, currentIndex_ = -1, scrolledTo_ = -1;
};
