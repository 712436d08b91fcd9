/*
 * Runs the skin chooser from opening to restored scene. Show hides the HUD and player model, and
 * InitView hands the decoration to LandMarkInfo, which pairs its cells with the configured skins.
 * Each cell holds a LandMarkChoice whose callbacks lead back to SelectSkin and ConfirmSkin, so the
 * cells decide nothing themselves. A successful confirm applies the skin and calls the done
 * callback, which closes the dialog. Closing restores the scene once per showing.
 */
#include "game/homeland/ui/Decorate3Select1Dialog.h"

#include <string>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/tween/TweenEffects.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/QuickFillUp.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemKeys.h"
#include "game/kit/AudioController.h"
#include "game/survival/SceneCameraManager.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/CoreGame.h"
#include "game/survival/ICoreGameCanvas.h"
#include "game/survival/ui/DecorationEntity.h"
#include "model/Component.h"
#include "model/Effect.h"
#include "model/ElementConfig.h"
#include "model/Resource.h"

using Core::Model::WorldV2::Effect::BuffCfg;
using Core::Model::WorldV2::Effect::BuffType;
using Core::Model::WorldV2::ElementConfig::SkinInfo;

namespace {

void SetSprite(engine::ui::Image* image, const std::string& name) {
    if (!image) return;
    // A new Sprite is made on each call, so naming this image's picture cannot change another
    // image that shares the old sprite.
    image->sprite = std::make_shared<engine::ui::Sprite>();
    image->sprite->name = name;
}

void SetActive(engine::GameObject* go, bool active) {
    if (go) go->SetActive(active);
}

}  // namespace

// ---- buff ----

void BuffInfo::Bind(const LandMarkChoice& vm) {
    // Only the first buff is shown. A skin without one leaves the label with whatever it held
    // before.
    if (!vm.skin || !vm.skin->buffCfg || vm.skin->buffCfg->empty() || !vm.skin->buffCfg->front()) return;
    const BuffCfg& buff = *vm.skin->buffCfg->front();
    if (buff.buffType == BuffType::SaleVal) ShowSaleBuff(buff);
    else ShowFormattedBuff(buff);
}

void BuffInfo::ShowSaleBuff(const BuffCfg& buff) {
    // The cast drops any fraction, so a value of 12.7 would read "+12".
    if (text1) text1->text = "+" + std::to_string(static_cast<int64_t>(buff.viewValue));
    if (mainIcon) SetSprite(mainIcon, ItemAssets::IconKey(buff.target, IconStyle::outline));
}

void BuffInfo::ShowFormattedBuff(const BuffCfg& buff) {
    if (!text1) return;
    // The text key ends in the buff type's number: type 3 looks up "label_buff_format_3", so each
    // type that gets here needs its own localized format taking one value.
    text1->text = engine::Localization::Format(kFormatKey + std::to_string(static_cast<int32_t>(buff.buffType)), buff.viewValue);
}

// ---- cell info ----

void DecorateCellInfo::Bind(const LandMarkChoice& vm) {
    if (vm.skin) {
        std::shared_ptr<Core::Model::WorldV2::Resource::AssetsModel> asset;
        // The icon is found under the skin's id, as for an item. When there is no asset or its
        // icon name is empty, the previous picture stays.
        if (ItemAssets::TryGetAssets(vm.skin->skinId, asset) && asset && !asset->icon.empty()) SetSprite(mainIcon, asset->icon);
    }
    if (buffInfo) buffInfo->Bind(vm);
}

void DecorateCellInfo::PlayClickPunch() {
    // Kill(true) completes a punch still running, so the icon is back at its resting scale before
    // the next one starts. Without it, quick taps would punch from a half-way scale and the icon
    // could end up the wrong size.
    if (clickTween_) clickTween_->Kill(true);
    clickTween_.reset();
    if (mainIcon) clickTween_ = engine::tween::DOPunchScale(mainIcon->GetTransform(), {0.08f, 0.08f, 0.08f}, 0.2f, 10, 1.0f);
}

void DecorateCellInfo::OnDestroy() {
    // The tween is stopped without being completed, and must not go on driving a transform that is
    // being destroyed.
    if (clickTween_) clickTween_->Kill(false);
    clickTween_.reset();
}

// ---- cell ----

int32_t LandMarkCell::SkinId() const { return NowVm && NowVm->skin ? NowVm->skin->skinId : 0; }

