/*
 * Shows the owned amount of one resource and runs the number when it changes. Item carries the key
 * and the amount the counter is heading for, while shown_ follows the number on screen during a
 * run. CaptureTarget reads the storage into targetCount_, AnimateTo runs a tween to it, and the
 * tween's end releases the base class's waiting actions and settles visibility.
 */
#include "game/items/ResourceUIUpdater.h"

#include "engine/core/Transform.h"
#include "engine/tween/LongTween.h"
#include "game/items/ItemIcons.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemStorageAccess.h"
#include "protocol/model/ItemKey.h"

void ResourceUIUpdater::Bind(int32_t resourceKey, int32_t iconStyle) {
    // Both removals need the old key, so they come before SetResource replaces Item; Register then
    // enters the new key.
    Deactivate();
    CollectTargetRegistry::Remove(ResourceKey(), this);
    SetResource(resourceKey);
    SetIcon(iconStyle);
    Register();
    FinishAnimation();
    ShowOwnedNow();
}

void ResourceUIUpdater::SetResource(int32_t resourceKey) {
    const int64_t amount = ItemStorageAccess::GetTotalCount(resourceKey);
    Item = protocol::ItemFromKey(resourceKey, amount);
    UpdateVisibility(amount);
}

void ResourceUIUpdater::SetIcon(int32_t iconStyle) {
    if (currencyIcon && Item) ItemIcons::SetIcon(currencyIcon, ResourceKey(), iconStyle);
}

void ResourceUIUpdater::ShowCount(int64_t count) {
    shown_ = count;
    if (!currencyText) return;
    currencyText->text = ItemAssets::ShortNumber(count);  // the compact format, upper-case suffixes
}

void ResourceUIUpdater::SetCount(int64_t count) {
    if (!Item) Item = public_::Item();
    Item->set_count(count);
    ShowCount(count);
}

void ResourceUIUpdater::ShowOwnedNow() {
    if (!Item) return;
    const int64_t amount = ItemStorageAccess::GetTotalCount(ResourceKey());
    Item->set_count(amount);
    ShowCount(amount);
}

void ResourceUIUpdater::CaptureTarget() {
    targetCount_ = ItemStorageAccess::GetTotalCount(ResourceKey());
    AnimateToTarget();
}

void ResourceUIUpdater::AnimateTo(int64_t count) {
    if (!Item) Item = public_::Item();
    // No tween is started for an equal count, so completion is reported here; otherwise the
    // waiting actions would stay queued.
    if (count == Item->count()) {
        OnCountAnimationDone();
        return;
    }
    FinishAnimation();
    // Starts where the last run was heading: interrupted at 120 on the way from 100 to 150, a new
    // target of 180 counts from 150 to 180.
    const int64_t from = Item->count();
    shown_ = from;
    engine::Ref<ResourceUIUpdater> self(this);
    tween_ = engine::tween::ToLong([self] { return self ? self->shown_ : 0; },
                                   [self](const int64_t& v) {
                                       if (self) self->ShowCount(v);
                                   },
                                   count, tweenDuration);
    tween_->SetEase(engine::tween::Ease::Linear).SetLink(this).OnComplete([self] {
        if (!self) return;
        self->tween_.reset();
        self->OnCountAnimationDone();
    });
    Item->set_count(count);
}

void ResourceUIUpdater::OnCountAnimationDone() {
    ResourceCounterBase::OnCountAnimationDone();
    UpdateVisibility(Item ? Item->count() : 0);
}

int32_t ResourceUIUpdater::ResourceKey() const { return Item ? protocol::ItemKeyOf(*Item) : 0; }

engine::Vector3 ResourceUIUpdater::LandingPosition() {
    if (landingPoint) return *landingPoint;
    return currencyIcon ? currencyIcon->GetTransform()->Position() : SceneNode()->Position();
}

void ResourceUIUpdater::FinishAnimation() {
    // tween_ is emptied before Kill, so a callback that resets it or starts another run does not
    // touch the one being killed.
    if (auto t = std::move(tween_); t && t->IsActive()) t->Kill(true);
}

void ResourceUIUpdater::KillAnimation() {
    if (auto t = std::move(tween_); t && t->IsActive()) t->Kill(false);
}

void ResourceUIUpdater::UpdateVisibility(int64_t amount) {
    // With HideWhenEmpty set, an amount of 0 hides the object and 1 shows it.
    const bool show = amount >= 1 || !HideWhenEmpty;
    if (GetGameObject() && GetGameObject()->ActiveSelf() != show) GetGameObject()->SetActive(show);
}
