/*
 * Starts harvesting for an idle player from a list of registered targets. Each Step gives way to a
 * current target outside the list and to a held movement stick, which also stops the running
 * action; only then does Pick choose.
 */
#include "game/classes1/AutoHarvester.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/input/Joystick.h"
#include "game/classes2/homeland/EntityCapabilities.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/Interactable.h"

void AutoHarvester::Register(Interactable* target, IHarvestable* node) {
    // A null or already listed target is ignored, so the first node registered for it stays.
    if (!target || std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.target == target; })) return;
    entries_.push_back({target, node});
}

void AutoHarvester::Unregister(Interactable* target) {
    std::erase_if(entries_, [&](const Entry& e) { return e.target == target; });
    if (player_->CurrentTarget() == target && player_->HasCurrentAction()) player_->StopCurrentAction();
}

Interactable* AutoHarvester::Pick() const {
    engine::Vector3 fwd = player_->GetTransform()->Forward();
    fwd.y = 0;
    Interactable* last = nullptr;
    for (const Entry& e : entries_) {
        if (!e.node || !e.node->CanHarvest()) continue;
        engine::Vector3 to = e.target->GetTransform()->Position() - player_->GetTransform()->Position();
        to.y = 0;
        // Height is ignored. A target at the player's own spot has no direction to measure, so it
        // counts as in front.
        if (to.sqrMagnitude() < 1e-10f || engine::Vector3::Angle(fwd, to) <= kConeDegrees) return e.target;
        last = e.target;
    }
    // With nothing in the cone, the last harvestable entry in list order is taken, not the
    // nearest.
    return last;
}

void AutoHarvester::Step() {
    if (entries_.empty()) return;
    Interactable* current = player_->CurrentTarget();
    if (current && std::none_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.target == current; })) return;
    engine::Joystick* stick = engine::Joystick::TryFind("Movement");
    if (stick && stick->held()) {
        if (player_->HasCurrentAction()) player_->StopCurrentAction();
        return;
    }
    if (!player_->IsIdle()) return;
    Interactable* pick = Pick();
    if (!pick) return;
    player_->InteractWith(pick);
    player_->StopMovement();
    player_->SetFacing(pick->GetTransform()->Position() - player_->GetTransform()->Position());
}
