/*
 * Runs the payment of one construction site. SetModel takes ownership of the model and calls Init,
 * which fills the bubble and pops the site in; when the player enters the trigger, the bubble is
 * shown with Buy as its action. Buy compares Need with the player's stock and either reserves the
 * items and commits, or hands the shortage to the quick fill-up, whose callback commits. A
 * successful commit raises waiting_, which blocks both routes until Answered or a new Init lowers
 * it.
 */
#include "game/survival/DecorationUpgrade.h"

#include <algorithm>

#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/QuickFillUp.h"
#include "game/homeland/EleEntity.h"
#include "game/kit/ViewFx.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/ui/ColliderSizeAdaptive.h"
#include "game/survival/ui/DecorationTopInfo.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "proto/game/request.pb.h"

namespace {
EngineEventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    return obj && obj->MyEventBus ? obj->MyEventBus.Get() : nullptr;
}
}  // namespace

void DecorationUpgrade::Awake() {
    ElementUpgrade::Awake();
    if (auto* bus = Bus())
        bus->Subscribe<EventChangeLanguage>(EventHandler<EventChangeLanguage>(this, &DecorationUpgrade::OnLanguageChanged));
}

void DecorationUpgrade::OnDestroy() {
    if (auto* bus = Bus())
        bus->Unsubscribe<EventChangeLanguage>(EventHandler<EventChangeLanguage>(this, &DecorationUpgrade::OnLanguageChanged));
    ElementUpgrade::OnDestroy();
}

void DecorationUpgrade::OnLanguageChanged(const EventChangeLanguage&) {
    if (uiRoot && model_) uiRoot->SetData(*model_);
}

// The model is stored first because Init reads model_ for the bubble; the base gets a plain
// pointer and ownership stays here.
void DecorationUpgrade::SetModel(std::unique_ptr<BuildingUpgradeModel> m) {
    model_ = std::move(m);
    Init(model_.get());
}

void DecorationUpgrade::Init(UpgradeData* model) {
    ElementUpgrade::Init(model);
    waiting_ = false;
    if (uiRoot && model_) uiRoot->SetData(*model_);
    ViewFx::PopIn(GetGameObject(), kPopTime, kPopDelay);
}

UpgradeData::Amounts DecorationUpgrade::Need() const {
    UpgradeData::Amounts need;
    if (!model_ || !model_->unlockCfg) return need;
    // Clamped at zero: 10 required with 12 invested gives 0, not -2, and the key stays in the map.
    for (const auto& [key, amount] : model_->unlockCfg->requiredItems)
        need[key] = std::max<int64_t>(0, amount - model_->Invested(key));
    return need;
}

void DecorationUpgrade::Buy() {
    ViewFx::PlaySound("SFX_Pop_Bubble_Single_1", "ui");
    if (!model_ || !model_->unlockCfg || waiting_) return;
    const UpgradeData::Amounts need = Need();
    // The whole list is checked before anything is reserved, so a shortage in the last item leaves
    // the earlier ones untouched.
    bool owned = true;
    for (const auto& [key, amount] : need)
        if (ItemStorageAccess::GetTotalCount(key) < amount) owned = false;
    if (owned) {
        for (const auto& [key, amount] : need) {
            if (amount <= 0) continue;
            model_->toInvest[key] = amount;
            ItemStorageAccess::SubtractTempCount(key, amount);
        }
        Commit(false);
        return;
    }
    const QuickFillUp::ItemSet lacking = QuickFillUp::ComputeLacking(need);
    // The fill-up can finish after the site is destroyed, hence the ref, or after another tap has
    // committed, hence the second look at waiting_.
    QuickFillUp::FillUp(lacking, [ref = engine::Ref<DecorationUpgrade>(this)] {
        if (DecorationUpgrade* self = ref.Get(); self && !self->waiting_) self->Commit(true);
    });
}

void DecorationUpgrade::Commit(bool force) {
    if (ElementUpgrade::Commit(force)) waiting_ = true;
}

void DecorationUpgrade::OnActorEnter(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    bubbleShown_ = true;
    if (uiRoot) uiRoot->Show([ref = engine::Ref<DecorationUpgrade>(this)] {
        if (DecorationUpgrade* self = ref.Get()) self->Buy();
    });
}

void DecorationUpgrade::OnActorExit(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    bubbleShown_ = false;
    if (uiRoot) uiRoot->Hide();
}

void DecorationUpgrade::SetColliderSize(const engine::Vector3& size) {
    if (colliderSizeAdaptive) colliderSizeAdaptive->Init(size, 0);
}

void DecorationUpgrade::Remove() {
    // Called on the base by name: this class's own Init would also start the pop-in on an object
    // about to be destroyed.
    ElementUpgrade::Init(nullptr);
    engine::Destroy(GetGameObject());
}
