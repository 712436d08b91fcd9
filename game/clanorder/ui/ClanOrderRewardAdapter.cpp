/*
 * Feeds stage entries to the chest cells and switches the page arrows as the list scrolls.
 */
#include "game/clanorder/ui/ClanOrderRewardAdapter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

void ClanOrderRewardAdapter::Awake() {
    // Fills in the default cell only when neither kind of prefab is set, so a prefab assigned
    // beforehand keeps its own item size.
    if (!_Params.ItemPrefab.IsValid() && !_Params.ItemPrefabObject) {
        ClanOrderMainRewardItem::RegisterTemplate();
        _Params.ItemPrefab = engine::Template::Get(ClanOrderMainRewardItem::kTemplate);
        _Params.defaultItemSize = ClanOrderMainRewardItem::kCellWidth;
    }
}

void ClanOrderRewardAdapter::SetViewsHolderData(BaseViewHolder<ClanOrderMainRewardItem>* holder, const ClanOrderStageEntry& entry) {
    if (holder->cell) holder->cell->Bind(entry);
}

void ClanOrderRewardAdapter::OnScrollPositionChanged(double normPos) {
    OSAListBase::OnScrollPositionChanged(normPos);
    // The list's position runs from 1 at its start to 0 at its end.
    const double fromStart = 1.0 - GetNormalizedPosition();
    // At position 1 fromStart is 0 and only the right arrow shows; at 0.25 it is 0.75 and both
    // show; at 0 only the left.
    if (auto* left = leftPageTurnButtonView.Get()) left->SetActive(fromStart > 0);
    if (auto* right = rightPageTurnButtonView.Get()) right->SetActive(fromStart < 1);
}

std::vector<ClanOrderMainRewardItem*> ClanOrderRewardAdapter::VisibleCells() const {
    std::vector<ClanOrderMainRewardItem*> out;
    for (int i = 0; i < VisibleItemsCount(); ++i)
        if (auto* h = GetItemViewsHolder(i); h && h->cell) out.push_back(h->cell);
    return out;
}
