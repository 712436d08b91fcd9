/*
 * Controls a warehouse's row of buttons on two levels: Show and Hide switch the whole row, while
 * SetState switches single buttons inside it. The two are independent, so a button hidden by state
 * stays hidden when the row is shown again.
 */
#include "game/storage/WareHouseButtonInfo.h"

#include <utility>

#include "engine/core/Transform.h"
#include "engine/tween/Tween.h"
#include "game/survival/ui/PointBubbleBase.h"

namespace {
engine::GameObject* HolderOf(PointBubbleBase* button) {
    if (!button) return nullptr;
    // A button without a parent stands in for its own holder.
    engine::Transform* parent = button->GetTransform()->Parent();
    return parent ? parent->GetGameObject() : button->GetGameObject();
}
void SetShown(PointBubbleBase* button, bool shown) {
    if (engine::GameObject* holder = HolderOf(button); holder && holder->ActiveSelf() != shown) holder->SetActive(shown);
}
}  // namespace

void WareHouseButtonInfo::SetActions(std::function<void()> upgrade, std::function<void()> slotOpt,
                                     std::function<void()> speedUp) {
    std::function<void()> actions[] = {std::move(upgrade), std::move(slotOpt), std::move(speedUp)};
    // Actions go to the buttons present now, so the buttons must be assigned first; the action of
    // an empty slot is dropped.
    for (size_t i = 0; i < buttons.size(); ++i)
        if (PointBubbleBase* b = buttons[i].Get()) b->ClickAction = std::move(actions[i]);
}

void WareHouseButtonInfo::SetState(bool upgrading, int32_t level) {
    SetShown(buttons[Upgrade].Get(), !upgrading);
    // For example, (false, 0) shows upgrade, (true, 2) shows speed-up, and (true, 0) shows
    // neither.
    SetShown(buttons[SpeedUp].Get(), upgrading && level > 0);
}

bool WareHouseButtonInfo::ButtonShown(int index) const {
    if (index < 0 || index >= static_cast<int>(buttons.size())) return false;
    engine::GameObject* holder = HolderOf(buttons[static_cast<size_t>(index)].Get());
    return holder && holder->ActiveSelf();
}

void WareHouseButtonInfo::Show() {
    if (!GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(true);
    for (size_t i = 0; i < buttons.size(); ++i) {
        // A pop still running from an earlier Show is stopped first, or two tweens would drive the
        // same scale.
        if (auto pop = std::exchange(pops_[i], nullptr); pop && pop->IsActive()) pop->Kill(false);
        PointBubbleBase* b = buttons[i].Get();
        if (!b) continue;
        engine::Transform* t = b->GetTransform();
        t->SetLocalScale({0, 0, 0});
        pops_[i] = engine::tween::DOScale(t, {1, 1, 1}, kPopSeconds);
        // OutBack overshoots the full size slightly before settling; the link ties the tween to
        // the button's object.
        pops_[i]->SetEase(engine::tween::Ease::OutBack).SetLink(b->GetGameObject());
    }
}

void WareHouseButtonInfo::Hide() {
    if (GetGameObject()->ActiveSelf()) GetGameObject()->SetActive(false);
}

bool WareHouseButtonInfo::Shown() const { return GetGameObject()->ActiveSelf(); }
