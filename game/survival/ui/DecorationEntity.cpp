/*
 * Keeps the look of one decoration in step with its record, its level and the server's answers.
 * Registration picks the skin and then refreshes the look, at once or when the module's unlock
 * conditions hold; later level changes and skin answers run the same two steps, ChooseSkin before
 * RefreshLevel, because the model is built from skinId. The skin choice changes skinId and the
 * model locally, and only ApplySkin sends anything. A count of skin answers still due tells the
 * batch handler whether an answer can concern this decoration. Callbacks that may come late hold a
 * Ref and do nothing once the entity is gone.
 */
#include "game/survival/ui/DecorationEntity.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/survival/ui/ItemRevealAnim.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameMessageRouter.h"
#include "proto/general_proto_msg.pb.h"
#include "game/homeland/ModelAssets.h"
#include "engine/tween/Tween.h"
#include "game/phone/EnvInteraction.h"
#include "game/homeland/ui/Decorate3Select1Dialog.h"
#include "game/survival/Character.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/Interactable.h"
#include "game/survival/ui/DecorationViews.h"
#include "game/survival/EnvInteractBasic.h"
#include "game/survival/ui/DecorationTopInfo.h"
#include "game/kit/ViewFx.h"
#include "game/survival/DecorationUpgrade.h"
#include "model/Component.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {
// The answer event's name as the router takes it, made once.
const std::string& BatchAnswerEvent() {
    static const std::string name = DecorationEntity::kBatchAnswerEvent;
    return name;
}
}  // namespace

void DecorationEntity::OnRegister() {
    EleEntity::OnRegister();
    // The skin comes first, as SetupModule may build the model right away, and the points last, as
    // they are read from that model.
    ChooseSkin(RecordSkin());
    SetupModule();
    BindPoints();
    answerSubscription_ = GameMessageRouter::Instance().Subscribe(
        BatchAnswerEvent(), [ref = engine::Ref<DecorationEntity>(this)](const ws_proto::GeneralMsgData& m) {
            if (DecorationEntity* self = ref.Get()) self->OnBatchAnswer(m);
        });
    if (Data.basic && Data.basic->levelStage)
        Data.basic->levelStage->lv.ViewRegister(engine::Delegate<void(int32_t)>(this, &DecorationEntity::OnLevelChanged), this);
}

// Undoes OnRegister before the base class releases the element: the level listener is found
// through Data, and no timer, watcher or answer may reach the entity afterwards.
void DecorationEntity::OnUnregister() {
    StopHideTween();
    ConditionService::StopAll(unlockWatchers_);
    unlockWatchers_.clear();
    if (answerSubscription_) GameMessageRouter::Instance().Unsubscribe(BatchAnswerEvent(), answerSubscription_);
    answerSubscription_ = 0;
    skinAnswersPending_ = 0;
    if (Data.basic && Data.basic->levelStage)
        Data.basic->levelStage->lv.ViewUnRegister(engine::Delegate<void(int32_t)>(this, &DecorationEntity::OnLevelChanged));
    EleEntity::OnUnregister();
}

int32_t DecorationEntity::RecordSkin() const { return Data.basic ? Data.basic->skinId : 0; }

void DecorationEntity::OnLevelChanged(int32_t) {
    ChooseSkin(RecordSkin());
    RefreshLevel();
}

// Sets skinId without touching the model. An id of 0 falls back to the first skin configured for
// this element: with a list of 12, 15 it becomes 12, and with an empty list it stays 0. Without a
// configuration entry the former skinId is kept. The parameter hides the element's own id, hence
// this->id.
void DecorationEntity::ChooseSkin(int32_t id) {
    if (id == 0) {
        const auto& skins = ConfigTables::Skins;
        const auto* info = skins ? skins->elementSkinInfoCfg.Find(this->id) : nullptr;
        if (!info || !*info) return;
        id = (*info)->skinList && !(*info)->skinList->empty() ? (*info)->skinList->front() : 0;
    }
    skinId = id;
}

