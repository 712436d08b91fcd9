/*
 * Declares the pieces a road row is assembled from: a cell, the interchangeable views it can show,
 * and the smaller parts those views point to. ProsperityMainCell::Bind takes the row's shared
 * data, and View is the style view that the list code then asks for a height. Heights are computed
 * from a range rather than from bound data, which lets an unbound sample cell size rows before
 * they exist. PlayClaim takes a callback, through which the dialog opens the reward box.
 */
#pragma once
// The prosperity road's rows: a cell shows the view its style names (the reward ticket, a banner
// or a stage), sized by that view, with the marker the road's slider lines up with.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/app/UiItemPool.h"
#include "game/prosperity/ProsperityRoadData.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class LayoutElement;
class RectTransform;
class Text;
}  // namespace engine::ui
class AsyncImage;
class ProsperityMainReward;
class StageDisplayItem;

using ProsperityCellVm = ProsperityCellData;
using RangeReward = ::Core::Model::Activity::RangeReward;

class ProsperityMainCellExpAnchor : public engine::Behaviour {
public:
    StageDisplayItem* stageDisplayItem = nullptr;
    // The badge of the range's stage; hidden when its progress reaches no stage.
    void Show(const RangeReward& range);
};

class ProsperityMainCellClaim : public engine::Behaviour {
public:
    engine::ui::CanvasGroup* lockGroup = nullptr;
    engine::ui::CanvasGroup* claimGroup = nullptr;
    void SetState(ClaimState state);
};

class ProsperityMainCellRewards : public engine::Behaviour {
public:
    engine::Transform* rewardContainer = nullptr;
    std::optional<UiItemPool<ProsperityMainReward>> pool;  // made on first use
    void Show(const RangeReward& range, ClaimState state);
    void PlayClaimed();
};

class ProsperityMainCellBanner : public engine::Behaviour {
public:
    AsyncImage* bannerImg = nullptr;
    AsyncImage* bannerBgImg = nullptr;
    engine::ui::Text* titleText = nullptr;
    void Show(const ProsperityCellVm& cellVm);
};

class ProsperityMainCellStageDetail : public engine::Behaviour {
public:
    engine::ui::Text* titleText = nullptr;
    engine::ui::Text* subTitleText = nullptr;
    StageDisplayItem* stageDisplayItem = nullptr;
    void Show(const RangeReward& range);
};

class ProsperityMainCellResCards : public engine::Behaviour {};

class ProsperityMainCellTicket : public engine::Behaviour {
public:
    engine::GameObject* fullTicket = nullptr;
    engine::GameObject* ticketLeft = nullptr;
    engine::ui::Image* ticketRightImg = nullptr;
    engine::ui::RectTransform* ticketRight = nullptr;
    engine::GameObject* claimedMark = nullptr;
    engine::ui::Text* ticketIdText = nullptr;
    engine::tween::SequencePtr sequence;
    engine::Vector2 rightHome;

    void Show(const RangeReward& range, bool claimed);
    engine::tween::SequencePtr PlayClaim();
    void OnDestroy() override;
};

// Base of the three style views. PlayClaim is pure virtual, so a new style has to say how its
// claim plays, while Refresh, OnCellClick and GetHeight have defaults it may keep.
class ProsperityMainCellView : public engine::Behaviour {
public:
    float rectHeight = 0;
    engine::ui::RectTransform* expAnchorRect = nullptr;
    ProsperityMainCellExpAnchor* stageView = nullptr;
    std::shared_ptr<ProsperityCellVm> Vm;

    virtual void Refresh();
    virtual void OnCellClick();
    // Takes the range as an argument and is const because the adapter also calls it on the sample
    // cell's views, which serve many rows. An override must therefore depend on `range` and the
    // view's fixed sizes, not on Vm.
    virtual float GetHeight(const RangeReward& range) const;
    virtual void PlayClaim(std::function<void()> action) = 0;
    // The marker's height inside the cell.
    float ExpAnchorY() const;

protected:
    static const RangeReward& RangeOf(const ProsperityCellVm& vm);
};

class ProsperityMainCellViewRwd : public ProsperityMainCellView {
public:
    ProsperityMainCellTicket* ticketView = nullptr;
    ProsperityMainCellClaim* claimView = nullptr;
    ProsperityMainCellRewards* rewardsView = nullptr;
    void Refresh() override;
    void PlayClaim(std::function<void()> action) override;
};

class ProsperityMainCellViewBanner : public ProsperityMainCellView {
public:
    ProsperityMainCellBanner* banner = nullptr;
    void Refresh() override;
    void PlayClaim(std::function<void()> action) override;
};

class ProsperityMainCellViewStage : public ProsperityMainCellView {
public:
    float rectHeightWithoutRwd = 0;
    engine::ui::RectTransform* viewRect = nullptr;
    ProsperityMainCellStageDetail* stageDetail = nullptr;
    ProsperityMainCellResCards* resCards = nullptr;
    ProsperityMainCellBanner* banner = nullptr;
    void Refresh() override;
    // The only override of the height among the three views, so two stage rows can differ in size.
    // Ask for the height per range; one cached height per style would be wrong.
    float GetHeight(const RangeReward& range) const override;
    void PlayClaim(std::function<void()> action) override;
};

class ProsperityMainCellViewAsset {
public:
    static constexpr const char* kDefaultStyle = "ViewRwd";
    // The transparent std::less<> lets a string_view key be looked up without building a
    // std::string first.
    std::map<std::string, engine::Ref<ProsperityMainCellView>, std::less<>> cellViewDict;
    // The view of a style; an unknown or empty style takes "ViewRwd" (null without one).
    ProsperityMainCellView* GetView(std::string_view styleId) const;
    void HideAll();
};

class ProsperityMainCell : public engine::Behaviour {
public:
    // kRwdHeight also serves as the list's default item size, so changing it moves more than the
    // reward view.
    static constexpr float kRwdHeight = 240, kBannerHeight = 180, kStageHeight = 320, kStageHeightWithoutRwd = 200;
    // A row with the three views ("ViewRwd", "ViewBanner", "ViewStage") under `parent`.
    static ProsperityMainCell* Build(engine::Transform* parent);

    ProsperityMainCellViewAsset cellViewAsset;
    engine::ui::LayoutElement* layoutElement = nullptr;
    // Null until a view is chosen; the list code tests it before asking for a height.
    ProsperityMainCellView* View = nullptr;

    // The list calls this whenever a row holder is given data, so one cell can be bound to many
    // rows in turn and must not show leftovers of the previous one.
    void Bind(std::shared_ptr<ProsperityCellVm> cellVm);
    // `action` may be an empty function: the panel passes one for ranges that are claimed along
    // with a later stage. Test it before calling.
    void PlayClaim(std::function<void()> action);
    // Null means there is no range to size or claim, and the list and panel then skip the row.
    const RangeReward* GetRange() const;
};
