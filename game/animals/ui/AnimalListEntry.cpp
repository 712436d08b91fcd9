/*
 * Keeps the entry's red dot current while the entry is enabled, and opens the hub on a tap.
 * OnEnable works the dot out once, then hooks the same refresh to the animal map, the land's
 * element map and the pushed item changes; OnDisable takes those hooks off. Two flags record which
 * hooks were made, so a disable undoes just what an enable did.
 */
#include "game/animals/ui/AnimalListEntry.h"

#include "engine/core/Template.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/app/GameMessageRouter.h"
#include "game/gacha/ClawMachine.h"
#include "game/guide/GuideManager.h"
#include "game/animals/AnimalQuery.h"
#include "game/animals/ui/AnimalListDialog.h"
#include "model/Animal.h"
#include "model/Land.h"
#include "proto/general_proto_msg.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

// Null until the land detail and its data exist, so callers test it before touching the element
// map.
homeland_model::LandDetailData* Land() {
    const auto& d = HomelandContext::LandDetail;
    return d && d->Data ? d->Data.get() : nullptr;
}

}  // namespace

void AnimalListEntry::OnEnable() {
    RefreshRedDot();
    const engine::Delegate<void()> refresh(this, &AnimalListEntry::RefreshRedDot);
    AnimalQuery::GetAnimalData().animalMap.Register(refresh);
    if (auto* land = Land()) land->animalInElementMap.Register(refresh);
    watching_ = true;
    auto& router = GameMessageRouter::Instance();
    // With the router not yet initialized only the map hooks are in place; the next enable tries
    // the subscription again.
    if (subscribed_ || !router.Initialized()) return;
    engine::Ref<AnimalListEntry> self(this);
    subscription_ = router.Subscribe(kItemChangeRoute, [self](const ws_proto::GeneralMsgData&) {
        if (auto* entry = self.Get()) entry->RefreshRedDot();
    });
    subscribed_ = true;
}

void AnimalListEntry::OnDisable() {
    if (watching_) {
        // Built from the same object and method as in OnEnable, so that it matches the registered
        // one.
        const engine::Delegate<void()> refresh(this, &AnimalListEntry::RefreshRedDot);
        AnimalQuery::GetAnimalData().animalMap.UnRegisterEvent(refresh);
        if (auto* land = Land()) land->animalInElementMap.UnRegisterEvent(refresh);
        watching_ = false;
    }
    if (!subscribed_) return;
    GameMessageRouter::Instance().Unsubscribe(kItemChangeRoute, subscription_);
    subscribed_ = false;
}

void AnimalListEntry::OnModuleUnlocked() { GuideManager::TryRunStep(GuideType::AnimalListUnlock, 1); }

void AnimalListEntry::RefreshRedDot() {
    auto* dot = redDot.Get();
    if (!dot) return;
    dot->SetActive(ClawMachine::HasAffordableDraw(DrawType::Coin) || AnimalQuery::HasMergeableAnimals() ||
                   AnimalQuery::HasSlotImprovement() || ClawMachine::HasAffordableDraw(DrawType::Rare));
}

void AnimalListEntry::OnClick() {
    // The template must be registered before the dialog is shown; later taps find it there.
    if (!engine::Template::IsRegistered(AnimalListDialog::kTemplate)) AnimalListDialog::RegisterTemplates();
    DialogUtil::ShowDialog<AnimalListDialog>(nullptr, DialogShowOption::kStack);
}