void DecorationEntity::SetupModule() {
    // Old watchers go first, so running this again does not leave two sets calling RefreshLevel.
    ConditionService::StopAll(unlockWatchers_);
    unlockWatchers_.clear();
    if (ModuleUnlock::IsModuleUnlocked(ModuleType::Decoration)) {
        RefreshLevel();
        return;
    }
    std::shared_ptr<::Core::Model::ModuleGuide::ModuleConfig> config;
    if (!ModuleUnlock::TryGetModuleConfig(ModuleType::Decoration, config) || !config || !config->unlockCondition) return;
    ConditionService::WatchAll(*config->unlockCondition, [ref = engine::Ref<DecorationEntity>(this)] {
        if (DecorationEntity* self = ref.Get()) self->RefreshLevel();
    }, unlockWatchers_);
}

// Chooses between construction site and model from level and upgrade state. It can be called
// repeatedly: a site already standing is kept, and ShowModel returns early for an unchanged skin.
void DecorationEntity::RefreshLevel() {
    if (!ModuleUnlock::IsModuleUnlocked(ModuleType::Decoration)) return;
    const int32_t level = Level();
    const bool site = level == 0 || UpgradeState() == 2;
    if (upgradeView) upgradeView->Answered();
    if (site) {
        const auto* levels = Info && Info->attr && Info->attr->level ? &Info->attr->level->levelV2 : nullptr;
        if (!levels || levels->empty()) {
            engine::Log::Warning("decoration " + std::to_string(id) + ": no level configuration, no construction site");
        } else if (!upgradeView) {
            if (!engine::Template::IsRegistered(ruinPre)) {
                engine::Log::Warning("decoration " + std::to_string(id) + ": no construction site template " + ruinPre);
            } else {
                engine::Transform* t = GetTransform();
                // The site becomes a sibling, not a child: at level 0 the last line switches this
                // object off, and a child would vanish with it.
                engine::GameObject* go = engine::Instantiate(engine::Template::Get(ruinPre), t->Position() + ruinOffset,
                                                             t->Rotation(), t->Parent());
                upgradeView = go ? go->GetComponentInChildren<DecorationUpgrade>(true) : nullptr;
                if (upgradeView) {
                    auto m = std::make_unique<BuildingUpgradeModel>();
                    m->Element = Data;
                    m->Info = Info;
                    // The level indexes the list directly, clamped to its ends: with three entries
                    // level 0 takes the first, level 2 the third, and level 3 the third again.
                    const size_t index = static_cast<size_t>(std::clamp<int32_t>(level, 0, static_cast<int32_t>(levels->size()) - 1));
                    m->SetLevelEntry((*levels)[index].get());
                    upgradeView->SetModel(std::move(m));
                    upgradeView->SetColliderSize(colliderSize);
                }
            }
        }
    } else {
        ShowModel();
        // Only a decoration that had a site gets the reveal and the smoke; one that is already
        // built when first refreshed just appears.
        if (upgradeView) {
            upgradeView->Remove();
            upgradeView = nullptr;
            if (auto* base = model ? model->GetComponent<DecorationBase>() : nullptr; base && base->meshRoot)
                ItemRevealAnim::UnlockChildren(base->meshRoot, base->meshRoot->GetTransform(), kPopSeconds, kPopStep, {});
            SmokeJump();
        }
    }
    GetGameObject()->SetActive(level != 0);
}

void DecorationEntity::ShowModel() {
    // Both parts are needed: the skin may match while no model stands, as after a call that found
    // no template, and then the build is tried again.
    if (model && shownSkinId == skinId) return;
    if (model) {
        engine::Destroy(model);
        model = nullptr;
    }
    const std::string path = ModelAssets::TemplatePath(skinId);
    if (!engine::Template::IsRegistered(path)) return;
    shownSkinId = skinId;
    model = engine::Instantiate(engine::Template::Get(path), GetTransform());
}