void LandMarkCell::Bind(std::shared_ptr<LandMarkChoice> vm) {
    NowVm = std::move(vm);
    // RefreshCells switches off cells it has no skin for, so a cell that gets one again has to be
    // switched back on.
    GetGameObject()->SetActive(true);
    const bool landmark = NowVm && NowVm->isLandmark;
    if (normalInfo) normalInfo->GetGameObject()->SetActive(!landmark);
    if (landmarkInfo) landmarkInfo->GetGameObject()->SetActive(landmark);
    // Just the info block that was made visible is filled; the other keeps its old content unseen.
    if (DecorateCellInfo* shown = landmark ? landmarkInfo : normalInfo; shown && NowVm) shown->Bind(*NowVm);
    RefreshCost();
}

void LandMarkCell::RefreshCost() {
    if (!NowVm || !NowVm->skin) return;
    // Bought while the chooser is open: the cell shows it owned at once.
    NowVm->owned = LandMarkInfo::Owns(*NowVm->skin);
    const bool owned = NowVm->owned;
    // One of the three is shown at a time: the price when not owned, "get" when owned on a first
    // choice, "replace" when owned later.
    SetActive(costRoot, !owned);
    SetActive(replace, owned && !NowVm->IsFirstTime);
    SetActive(get, owned && NowVm->IsFirstTime);
    if (owned || !NowVm->skin->costs || NowVm->skin->costs->empty() || !NowVm->skin->costs->front()) return;
    // The label shows the first cost only, while ConfirmSkin checks the whole list.
    const auto& cost = *NowVm->skin->costs->front();
    SetSprite(costIcon, ItemAssets::IconKey(ItemKeys::KeyOf(cost), IconStyle::normal));
    if (costValue) costValue->text = std::to_string(cost.count);
}

void LandMarkCell::OnClickCell() {
    const bool landmark = NowVm && NowVm->isLandmark;
    // The punch plays on each tap, even on the cell already selected, for which SelectSkin then
    // does nothing.
    if (DecorateCellInfo* shown = landmark ? landmarkInfo : normalInfo) shown->PlayClickPunch();
    OnCellClick();
}

void LandMarkCell::OnCellClick() {
    if (NowVm && NowVm->skin && NowVm->onSelect) NowVm->onSelect(NowVm->skin->skinId);
}

void LandMarkCell::onConfirmClick() {
    if (NowVm && NowVm->skin && NowVm->onConfirm) NowVm->onConfirm(*NowVm->skin);
}

// ---- body ----

bool LandMarkInfo::Owns(const SkinInfo& skin) { return ItemStorageAccess::GetCount(skin.skinId) >= 1; }

// Id 0 stands for no decoration. The Ref also tests false once the entity is destroyed, so lookups
// after that use 0 too.
int32_t LandMarkInfo::ElementConfigId() const { return entity_ ? entity_->id : 0; }

void LandMarkInfo::Init(DecorationEntity* entity, std::function<void()> done, bool isFirstTime) {
    // The entity must be set before the two refreshes, as both find their configuration through
    // its id. Clearing confirmed_ allows one confirm for the new showing.
    entity_ = engine::Ref<DecorationEntity>(entity);
    done_ = std::move(done);
    confirmed_ = false;
    RefreshTitle();
    RefreshCells(isFirstTime);
}

void LandMarkInfo::RefreshTitle() {
    const auto* desc = ElementQuery::GetElementModels().Find(ElementConfigId());
    if (desc && *desc && title) title->text = engine::Localization::Get((*desc)->desc);
}

void LandMarkInfo::RefreshCells(bool isFirstTime) {
    if (cells.empty()) return;
    const auto& skins = ConfigTables::Skins;
    const auto* info = skins ? skins->elementSkinInfoCfg.Find(ElementConfigId()) : nullptr;
    // Without a skin entry for this element the cells are left untouched, neither bound nor
    // hidden.
    if (!info || !*info) return;
    const bool landmark = entity_ && entity_->Info && entity_->Info->attr && entity_->Info->attr->tags.Contains(kLandmarkTag);
    SetActive(titleRoot, landmark);
    const std::vector<int32_t> list = (*info)->skinList.value_or(std::vector<int32_t>{});
    const int32_t stored = entity_ ? entity_->RecordSkin() : 0;
    LandMarkCell* initial = nullptr;
    LandMarkCell* firstBound = nullptr;
    for (size_t i = 0; i < cells.size(); ++i) {
        LandMarkCell* cell = cells[i];
        if (!cell) continue;
        // Cells and skins are paired by index. With four cells and three skins the fourth cell is
        // hidden; with five skins the fifth is not shown. An id missing from the skin table hides
        // its own cell, and later skins do not move up.
        const auto* skin = i < list.size() ? skins->skinCfg.Find(list[i]) : nullptr;
        if (!skin || !*skin) {
            cell->GetGameObject()->SetActive(false);
            continue;
        }
        auto vm = std::make_shared<LandMarkChoice>();
        vm->owned = Owns(**skin);
        vm->isLandmark = landmark;
        vm->skin = *skin;
        vm->IsFirstTime = isFirstTime;
        // The choice lives in the cell and may outlast this body, so its callbacks hold a Ref and
        // go quiet when the body is gone.
        engine::Ref<LandMarkInfo> self(this);
        vm->onSelect = [self](int32_t id) {
            if (self) self->SelectSkin(id);
        };
        vm->onConfirm = [self](const SkinInfo& s) {
            if (self) self->ConfirmSkin(s);
        };
        cell->Bind(vm);
        if (!firstBound) firstBound = cell;
        if ((*skin)->skinId == stored) initial = cell;
    }
    // The skin recorded on the decoration is preselected, else the first cell that was bound. For
    // skins 11, 12, 13 a record of 12 selects the second cell, and a record of 0 selects the
    // first.
    if (!initial) initial = firstBound;
    if (!initial) return;
    // The selection is set directly instead of through SelectSkin, so opening the chooser asks for
    // no preview.
    selected_ = initial->SkinId();
    RefreshSelection(selected_);
}

