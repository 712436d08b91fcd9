/*
 * Fills the capture draw's prize strip and its draw buttons from the draw data and the player's
 * item counts. ShowPreview and Setup each push a snapshot into the widgets, so later changes in
 * the data or the counts show only after another call. Widget references may be empty, in which
 * case that part is skipped.
 */
#include "game/gacha/ui/CaptureViews.h"

#include "engine/l10n/Localization.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CollectionKit.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ItemKeys.h"
#include "game/gacha/ClawMachine.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "game/kit/ui/ResourceAdapter.h"
#include "model/DrawArena.h"

void CaptureGachaPreview::ShowPreview(int32_t drawType) {
    const auto info = ClawMachine::GetFirstDraw(DrawType(drawType));
    const auto config = ClawMachine::DrawConfig();
    if (!info || !config) return;
    const auto* rule = config->drawShowCfg.Find(info->drawShowRule);
    // Leaving here keeps whatever cells the strip already shows.
    if (!rule || !*rule || (*rule)->rewardPool.empty() || !(*rule)->rewardPool.front()) return;
    const auto& pool = (*rule)->rewardPool.front()->reward;
    if (pool.empty()) return;
    std::vector<ResourceItemData> cells;
    cells.reserve(pool.size());
    for (const auto& item : pool) cells.push_back({item});
    Com::Vantor::EngineBase::CollectionKit::Shuffle(&cells, shuffleSeed);
    if (auto* adapter = resourceAdapter.Get()) adapter->SetItems(cells);
}

void CaptureGachaPreview::Update() {
    // Set again each frame, so the drift does not rely on the adapter keeping its speed.
    if (auto* adapter = resourceAdapter.Get()) adapter->SetVelocity(kDriftSpeed);
}

void CaptureBtn::Setup(const DrawPtr& drawInfo, std::function<void()> click) {
    // Stored before the null check, so a null draw still replaces the handler while the old label,
    // costs and dot stay.
    onClick = std::move(click);
    if (!drawInfo) return;
    if (auto* costs = captureCostTips.Get()) costs->ShowItems(drawInfo->costs);
    std::string label = "<allcaps>" + engine::Localization::Get("label_ui_gacha") + "</allcaps>";
    if (drawInfo->drawCnt != 1) label += " x" + std::to_string(drawInfo->drawCnt);
    if (auto* text = btnText.Get()) text->text = label;
    // Starts true, so a draw without costs lights the dot.
    bool held = true;
    for (const auto& cost : drawInfo->costs) held = held && ItemStorageAccess::GetCount(ItemKeys::KeyOf(cost)) >= cost.count();
    if (auto* dot = redDot.Get()) dot->SetActive(held);
}

void CaptureBtn::OnBtnClick() {
    if (onClick) onClick();
}