// Changes the view alone, so the record still holds the stored skin to return to. The points are
// not bound here; ApplySkin and CloseSelect do that when the choice ends.
void DecorationEntity::PreviewSkin(int32_t id) {
    if (id == skinId) return;
    skinId = id;
    ShowModel();
    SmokeJump();
}

void DecorationEntity::ApplySkin(int32_t id, bool unlock) {
    if (unlock) SendSkinOperate(id, public_::ElementOperateUnlockSkin);
    SendSkinOperate(id, public_::ElementOperateUpdateSkin);
    // One answer is due for each request sent: two when the skin is unlocked first, else one.
    // OnBatchAnswer counts them down.
    skinAnswersPending_ += unlock ? 2 : 1;
    if (virCamera) virCamera->SetActive(false);
    BindPoints();
}

// Back to the stored skin, or to the element's first when none is stored yet.
void DecorationEntity::CloseSelect() {
    if (virCamera) virCamera->SetActive(false);
    const int32_t preview = skinId;
    ChooseSkin(RecordSkin());
    const int32_t stored = skinId;
    // ChooseSkin was used only to work out the stored skin. The preview is put back because
    // PreviewSkin returns early when the id equals skinId. With no skin in the record, 12 first in
    // the list and 15 on view, stored is 12, skinId returns to 15, and PreviewSkin(12) then swaps
    // the model.
    skinId = preview;
    BindPoints();
    // A stored skin of 0 means neither record nor configuration names one, so the model on view
    // stays.
    if (stored != 0 && stored != preview) {
        PreviewSkin(stored);
        BindPoints();
    }
}

void DecorationEntity::BindPoints() {
    auto* points = model ? model->GetComponent<DecorationBase>() : nullptr;
    if (!points) return;
    if (auto* interactable = GetGameObject()->GetComponent<Interactable>()) interactable->interact_points = points->interactPoint;
    if (auto* ride = GetGameObject()->GetComponent<EnvInteractBasic>()) ride->SetInteractPoints(points->playablePoint);
}

void DecorationEntity::StopInteractors() {
    auto* interactable = GetGameObject()->GetComponent<Interactable>();
    if (!interactable) return;
    const std::vector<Character*> users = interactable->Users();  // aborting leaves the list
    for (Character* user : users)
        if (user) user->AbortCurrentAction();
}

void DecorationEntity::OpenSelect(bool afterUpgrade) {
    // A preview destroys the current model, so characters using its points must end their actions
    // before the choice opens.
    StopInteractors();
    if (virCamera) virCamera->SetActive(true);
    auto context = std::make_shared<Decorate3Select1Context>();
    context->Entity = this;
    context->IsFirstTime = afterUpgrade;
    Decorate3Select1Dialog::RegisterTemplate();
    DialogUtil::ShowDialog<Decorate3Select1Dialog>(context, DialogShowOption::kStack);
}

void DecorationEntity::SendSkinOperate(int32_t id, int32_t behavior) {
    request::OperateElementInfo info;
    // Here id is the skin and this->id the element; swapping them would still compile.
    info.set_eleid(this->id);
    info.set_skinid(id);
    ElementDataExtensions::SendOperate(static_cast<public_::ElementOperate>(behavior), PlayerId(), info, false);
}

void DecorationEntity::SmokeJump() {
    // The last argument follows the shorter horizontal side: a collider 3 wide and 4 deep gives
    // 0.9 * 3 = 2.7.
    ViewFx::PlayEffect(kSmoke, GetGameObject(), {}, 0.9f * std::min(colliderSize.x, colliderSize.z));
}

// A finished upgrade request leads straight into the skin choice, marked as the first one. Both
// skin answers drop the local choice and take the record's skin again, and RefreshLevel then
// rebuilds the model if it differs from the one shown.
void DecorationEntity::OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp&) {
    switch (resp.behavior()) {
        case public_::ElementOperateUpgrade:
            if (upgradeView) upgradeView->Answered();
            OpenSelect(true);
            break;
        case public_::ElementOperateUpdateSkin:
        case public_::ElementOperateUnlockSkin:
            ChooseSkin(RecordSkin());
            RefreshLevel();
            break;
        default: break;
    }
}

