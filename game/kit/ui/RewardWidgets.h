#pragma once
// Add-ons of a reward display item: the owned count against the count needed (coloured by
// whether it suffices, kept up to date with the storages) and the claimed state.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/kit/ui/OneStarInfo.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "proto/public/public.pb.h"

class ItemStorageSet;
namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

// The item's count text: "<color=#RRGGBB>owned</color>/needed", both in the short form.
class OwnedCountCompareWidget : public engine::Behaviour, public IRewardDisplayWidget {
public:
    engine::Color sufficientColor{1, 1, 1, 1};
    engine::Color insufficientColor{1, 0, 0, 1};
    engine::Ref<RewardDisplayItem> displayItem;
    public_::Item reward;
    std::unique_ptr<ItemStorageSet> storages;

    OwnedCountCompareWidget();
    ~OwnedCountCompareWidget() override;
    void Apply(RewardDisplayItem& item, const public_::Item& reward) override;
    void Refresh();

    void Awake() override;
    void OnDestroy() override;

private:
    bool hasReward_ = false;
};

// A box reward: the icon of its fixed box's model (model 0 for a box not configured); the count
// shown only above 1.
class RewardBoxWidget : public engine::Behaviour, public IRewardDisplayWidget {
public:
    static constexpr int32_t kBoxType = 5;
    void Apply(RewardDisplayItem& item, const public_::Item& reward) override;
};

class RewardClaimWidget : public engine::Behaviour, public IRewardDisplayWidget {
public:
    engine::Ref<engine::GameObject> claimedMark;
    engine::Ref<engine::ui::Text> claimedText;
    engine::Color claimedColor{0.5f, 0.5f, 0.5f, 1};
    engine::Color normalColor{1, 1, 1, 1};

    void Apply(RewardDisplayItem& item, const public_::Item& reward) override;
    void SetClaimed(bool claimed);
};

