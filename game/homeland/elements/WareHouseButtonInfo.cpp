/*
 * Drives a warehouse's button panel: the owner supplies the actions and the construction state,
 * and Click runs an action only while the panel and that button are showing.
 */
#include "game/homeland/elements/WareHouseButtonInfo.h"

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"

void WareHouseButtonInfo::SetActions(std::function<void()> upgrade, std::function<void()> slots,
                                     std::function<void()> speedUp) {
    actions_ = {std::move(upgrade), std::move(slots), std::move(speedUp)};
}

void WareHouseButtonInfo::RefreshButtons(bool underConstruction, int32_t level) {
    if (auto* b = buttons[kUpgrade]) b->SetActive(!underConstruction);
    // At level 0 under construction neither this button nor the upgrade button shows; the slots
    // button is not touched here.
    if (auto* b = buttons[kSpeedUp]) b->SetActive(underConstruction && level > 0);
}

void WareHouseButtonInfo::Show() {
    if (!GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(true);
    engine::Transform* t = GetTransform();
    // The scale restarts from zero on every call, so calling Show on a visible panel replays the
    // pop-in.
    t->SetLocalScale({0, 0, 0});
    engine::tween::DOScale(t, {1, 1, 1}, kPopSeconds)->SetLink(GetGameObject());
}

void WareHouseButtonInfo::Hide() {
    if (GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(false);
}

bool WareHouseButtonInfo::Shown() const { return GetGameObject()->ActiveSelf(); }

void WareHouseButtonInfo::Click(int index) {
    if (index < 0 || index >= static_cast<int>(actions_.size()) || !Shown()) return;
    // Only a button object that exists and is inactive blocks the tap; an unassigned one does not,
    // and an unset action is skipped.
    if (auto* b = buttons[static_cast<size_t>(index)]; b && !b->ActiveSelf()) return;
    if (const auto& a = actions_[static_cast<size_t>(index)]) a();
}
