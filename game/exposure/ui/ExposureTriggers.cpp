/*
 * Decides what an exposure does when the player comes near or taps it. Gift and toy share a bubble
 * whose tap leads to their own handler, while the prop waits in Update for the joystick and then
 * opens a dialog. Both tap handlers note the expected answer with ExposureClaims before they
 * destroy the entity and send the request, so that a refusal can be matched to its exposure. The
 * entity takes its trigger with it, so the order of the steps in a tap matters.
 */
#include "game/exposure/ui/ExposureTriggers.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/EffectJournal.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/items/ItemStorageAccess.h"
#include "game/items/ResGetTipEvent.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/QuickFillUp.h"
#include "game/homeland/PropEffects.h"
#include "game/social/GiftService.h"
#include "game/gacha/ClawMachine.h"
#include "engine/input/Joystick.h"
#include "game/kit/AudioController.h"
#include "game/homeland/ui/BuildingUpgradeDialog.h"
#include "game/items/RewardAnimator.h"
#include "game/exposure/ExposureClaims.h"
#include "game/exposure/ExposurePayloads.h"
#include "game/survival/ICoreGameCanvas.h"
#include "game/homeland/ui/PropPurchaseDialog.h"
#include "game/animals/ui/DrawResultDialogs.h"
#include "model/DrawArena.h"
#include "model/Resource.h"
#include "ui/dialogs/DialogUtil.h"
#include "protocol/model/ItemKey.h"

namespace {
void SetHomeInterfaceHidden(bool hidden) {
    // Without a canvas of this type the call does nothing.
    if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>()) canvas->SetHidden(hidden);
}
}  // namespace

template <class T>
void ExposureTriggerBubble<T>::Init(ExposureEntity* owner) {
    TypedExposureComponent<T>::Init(owner);
    // A repeated Init keeps the first bubble. With no path or no registered template the trigger
    // has none, which the enter and exit handlers allow for.
    if (bubble_ || uiPath.empty() || !engine::Template::IsRegistered(uiPath)) return;
    engine::GameObject* made = engine::Instantiate(uiPath, uiRoot ? uiRoot->GetTransform() : this->GetTransform());
    bubble_ = made ? made->GetComponentInChildren<ExposureBubble>(true) : nullptr;
    if (bubble_) OnBubbleCreated(bubble_);
}

template <class T>
void ExposureTriggerBubble<T>::OnBubbleCreated(ExposureBubble* bubble) {
    bubble->HideInstant();
    bubble->onTap = [this] { OnBubbleTap(); };
}

// The bodies of the template are in this source file, so other files can link only against the
// payload types instantiated here. A bubble trigger with a new payload type needs its own line.
template class ExposureTriggerBubble<public_::GiftExposureExt>;
template class ExposureTriggerBubble<std::string>;

// ---- gift ----

std::optional<public_::GiftExposureExt> ExposureTriggerGift::Decode(std::string_view exposureId, std::string_view ext) {
    return ExposurePayloads::DecodeGift(exposureId, ext);
}

void ExposureTriggerGift::OnBubbleCreated(ExposureBubble* bubble) {
    ExposureTriggerBubble::OnBubbleCreated(bubble);
    // The bubble can be of another type when a different template is registered under the path; it
    // then works without showing a sender.
    if (auto* gift = dynamic_cast<ExposureBubbleGift*>(bubble); gift && payload) gift->SetSender(payload->sendid());
}

void ExposureTriggerGift::OnBubbleTap() {
    if (!payload || claimed_ || !entity) return;
    // Set before any other call, so a second tap cannot claim the gift again.
    claimed_ = true;
    // Payload, id and position are read now, because they belong to the trigger and the entity
    // that DestroyEntity removes.
    const public_::GiftExposureExt gift = *payload;
    const std::string exposureId = entity->ExposureId();
    const engine::Vector3 from = openEffectRoot ? openEffectRoot->GetTransform()->Position() : GetTransform()->Position();
    // The exposure leaves at once; the server's answer grants the items or puts it back.
    ExposureClaims::Expect(kClaimEvent, gift.id(), exposureId);
    if (entity->DestroyEntity) entity->DestroyEntity();
    GiftService::ClaimGifts({gift.id()});
    EventBusObj* busObj = EventBusObj::Instance();
    EngineEventBus* bus = busObj ? busObj->MyEventBus.Get() : nullptr;
    // Tips and flying rewards start without waiting for the server's answer. If the bus or the
    // animator is missing, the claim has still been sent and only that part of the show is left
    // out.
    for (const auto& item : gift.items()) {
        if (bus) {
            ResGetTipEvent tip;
            tip.Added = item.count();
            tip.Amount = item.count();
            bus->Publish(tip);
        }
        if (RewardAnimator* animator = RewardAnimator::Instance()) {
            RewardFlyRequest drop;
            drop.Position = from;
            drop.Item = item;
            drop.ScatterRadius = kScatterRadius;
            drop.FirstJumpPower = kJumpPower;
            drop.SpawnInterval = kSpawnInterval;
            animator->DropRewards(std::move(drop));
        }
    }
    AudioController::Instance().PlaySound("get_gift");
    engine::EffectJournal::Add(engine::EffectJournal::Kind::Sound, "get_gift", "exposure", from);
    if (!openEffectPath.empty() && engine::Template::IsRegistered(openEffectPath)) {
        if (engine::GameObject* fx = engine::Instantiate(engine::Template::Get(openEffectPath), from, engine::Quaternion::identity))
            fx->GetTransform()->SetLocalScale({1, 1, 1});
    }
}

