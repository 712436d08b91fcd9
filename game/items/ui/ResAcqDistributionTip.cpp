/*
 * Fills a bubble with one row per channel and then shows it at a target. ShowAt runs Refresh
 * first, which sets the title and hands each channel to a pooled row. The pool is made by the
 * first refresh that finds the row template registered, and later refreshes reuse its rows.
 */
#include "game/items/ui/ResAcqDistributionTip.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemIcons.h"
#include "game/kit/ViewInstanceList.h"
#include "game/kit/TipsBubbleBase.h"

void ResAcqDistributionItem::SetData(int32_t assetId, const ResAcqDistribution& channel) {
    if (resIcon) ItemIcons::SetIcon(resIcon.Get(), assetId);
    if (channelNameText) channelNameText->text = channel.Name;
    if (resCntText) resCntText->text = std::to_string(channel.Amount);
}

// Defined here because destroying pool_ needs the full ViewInstanceList type, which the header
// only forward-declares.
ResAcqDistributionTip::ResAcqDistributionTip() = default;
ResAcqDistributionTip::~ResAcqDistributionTip() = default;

void ResAcqDistributionTip::ShowAt(int32_t assetId, const std::vector<ResAcqDistribution>& channels,
                                   engine::Transform* target) {
    Refresh(assetId, channels);
    if (tipsBubble) tipsBubble->ShowTips(target);
}

void ResAcqDistributionTip::Refresh(int32_t assetId, const std::vector<ResAcqDistribution>& channels) {
    if (titleText) titleText->text = ItemAssets::Name(assetId);
    // Leaving early keeps pool_ null, so the next refresh looks for the template again.
    if (!pool_) {
        if (!engine::Template::IsRegistered(itemPrefab)) {
            engine::Log::Warning("acquisition tip: no row template " + itemPrefab);
            return;
        }
        pool_ = std::make_unique<ViewInstanceList<ResAcqDistributionItem>>(engine::Template::Get(itemPrefab));
    }
    // Every row is released before rows are taken again, so going from five channels to two leaves
    // no old rows showing.
    pool_->HideAll();
    engine::Transform* root = itemRoot ? itemRoot.Get() : GetTransform();
    for (const auto& channel : channels)
        if (auto* row = pool_->Next(root)) row->SetData(assetId, channel);
}

std::vector<ResAcqDistributionItem*> ResAcqDistributionTip::Rows() const {
    return pool_ ? pool_->GetUsed() : std::vector<ResAcqDistributionItem*>{};
}
