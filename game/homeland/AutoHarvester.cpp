/*
 * Chooses and starts harvest work from the crops whose triggers the player stands in. OnCropEnter
 * and OnCropExit keep the set of candidates, and Tick goes through Pick, CheckHarvest and IsBusy
 * in that order before it starts an action. A failed check puts the crop in blocked_, which Pick
 * skips, so its tip is not repeated every frame. Leaving the trigger clears that mark; freeing bag
 * space alone does not.
 */
#include "game/homeland/AutoHarvester.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "engine/l10n/Localization.h"
#include "game/kit/Toast.h"
#include "game/app/ConditionService.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/InteractBubbleManager.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CoreGame.h"
#include "game/survival/Interactable.h"
#include "game/survival/CropResProgressEntity.h"

void AutoHarvester::OnCropEnter(Interactable* target, CropResProgressEntity* crop) {
    if (!target) return;
    crops_.TryAdd(target, crop);
}

void AutoHarvester::OnCropExit(Interactable* target) {
    crops_.Remove(target);
    blocked_.Remove(target);
    if (player_->CurrentTarget() == target && player_->HasCurrentAction()) player_->StopCurrentAction();
}

bool AutoHarvester::InCone(Interactable* target) const {
    engine::Vector3 f = player_->GetTransform()->Forward();
    f.y = 0;
    f = f.normalized();
    engine::Vector3 d = (target->GetTransform()->Position() - player_->GetTransform()->Position()).normalized();
    d.y = 0;
    const float lengths = f.sqrMagnitude() * d.sqrMagnitude();
    // A crop straight above or below has no horizontal direction and counts as ahead.
    if (lengths < 1e-15f) return true;
    // d was normalised before its height was dropped, so it can be shorter than 1 and the lengths
    // must be divided out. The clamp keeps rounding from giving acos a value above 1, which would
    // yield NaN. An offset of (1, 0, 1) with the facing (0, 0, 1) gives 45 degrees and passes; (2,
    // 0, 1) gives about 63 and fails.
    const float cosine = std::clamp(engine::Vector3::Dot(f, d) / std::sqrt(lengths), -1.0f, 1.0f);
    return std::acos(cosine) * (180.0f / 3.14159265358979f) <= kConeDegrees;
}

Interactable* AutoHarvester::Pick() const {
    Interactable* last = nullptr;
    for (const auto& [target, crop] : crops_) {
        if (!crop || !crop->CanHarvest() || blocked_.Contains(target)) continue;
        if (InCone(target)) return target;
        last = target;
    }
    return last;
}

bool AutoHarvester::CheckHarvest(Interactable* target) {
    CropResProgressEntity* const* crop = crops_.Find(target);
    if (!crop || !*crop) return false;
    const auto& logic = HomelandContext::Logic;
    if (!logic || logic->Storages().GetFreeSpace(player_->Id()) < 1) {
        Toast::Show(engine::Localization::Get(kWarehouseFull));
        return false;
    }
    const int32_t element = (*crop)->id;
    const auto* profile = ElementDataExtensions::FindProfile(element);
    // A crop without a profile has no conditions to fail.
    if (!profile || !profile->attr) return true;
    const auto& conditions = profile->attr->interactCondList;
    if (ConditionService::AreAllMet(conditions)) return true;
    if (auto* game = dynamic_cast<CoreGame*>(HomelandContext::Game); game && game->interactBubbleManager) {
        int64_t value = conditions.empty() || !conditions[0] ? 0 : conditions[0]->Value;
        value = std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max());
        game->interactBubbleManager->ShowLimitBubble(element, static_cast<int32_t>(value));
    }
    return false;
}

void AutoHarvester::Face(Interactable* target) {
    player_->StopMovement();
    player_->SetFacing(target->GetTransform()->Position() - player_->GetTransform()->Position());
}

bool AutoHarvester::IsBusy() {
    if (player_->IsIdle()) return false;
    // Besides answering, this turns the player back to a current target that lies outside the
    // cone.
    if (Interactable* current = player_->CurrentTarget(); current && !InCone(current)) Face(current);
    return true;
}

void AutoHarvester::Tick() {
    if (crops_.Count() == 0) return;
    Interactable* current = player_->CurrentTarget();
    // The player's target is something other than a registered crop, so that action is left alone.
    if (current && !crops_.ContainsKey(current)) return;
    engine::Joystick* stick = engine::Joystick::TryFind("Movement");
    if (stick && stick->held()) {
        if (!player_->IsIdle()) player_->StopCurrentAction();
        return;
    }
    Interactable* pick = Pick();
    if (!pick) return;
    if (!CheckHarvest(pick)) {
        blocked_.Add(pick);
        return;
    }
    if (IsBusy()) return;
    player_->InteractWith(pick);
    Face(pick);
}
