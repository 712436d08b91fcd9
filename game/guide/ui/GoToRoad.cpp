/*
 * Runs a source guide and describes in a string what it visibly did. Run notes the top dialog and
 * the tip count, calls the guide, and compares afterwards. It reports one result, with the
 * indicator coming before a new dialog and a dialog before a tip.
 */
#include "game/guide/ui/GoToRoad.h"


#include "engine/l10n/Localization.h"
#include "game/kit/ui/TipManager.h"
#include "game/guide/ui/SourceGuide.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/TargetIndicatorController.h"
#include "game/survival/CoreGame.h"
#include "ui/dialogs/DialogUtil.h"

template <class Guide>
std::string GoToRoad::Run(const std::string& what, Guide&& guide) {
    auto* game = HomelandContext::GameAs<CoreGame>();
    TargetIndicatorController* indicator = game ? game->targetIndicatorController : nullptr;
    // Cleared first, so a non-zero value afterwards must come from this guide and not from an
    // earlier one.
    if (indicator) indicator->pointedAt = 0;
    const DialogBase* before = DialogUtil::GetTopMostDialog();
    const size_t tips = TipManager::Shown.size();
    guide();
    if (indicator && indicator->pointedAt) return what + ": points at " + std::to_string(indicator->pointedAt);
    if (const DialogBase* top = DialogUtil::GetTopMostDialog(); top && top != before)
        return what + ": opens " + top->GetGameObject()->Name();
    // Only the number of tips is compared; the quoted text is the fixed not-found message.
    if (TipManager::Shown.size() > tips) return what + ": tip \"" + std::string(SourceGuide::kNotFoundTip) + "\"";
    return what + ": nothing";
}

std::string GoToRoad::GoToSource(int32_t itemKey) {
    return Run("goto item " + std::to_string(itemKey), [itemKey] { SourceGuide::GuideToResource(itemKey); });
}

std::string GoToRoad::GoToElement(int32_t elementId) {
    return Run("goto element " + std::to_string(elementId), [elementId] { SourceGuide::GuideToElement(elementId); });
}
