/*
 * Shows a decoration as either a construction site or its skin's model, following the level and
 * skin held in its data record. Registration, level changes and skin replies all run ChooseSkin
 * and then RefreshLevel, in that order because the model is built from skinId. Skin selection
 * previews by changing skinId locally and sends a request to store a choice, while the record
 * stays the reference that CloseSelect returns to.
 */
#include "game/survivalworld/map/DecorationEntity.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "game/classes2/homeland/ElementDataExtensions.h"
#include "game/classes3/ConfigTables.h"
#include "game/features/farm/ModelAssets.h"
#include "game/features/main_screen/Decorate3Select1Dialog.h"
#include "game/homeland/elements/ViewFx.h"
#include "game/survivalworld/map/DecorationUpgrade.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/DialogUtil.h"

void DecorationEntity::OnRegister() {
    EleEntity::OnRegister();
    ChooseSkin(RecordSkin());
    RefreshLevel();
    if (Data.basic && Data.basic->levelStage)
        Data.basic->levelStage->lv.ViewRegister(engine::Delegate<void(int32_t)>(this, &DecorationEntity::OnLevelChanged), this);
}

void DecorationEntity::OnUnregister() {
    // The delegate is built anew from the same object and method as in OnRegister, so that it
    // names the same observer. It is taken off before the base class unregisters.
    if (Data.basic && Data.basic->levelStage)
        Data.basic->levelStage->lv.ViewUnRegister(engine::Delegate<void(int32_t)>(this, &DecorationEntity::OnLevelChanged));
    EleEntity::OnUnregister();
}

int32_t DecorationEntity::RecordSkin() const { return Data.basic ? Data.basic->skinId : 0; }

void DecorationEntity::OnLevelChanged(int32_t) {
    ChooseSkin(RecordSkin());
    RefreshLevel();
}

// Sets skinId only; the visible model stays until ShowModel runs. An id of 0 falls back to the
// first skin configured for the element, or stays 0 if that list is missing or empty. Without a
// configuration entry skinId keeps its old value.
void DecorationEntity::ChooseSkin(int32_t id) {
    if (id == 0) {
        const auto& skins = ConfigTables::Skins;
        const auto* info = skins ? skins->elementSkinInfoCfg.Find(this->id) : nullptr;
        if (!info || !*info) return;
        id = (*info)->skinList && !(*info)->skinList->empty() ? (*info)->skinList->front() : 0;
    }
    skinId = id;
}

void DecorationEntity::RefreshLevel() {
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
                engine::GameObject* go = engine::Instantiate(engine::Template::Get(ruinPre), t->Position() + ruinOffset,
                                                             t->Rotation(), t->Parent());
                upgradeView = go ? go->GetComponentInChildren<DecorationUpgrade>(true) : nullptr;
                if (upgradeView) {
                    auto m = std::make_unique<BuildingUpgradeModel>();
                    m->Data = Data;
                    m->Info = Info;
                    // The level is clamped to a valid index: with three entries, level 0 takes
                    // index 0 and level 5 takes index 2. The list is known not to be empty here,
                    // so the upper bound cannot fall below 0.
                    const size_t index = static_cast<size_t>(std::clamp<int32_t>(level, 0, static_cast<int32_t>(levels->size()) - 1));
                    m->SetLevelEntry((*levels)[index].get());
                    upgradeView->SetModel(std::move(m));
                    upgradeView->SetColliderSize(colliderSize);
                }
            }
        }
    } else {
        ShowModel();
        // Smoke marks a site giving way to the model, so a refresh that had no site plays none.
        if (upgradeView) {
            upgradeView->Remove();
            upgradeView = nullptr;
            SmokeJump();
        }
    }
    // At level 0 the decoration's own object is switched off. The site is created under the
    // parent, not under this object, so it is not hidden with it.
    GetGameObject()->SetActive(level != 0);
}

// Does nothing while the shown model already matches skinId. Otherwise the old model goes first,
// so a skin without a registered template leaves no model at all; the null pointer then makes the
// next call try again.
void DecorationEntity::ShowModel() {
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

void DecorationEntity::PreviewSkin(int32_t id) {
    if (id == skinId) return;
    skinId = id;
    ShowModel();
    SmokeJump();
}

void DecorationEntity::ApplySkin(int32_t id, bool unlock) {
    if (unlock) SendSkinOperate(id, public_::ElementOperateUnlockSkin);
    SendSkinOperate(id, public_::ElementOperateUpdateSkin);
    if (virCamera) virCamera->SetActive(false);
}

// Back to the stored skin, or to the element's first when none is stored yet.
void DecorationEntity::CloseSelect() {
    if (virCamera) virCamera->SetActive(false);
    // ChooseSkin writes to skinId, so the field is borrowed to work out the stored skin and then
    // given the preview back. Otherwise PreviewSkin would find its id already set and return
    // without changing the model. With 7 previewed and 3 stored, skinId goes to 3, back to 7, and
    // PreviewSkin(3) swaps the model.
    const int32_t preview = skinId;
    ChooseSkin(RecordSkin());
    const int32_t stored = skinId;
    skinId = preview;
    if (stored != 0 && stored != preview) PreviewSkin(stored);
}

void DecorationEntity::OpenSelect(bool afterUpgrade) {
    if (virCamera) virCamera->SetActive(true);
    auto context = std::make_shared<Decorate3Select1Context>();
    context->Entity = this;
    context->IsFirstTime = afterUpgrade;
    DialogUtil::ShowDialog<Decorate3Select1Dialog>(context, DialogShowOption::kStack);
}

void DecorationEntity::SendSkinOperate(int32_t id, int32_t behavior) {
    request::OperateElementInfo info;
    info.set_eleid(this->id);
    info.set_skinid(id);
    ElementDataExtensions::SendOperate(static_cast<public_::ElementOperate>(behavior), PlayerId(), info, false);
}

void DecorationEntity::SmokeJump() {
    // The shorter ground side sets the value: a collider of 2 by 3 gives 0.9 * 2 = 1.8.
    ViewFx::PlayEffect(kSmoke, GetGameObject(), {}, 0.9f * std::min(colliderSize.x, colliderSize.z));
}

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
