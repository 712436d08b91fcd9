#pragma once
// The clan order track's list of chests, with page-turn arrows: the left one while the list is
// past its start, the right one until it reaches its end.
#include <vector>

#include "engine/core/Ref.h"
#include "game/clanorder/ui/ClanOrderMainRewardItem.h"
#include "game/clanorder/ClanOrderTrack.h"
#include "ui/lists/OSAListBase.h"

class ClanOrderRewardAdapter : public OSAListBase<ClanOrderStageEntry, BaseViewHolder<ClanOrderMainRewardItem>> {
public:
    engine::Ref<engine::GameObject> leftPageTurnButtonView;
    engine::Ref<engine::GameObject> rightPageTurnButtonView;

    void Awake() override;
    // Once: the owning view may start the list before its first frame.
    void Start() override {
        if (!Data) OSAListBase::Start();
    }
    std::vector<ClanOrderMainRewardItem*> VisibleCells() const;

protected:
    void SetViewsHolderData(BaseViewHolder<ClanOrderMainRewardItem>* holder, const ClanOrderStageEntry& entry) override;
    void OnScrollPositionChanged(double normPos) override;
};
