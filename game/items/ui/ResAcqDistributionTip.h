#pragma once
// The resource acquisition tip: a bubble titled with the resource's name that lists, one row per
// channel, how much of it came from where. Rows are kept and reused at every refresh. Main thread
// only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/items/ResAcqDistribution.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui
class TipsBubbleBase;
template <class T>
class ViewInstanceList;

class ResAcqDistributionItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> resIcon;
    engine::Ref<engine::ui::Text> resCntText;
    engine::Ref<engine::ui::Text> channelNameText;

    void SetData(int32_t assetId, const ResAcqDistribution& channel);
};

class ResAcqDistributionTip : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Text> titleText;
    std::string itemPrefab = "ResAcqDistributionItem";  // the row template
    engine::Ref<engine::Transform> itemRoot;            // own object when empty
    engine::Ref<TipsBubbleBase> tipsBubble;

    ResAcqDistributionTip();
    ~ResAcqDistributionTip() override;

    void ShowAt(int32_t assetId, const std::vector<ResAcqDistribution>& channels, engine::Transform* target);
    void Refresh(int32_t assetId, const std::vector<ResAcqDistribution>& channels);
    // The rows in use, in list order.
    std::vector<ResAcqDistributionItem*> Rows() const;

private:
    std::unique_ptr<ViewInstanceList<ResAcqDistributionItem>> pool_;
};
