/*
 * Lays out a draw's prizes as a grid grouped by rarity, with a rate header above each group.
 * ShowRates picks the draw's config, BuildCells turns it into a flat cell list plus headers keyed
 * by cell index, and ApplyCells hands the list to the grid. As rows are bound, UpdateViewsHolder
 * looks up the index of the row's first cell to decide whether it carries a header. This works
 * only while each group starts on a row boundary, so the padding in BuildCells and the grid's
 * cells per row must both follow columnCount.
 */
#include "game/gacha/ui/GachaRates.h"

#include <algorithm>
#include <map>

#include "engine/base/Format.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/ResCardRarity.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemKeys.h"
#include "game/gacha/ClawMachine.h"
#include "model/DrawArena.h"

using namespace Core::Model::DrawCard;

namespace {
// The end is exclusive and -1 means no upper limit: for v = 10, the range 1 to 10 fails, while 10
// to -1 holds.
bool Holds(int32_t start, int32_t end, int32_t v) { return start <= v && (v < end || end == -1); }
}  // namespace

// The value is taken as a percentage already: 2.5 becomes "2.50%".
std::string GachaAnimalRatePanel::RateText(float probability) { return engine::Format("{0:F2}%", probability); }

std::vector<GachaRateItemData> GachaAnimalRatePanel::BuildCells(const DrawCardInfo& info, const DrawShowCfg& cfg, Headers& headers) {
    headers.Clear();
    std::vector<GachaRateItemData> out;
    const int32_t n = info.drawCnt;
    std::shared_ptr<DrawReward> pool;
    // The first range that holds the draw count wins, so order matters where ranges overlap. The
    // probabilities below are picked the same way, independently of the pool.
    for (const auto& p : cfg.rewardPool)
        if (p && Holds(p->start, p->end, n)) {
            pool = p;
            break;
        }
    std::shared_ptr<DrawRewardProbability> prob;
    for (const auto& p : cfg.rewardProbability)
        if (p && Holds(p->start, p->end, n)) {
            prob = p;
            break;
        }
    if (!pool || !prob || !prob->rarityShow) return out;
    std::map<int32_t, std::vector<public_::Item>> groups;
    for (const auto& item : pool->reward) groups[ItemAssets::Rarity(ItemKeys::KeyOf(item))].push_back(item);
    int32_t index = 0;
    // Groups follow the order of rarityShow, not of the map. A rarity without prizes gets no
    // header, and prizes whose rarity is not listed are left out.
    for (const auto& r : *prob->rarityShow) {
        if (!r) continue;
        auto it = groups.find(r->rarity);
        if (it == groups.end() || it->second.empty()) continue;
        const int32_t c = int32_t(it->second.size());
        headers.Set(index, r);
        out.resize(out.size() + columnCount);
        for (const auto& item : it->second) out.push_back({item});
        // Each group is a blank row for the header, its prizes, then blanks up to a row boundary.
        // With 4 columns and 6 prizes that is 4 + 6 + 2, so the next header's key is 12. The tail
        // runs from 1 to columnCount, so 8 prizes are followed by a full blank row.
        const int32_t tail = columnCount - c % columnCount;
        out.resize(out.size() + size_t(tail));
        index += columnCount + c + tail;
    }
    return out;
}

void GachaAnimalRatePanel::ShowRates(int32_t drawType) {
    // Cleared first, so a missing draw or config gives an empty grid instead of the previous
    // draw's rates.
    cells.clear();
    groupHeaders.Clear();
    auto info = ClawMachine::GetFirstDraw(DrawType(drawType));
    auto config = ClawMachine::DrawConfig();
    const auto* cfg = info && config ? config->drawShowCfg.Find(info->drawShowRule) : nullptr;
    if (cfg && *cfg) cells = BuildCells(*info, **cfg, groupHeaders);
    ApplyCells();
}

void GachaAnimalRatePanel::Start() {
    // Set before the base starts, so the grid begins with the row width that BuildCells pads to.
    Params().maxCellsPerGroup = columnCount;
    Base::Start();
    ApplyCells();
}

GachaAnimalRatePanel::Base::RowVH* GachaAnimalRatePanel::CreateViewsHolder(int itemIndex) {
    // The row template the layout gives (a plain row without one).
    Params().CellGroupPrefab = Params().cellGroupTemplate;
    return Base::CreateViewsHolder(itemIndex);
}