// ---- prop ----

std::optional<public_::ToolExposureExt> ExposureTriggerProp::Decode(std::string_view exposureId, std::string_view ext) {
    return ExposurePayloads::DecodeProp(exposureId, ext);
}

void ExposureTriggerProp::Init(ExposureEntity* owner) {
    TypedExposureComponent::Init(owner);
    if (model_ || !payload) return;
    // Payload id 7 asks for the template "prop_7". If it is not registered the prop has no model,
    // but an approach can still open its dialog.
    const std::string name = kModelFormat + std::to_string(payload->id());
    if (!engine::Template::IsRegistered(name)) return;
    model_ = engine::Instantiate(name, meshRoot ? meshRoot : GetTransform());
}

void ExposureTriggerProp::OnPlayerEnter() {
    if (!Armed() || DialogUtil::IsDialogShowing<BuildingUpgradeDialog>()) return;
    // Only notes the approach; Update opens the dialog once the stick is free, so it does not
    // appear while the player is still steering.
    waiting_ = true;
}

void ExposureTriggerProp::Update() {
    if (!waiting_) return;
    const engine::Joystick* stick = engine::Joystick::TryFind(kJoystickName);
    // A stick that cannot be found counts as released, otherwise the dialog would never open.
    if (stick && stick->held()) return;
    // Cleared first, so one approach asks for the dialog once, even when OpenDialog gives up
    // early.
    waiting_ = false;
    OpenDialog();
}

void ExposureTriggerProp::OpenDialog() {
    if (!payload || !entity) return;
    const auto bundle = PropEffects::GetPropCfg();
    const auto* cfg = bundle ? bundle->propsInfoMap.Find(payload->id()) : nullptr;
    // Find yields a pointer to the map's entry, and the entry itself may be empty, so both are
    // tested.
    if (!cfg || !*cfg) {
        engine::Log::Warning("Exposure " + entity->ExposureId() + ": prop " + std::to_string(payload->id()) + " has no configuration");
        return;
    }
    auto context = std::make_shared<PropPurchaseContext>();
    context->Prop = *cfg;
    // The entity can go away while the dialog is open. The callback therefore holds a Ref that it
    // tests, not the trigger; once the entity is gone, a finished purchase removes nothing.
    engine::Ref<ExposureEntity> owner(entity);
    context->OnDone = [owner] {
        if (owner && owner->DestroyEntity) owner->DestroyEntity();
    };
    PropPurchaseDialog::RegisterTemplate();
    DialogUtil::ShowDialog<PropPurchaseDialog>(context, DialogShowOption::kStack);
}

// ---- toy ----

std::optional<std::string> ExposureTriggerToy::Decode(std::string_view exposureId, std::string_view ext) {
    return ExposurePayloads::DecodeToy(exposureId, ext);
}

void ExposureTriggerToy::Init(ExposureEntity* owner) {
    ExposureTriggerBubble::Init(owner);
    // The bubble has been made by now, so a toy without a model can still be tapped.
    if (toyPath.empty() || !engine::Template::IsRegistered(toyPath)) return;
    engine::Instantiate(toyPath, toyRoot ? toyRoot->GetTransform() : GetTransform());
}

void ExposureTriggerToy::OnBubbleTap() {
    if (!payload || drawn_ || !entity) return;
    const auto draw = ClawMachine::GetFirstDraw(static_cast<DrawType>(kDrawKind));
    if (!draw) {
        engine::Log::Warning("Exposure " + entity->ExposureId() + ": no draw of kind 2");
        return;
    }
    if (!draw->costs.empty()) {
        const public_::Item& cost = draw->costs.front();
        const int32_t key = protocol::ItemKeyOf(cost);
        const int64_t held = ItemStorageAccess::GetCount(key);
        // With a cost of 10 and 3 held, the fill-up is asked for 7 and the tap ends without a
        // draw.
        if (held < cost.count()) {
            QuickFillUp::FillUp(key, cost.count() - held);
            return;
        }
    }
    // Set only when a draw exists and its cost is covered, so the player can tap again after a
    // fill-up.
    drawn_ = true;
    // The draw id serves as the key of the claim, as the gift id does for a gift.
    ExposureClaims::Expect(ClawMachine::kRandomReward, std::to_string(draw->drawId), entity->ExposureId());
    const int32_t drawId = draw->drawId;
    if (entity->DestroyEntity) entity->DestroyEntity();
    // The trigger is gone from here on: nothing below touches this.
    SetHomeInterfaceHidden(true);
    if (!engine::Template::IsRegistered("Dialog/DrawCardResultDialog")) DrawCardResultDialog::RegisterTemplate();
    auto context = std::make_shared<DrawResultContext>();
    context->ResultEvent = kResultEvent;
    // Captures nothing, because the trigger no longer exists when the dialog closes. This action
    // is what brings the interface back, so the dialog has to be closed on a refusal too.
    context->onCloseAction = [] { SetHomeInterfaceHidden(false); };
    DialogUtil::ShowDialog<DrawCardResultDialog>(context, DialogShowOption::kStack);
    // Sent last, so the dialog is already open with its result event set when the answer arrives.
    ClawMachine::RequestRandomReward(drawId);
}

// Static because the tap destroyed the trigger along with its entity, so no instance is left to
// call when the refusal comes.
void ExposureTriggerToy::OnDrawRefused() {
    // The result the dialog waits for never comes: close it (its close action brings the interface back).
    DialogUtil::CloseDialog<DrawCardResultDialog>();
}
