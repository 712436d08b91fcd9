#pragma once
// The rates of a draw: the prizes of the draw's pool grouped by rarity in the configured order,
// each group a header row and its items in rows of four, with the rarity's chance as "12.50%".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Color.h"
#include "game/animals/AnimalViewData.h"
#include "ui/dialogs/Dialog.h"
#include "ui/lists/GridAdapterBase.h"
#include "proto/public/public.pb.h"

namespace Core::Model::DrawCard {
struct DrawCardInfo;
struct DrawShowCfg;
struct DrawRarityProbability;
}  // namespace Core::Model::DrawCard

namespace engine::ui {
class Image;
class Text;
class LayoutElement;
}  // namespace engine::ui
class RewardDisplayItem;
class ResCardRarity;

struct GachaRateGroupCtx {
    engine::Color bgColor{1, 1, 1, 1};
    std::string Title;
    std::string Rate;
};

class GachaRateGroup;

// The rates grid's parameters: `cellGroupTemplate` is the template of every row.
class AnimalRateGridParams : public engine::ui::list::GridParams {
public:
    engine::Template cellGroupTemplate;
};

// The rates grid: four cells a row; a row whose first cell starts a group carries the group's
// header as its first child and takes the header's height.
class GachaAnimalRatePanel : public GridAdapterBase<GachaRateItemData, AnimalRateGridParams> {
    using Base = GridAdapterBase<GachaRateItemData, AnimalRateGridParams>;

public:
    static constexpr int32_t columnCount = 4;
    using Headers = engine::Dictionary<int32_t, std::shared_ptr<::Core::Model::DrawCard::DrawRarityProbability>>;

    // The cells of the draw's pool and the header of each group by its first cell's index. A
    // count outside the configured ranges, or a pool without its probabilities (or the reverse),
    // gives nothing.
    static std::vector<GachaRateItemData> BuildCells(const ::Core::Model::DrawCard::DrawCardInfo& info,
                                                     const ::Core::Model::DrawCard::DrawShowCfg& cfg, Headers& headers);
    // "{0:F2}%": 0.5 -> "0.50%".
    static std::string RateText(float probability);

    // The first draw of the type and its show configuration; nothing without them.
    void ShowRates(int32_t drawType);
    // The header of a group, its context picked by rarity (clamped to the configured contexts).
    GachaRateGroupCtx HeaderOf(int32_t firstCellIndex) const;

    void Start() override;

    std::vector<GachaRateGroupCtx> groupCtx;  // by rarity, from the layout
    std::string rateGroupPre = "GachaRateGroup";
    Headers groupHeaders;
    std::vector<GachaRateItemData> cells;

protected:
    typename Base::RowVH* CreateViewsHolder(int itemIndex) override;
    void UpdateViewsHolder(typename Base::RowVH* row) override;
    void InternalSetupView(GridViewsHolder<GachaRateItemData>* holder, GachaRateItemData model, int itemIndex) override;

private:
    void ApplyCells();
};

// A prize cell: the item and its rarity frame; an empty cell is hidden and takes no place.
class GachaAnimalItem : public engine::Behaviour, public IGridViewItem<GachaRateItemData> {
public:
    engine::Ref<RewardDisplayItem> item;
    engine::Ref<ResCardRarity> rarity;
    GachaRateItemData Data;

    void Setup(GachaRateItemData data, int itemIndex) override;
};

// A group's header row: its band colour, the rarity's name and its chance.
class GachaRateGroup : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> bg;
    engine::Ref<engine::ui::Text> title, rate;
    engine::Ref<engine::ui::LayoutElement> groupLayout;

    void Setup(const GachaRateGroupCtx& ctx);
};

// A tab of the rates: the selected background, or the other.
class GachaTabItem : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::GameObject>> bgs;  // selected, unselected
    void SetSelected(bool selected);
};

class CaptureGachaRateDialog : public Dialog<> {
public:
    engine::Ref<GachaAnimalRatePanel> animalPanel;
    int32_t drawType = 1;

protected:
    void Show() override {
        if (animalPanel) animalPanel->ShowRates(drawType);
    }
};