void GachaAnimalRatePanel::ApplyCells() {
    if (Data) SetItems(cells);  // before the grid starts, Start applies them
}

void GachaAnimalRatePanel::UpdateViewsHolder(typename Base::RowVH* row) {
    Base::UpdateViewsHolder(row);
    if (row->NumActiveCells == 0 || !row->root) return;
    engine::Transform* rowTransform = row->root->GetTransform();
    GachaRateGroup* header = nullptr;
    // Rows are reused, so one may still hold a header from an earlier binding. Only the first
    // child is checked, which is why a header is moved to the front below.
    if (rowTransform->ChildCount() > 0) header = rowTransform->GetChild(0)->GetGameObject()->GetComponent<GachaRateGroup>();
    // Starting from the default returns a reused header row to normal height once it shows prizes.
    float size = Params().defaultItemSize;
    const int32_t key = row->Cell(0)->ItemIndex;
    if (groupHeaders.ContainsKey(key)) {
        if (!header && engine::Template::IsRegistered(rateGroupPre)) {
            if (auto* go = engine::Instantiate(engine::Template::Get(rateGroupPre), rowTransform)) {
                header = go->GetComponent<GachaRateGroup>();
                if (!header) header = go->AddComponent<GachaRateGroup>();
            }
        }
        if (header) {
            header->GetTransform()->SetAsFirstSibling();
            header->GetGameObject()->SetActive(true);
            header->Setup(HeaderOf(key));
            if (header->groupLayout && header->groupLayout->preferredHeight() > 0) size = header->groupLayout->preferredHeight();
        }
    } else if (header) {
        // Hidden rather than destroyed, so the row can use it again.
        header->GetGameObject()->SetActive(false);
    }
    // Sizes change while rows are bound: the kit lays the rows out once more.
    if (ItemSize(row->ItemIndex) != size) RequestChangeItemSize(row->ItemIndex, size);
    ScheduleComputeVisibilityTwinPass();
}

void GachaAnimalRatePanel::InternalSetupView(GridViewsHolder<GachaRateItemData>* holder, GachaRateItemData model, int itemIndex) {
    // Blank cells drop out of the row's layout, leaving the space to the header. The item is read
    // before the model is moved away on the next line.
    if (holder->root) holder->root->GetOrAddComponent<engine::ui::LayoutElement>()->ignoreLayout = !model.Item;
    Base::InternalSetupView(holder, std::move(model), itemIndex);
}

GachaRateGroupCtx GachaAnimalRatePanel::HeaderOf(int32_t firstCellIndex) const {
    GachaRateGroupCtx ctx;
    const auto* header = groupHeaders.Find(firstCellIndex);
    if (!header || !*header) return ctx;
    const int32_t rarity = (*header)->rarity;
    // Only the style is clamped: with 5 styles, rarity 7 uses the last one, while the title and
    // rate still come from the real entry.
    if (!groupCtx.empty()) ctx = groupCtx[size_t(std::clamp<int32_t>(rarity, 0, int32_t(groupCtx.size()) - 1))];
    ctx.Title = engine::Localization::Get("label_ui_rarity_" + std::to_string(rarity));
    ctx.Rate = RateText((*header)->probability);
    return ctx;
}

void GachaAnimalItem::Setup(GachaRateItemData data, int) {
    Data = std::move(data);
    GetGameObject()->GetOrAddComponent<engine::ui::LayoutElement>()->ignoreLayout = !Data.Item;
    // Set both ways, because a reused cell may have been hidden as a blank before.
    GetGameObject()->SetActive(Data.Item.has_value());
    if (!Data.Item) return;
    if (auto* shown = item.Get()) shown->Show(*Data.Item);
    if (auto* frame = rarity.Get()) frame->SetRarity(ItemAssets::Rarity(ItemKeys::KeyOf(*Data.Item)));
}

void GachaRateGroup::Setup(const GachaRateGroupCtx& ctx) {
    if (auto* image = bg.Get()) image->color = ctx.bgColor;
    if (auto* text = title.Get()) text->text = ctx.Title;
    if (auto* text = rate.Get()) text->text = ctx.Rate;
}

void GachaTabItem::SetSelected(bool selected) {
    // The first background marks the selected state and the second the unselected one; further
    // entries are left untouched.
    for (size_t i = 0; i < bgs.size() && i < 2; ++i)
        if (auto* go = bgs[i].Get()) go->SetActive(i == 0 ? selected : !selected);
}