void LandMarkInfo::RefreshSelection(int32_t skinId) {
    for (LandMarkCell* cell : cells)
        if (cell) SetActive(cell->select, cell->NowVm && cell->SkinId() == skinId);
}

void LandMarkInfo::SelectSkin(int32_t skinId) {
    // A repeated tap on the selected skin ends here, which spares the decoration a second preview
    // of the same skin.
    if (skinId == selected_) return;
    selected_ = skinId;
    if (entity_) entity_->PreviewSkin(skinId);
    RefreshSelection(skinId);
}

// One confirm per showing: a second tap before the dialog closes sends nothing.
void LandMarkInfo::ConfirmSkin(const SkinInfo& skin) {
    if (confirmed_) return;
    // Confirming also selects, so the highlight and the previewed skin match what is about to be
    // applied.
    SelectSkin(skin.skinId);
    bool bought = false;
    if (!Owns(skin)) {
        // Every cost is checked before anything is applied. The first one that falls short stops
        // the confirm and offers just the gap: 30 held of 100 asks for 70. A skin with no costs
        // passes straight through.
        for (const auto& cost : skin.costs.value_or(std::vector<std::shared_ptr<::Core::Model::Component::Item::Item>>{})) {
            if (!cost) continue;
            const int32_t key = ItemKeys::KeyOf(*cost);
            const int64_t held = ItemStorageAccess::GetCount(key);
            if (held < cost->count) {
                AudioController::Instance().PlaySound(kSoundFail, 1.0f);
                QuickFillUp::FillUp(key, cost->count - held);
                // Returning before confirmed_ is set lets the player confirm again after filling
                // up.
                return;
            }
        }
        bought = true;
    }
    // Set before the calls below, so a confirm arriving while they run is already refused.
    confirmed_ = true;
    AudioController::Instance().PlaySound(kSoundApply, 1.0f);
    // Nothing is deducted here; the flag tells the decoration whether this skin was bought now or
    // already owned.
    if (entity_) entity_->ApplySkin(skin.skinId, bought);
    if (done_) done_();
}

// ---- dialog ----

void Decorate3Select1Dialog::Show() {
    Dialog<Decorate3Select1Context>::Show();
    InitView();
    // Arms RestoreScene for this showing. The flag starts out true, so closing a dialog that was
    // never shown leaves the scene alone.
    restored_ = false;
    if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>()) canvas->HideUi(true, false);
    if (auto* game = HomelandContext::GameAs<CoreGame>())
        if (CharacterPlayer* player = game->Player()) player->SetModelVisible(false);
    if (auto* cameras = SceneCameraManager::Instance()) cameras->HideUiLayer();
}

void Decorate3Select1Dialog::InitView() {
    const bool firstTime = dialogContext && dialogContext->IsFirstTime;
    // On a first choice the close button is hidden, which leaves confirming a skin as the way out
    // within this dialog.
    SetActive(closeBtn, !firstTime);
    if (uiRoot) {
        // The alpha is set to 0 first so that the fade starts from invisible on each showing, not
        // from the 1 the last fade ended on.
        uiRoot->alpha = 0.0f;
        engine::tween::DOFade(uiRoot, 1.0f, kShowDuration)->SetEase(engine::tween::Ease::InQuart);
    }
    // The slide changes the height only: x keeps its current value while y moves to 0.
    if (uiRootRect) engine::tween::DOAnchorPos(uiRootRect, {uiRootRect->anchoredPosition.x, 0.0f}, kShowDuration);
    if (landMark) {
        engine::Ref<Decorate3Select1Dialog> self(this);
        landMark->Init(dialogContext ? dialogContext->Entity : nullptr,
                       [self] {
                           if (self) self->Close();
                       },
                       firstTime);
    }
}

