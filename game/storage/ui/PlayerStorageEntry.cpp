/*
 * Free space in the player storage drives the tip: it is shown and bobbing below one free unit,
 * hidden and at rest otherwise, checked on enabling and on each notification until disabling.
 */
#include "game/storage/ui/PlayerStorageEntry.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/items/ItemStorageSet.h"

void PlayerStorageEntry::Awake() {
    if (fullTipRect) tipHome = fullTipRect->anchoredPosition;
}

void PlayerStorageEntry::OnEnable() {
    // Changes made while disabled went unheard, so the tip is brought up to date here as well.
    RefreshFullTip();
    ItemStorageSetObservers::RegisterAll(ItemStorageSet::Player(), engine::Delegate<void()>(this, &PlayerStorageEntry::RefreshFullTip));
    watching_ = true;
}

void PlayerStorageEntry::OnDisable() {
    if (!watching_) return;
    ItemStorageSetObservers::UnregisterAll(ItemStorageSet::Player(), engine::Delegate<void()>(this, &PlayerStorageEntry::RefreshFullTip));
    watching_ = false;
}

void PlayerStorageEntry::RefreshFullTip() {
    auto* tip = fullTipRect.Get();
    if (!tip) return;
    const bool full = PlayerStorage().GetFreeSpace(0) < 1;
    tip->GetGameObject()->SetActive(full);
    // tipBobbing lets repeated notifications while full pass without starting a second tween; with
    // tipHome.y at 40, the one loop swings between 40 and 50.
    if (full && !tipBobbing) {
        tipBobbing = true;
        tip->anchoredPosition = tipHome;
        bob_ = engine::tween::DOAnchorPos(tip, {tipHome.x, tipHome.y + 10}, 0.5f);
        bob_->SetEase(engine::tween::Ease::OutCubic).SetLoops(-1, engine::tween::LoopType::Yoyo).SetLink(tip->GetGameObject());
    } else if (!full && tipBobbing) {
        tipBobbing = false;
        if (bob_) bob_->Kill();
        bob_ = nullptr;
        tip->anchoredPosition = tipHome;
    }
}