void DecorationEntity::OnActorEnter(Character* actor) {
    if (!dynamic_cast<CharacterPlayer*>(actor)) return;
    // Arriving in the middle of an environment interaction also takes away a tip that is still up
    // from before.
    if (EnvInteraction::Current(actor)) {
        HideChangeTip();
        return;
    }
    if (Level() <= 0) return;
    ShowChangeTip();
    if (DecorationTopInfo* tip = changeTip.Get()) tip->Show([ref = engine::Ref<DecorationEntity>(this)] {
        if (DecorationEntity* self = ref.Get()) self->OnChangeTipClicked();
    });
    // The old timer must go before a new one starts, or it would hide the tip early: entering
    // again after 1.5 s would leave only 0.5 s instead of the full 2.
    StopHideTween();
    hideTween_ = engine::tween::DelayedCall(kChangeTipSeconds, [ref = engine::Ref<DecorationEntity>(this)] {
        if (DecorationEntity* self = ref.Get()) self->HideChangeTip();
    }, true);
}

void DecorationEntity::OnActorExit(Character*) {
    StopHideTween();
    HideChangeTip();
}

// Makes sure a tip exists but does not fade it in; OnActorEnter calls Show on it afterwards. The
// parent is switched on even when the tip was made earlier.
void DecorationEntity::ShowChangeTip() {
    if (UIRoot) UIRoot->SetActive(true);
    if (changeTip) return;
    DecorationTopInfo::RegisterTemplate(kChangeTipTemplate);
    engine::GameObject* made = engine::Instantiate(kChangeTipTemplate, UIRoot ? UIRoot->GetTransform() : GetTransform());
    changeTip = engine::Ref<DecorationTopInfo>(made ? made->GetComponentInChildren<DecorationTopInfo>(true) : nullptr);
}

void DecorationEntity::HideChangeTip() {
    if (DecorationTopInfo* tip = changeTip.Get()) tip->Hide();
}

void DecorationEntity::OnChangeTipClicked() {
    HideChangeTip();
    OpenSelect(false);
}

void DecorationEntity::StopHideTween() {
    if (hideTween_) hideTween_->Kill();
    hideTween_.reset();
}

// The answer's changes (the server's record of this element) are applied before this runs.
void DecorationEntity::OnBatchAnswer(const ws_proto::GeneralMsgData& message) {
    // The event arrives for batches of other elements too, so nothing is parsed unless a skin
    // answer is due here.
    if (skinAnswersPending_ <= 0) return;
    response::ElementOperateBatchResp batch;
    if (!batch.ParseFromString(message.data())) return;
    bool refused = false;
    for (const auto& resp : batch.resplist()) {
        if (resp.behavior() != public_::ElementOperateUpdateSkin && resp.behavior() != public_::ElementOperateUnlockSkin) continue;
        if (skinAnswersPending_ > 0) --skinAnswersPending_;
        // A result that lists this element's id went through for it. It counts as refused only
        // when the id is absent and the message carries an error code above 1. With two answers
        // due, a batch holding an unlock and an update, both without details and with code 5,
        // brings the count to 0 and sets refused.
        const bool ours = std::any_of(resp.resplist().begin(), resp.resplist().end(),
                                      [this](const response::OperateDetailResp& d) { return d.id() == id; });
        if (!ours && message.errcode() > 1) refused = true;
    }
    if (!refused) return;
    engine::Log::Warning("decoration " + std::to_string(id) + ": the server refused a skin operation; the stored skin again");
    // The land's table holds the server's record (a whole new record may have replaced ours).
    std::shared_ptr<homeland_model::ElementData> record;
    const bool found = ElementDataExtensions::TryGetElementData(id, record) && record;
    // Falls back to the entity's own record when the table has none. ShowModel then replaces the
    // refused skin, as its id no longer matches the one shown.
    ChooseSkin(found ? record->skinId : RecordSkin());
    ShowModel();
}