void Decorate3Select1Dialog::Btn_CloseClick() {
    // Backing out tells the decoration that the selection was closed. A confirm skips this and
    // goes to Close directly.
    if (dialogContext && dialogContext->Entity) dialogContext->Entity->CloseSelect();
    Close();
}

void Decorate3Select1Dialog::Close() {
    Dialog<Decorate3Select1Context>::Close();
    RestoreScene();
    EventBusObj* busObj = EventBusObj::Instance();
    // Published after RestoreScene, so the HUD has been asked to show again before listeners react
    // to the event.
    if (EngineEventBus* bus = busObj ? busObj->MyEventBus.Get() : nullptr) bus->Publish(EventShowProsperityTip{});
}

void Decorate3Select1Dialog::RestoreScene() {
    // Repeated Close calls must not show the HUD and player model again, as something else may
    // have hidden them in the meantime.
    if (restored_) return;
    restored_ = true;
    if (auto* canvas = HomelandContext::CanvasAs<ICoreGameCanvas>()) canvas->HideUi(false, false);
    if (auto* game = HomelandContext::GameAs<CoreGame>())
        if (CharacterPlayer* player = game->Player()) player->SetModelVisible(true);
    if (auto* cameras = SceneCameraManager::Instance()) cameras->RestoreCullingMask();
}

void Decorate3Select1Dialog::RegisterTemplate() {
    // Makes repeated calls harmless and lets a template registered earlier under this name stand.
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        auto node = [](const char* name, engine::Transform* parent) {
            engine::GameObject* go = engine::GameObject::Create(name, parent);
            go->AddComponent<engine::ui::RectTransform>();
            return go;
        };
        // Binds a click to a method of the given component. The owner is passed on its own because
        // the button may sit on a child object, as with "Replace" and "Get".
        auto button = [](engine::GameObject* go, auto* owner, auto method) {
            go->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(owner, method);
        };
        root.GetOrAddComponent<engine::ui::RectTransform>();
        auto* d = root.AddComponent<Decorate3Select1Dialog>();
        engine::GameObject* ui = node("UiRoot", root.GetTransform());
        d->uiRoot = ui->AddComponent<engine::ui::CanvasGroup>();
        d->uiRootRect = ui->GetComponent<engine::ui::RectTransform>();
        d->closeBtn = node("Close", ui->GetTransform());
        button(d->closeBtn, d, &Decorate3Select1Dialog::Btn_CloseClick);
        engine::GameObject* body = node("Body", ui->GetTransform());
        d->landMark = body->AddComponent<LandMarkInfo>();
        d->landMark->titleRoot = node("TitleRoot", body->GetTransform());
        d->landMark->title = node("Title", d->landMark->titleRoot->GetTransform())->AddComponent<engine::ui::Text>();
        // The order of creation is the order in cells, and so decides which configured skin each
        // cell receives.
        for (int i = 0; i < 4; ++i) {
            engine::GameObject* go = node("Cell", body->GetTransform());
            auto* cell = go->AddComponent<LandMarkCell>();
            button(go, cell, &LandMarkCell::OnClickCell);
            engine::Transform* t = go->GetTransform();
            cell->select = node("Select", t);
            cell->costRoot = node("Cost", t);
            cell->costIcon = node("CostIcon", cell->costRoot->GetTransform())->AddComponent<engine::ui::Image>();
            cell->costValue = node("CostValue", cell->costRoot->GetTransform())->AddComponent<engine::ui::Text>();
            cell->replace = node("Replace", t);
            button(cell->replace, cell, &LandMarkCell::onConfirmClick);
            cell->get = node("Get", t);
            // Both labels lead to the same confirm; RefreshCost shows one of them at most.
            button(cell->get, cell, &LandMarkCell::onConfirmClick);
            // The loop goes over the addresses of the two cell fields, so both info blocks get the
            // same parts and Bind can treat them alike.
            for (auto [info, name] : {std::pair{&cell->normalInfo, "Info"}, std::pair{&cell->landmarkInfo, "LandmarkInfo"}}) {
                engine::GameObject* shown = node(name, t);
                *info = shown->AddComponent<DecorateCellInfo>();
                (*info)->mainIcon = node("Icon", shown->GetTransform())->AddComponent<engine::ui::Image>();
                (*info)->buffInfo = shown->AddComponent<BuffInfo>();
                (*info)->buffInfo->text1 = node("Buff", shown->GetTransform())->AddComponent<engine::ui::Text>();
            }
            d->landMark->cells.push_back(cell);
        }
    });
}
