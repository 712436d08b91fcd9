/*
 * Assembles the panel over a building site and keeps it in step with one BuildingUpgradeModel at a
 * time. Build creates the parts, and Init picks the lock block or the normal block and binds the
 * data. From then on, delegates on the data and on its level stage drive the cost amounts, the
 * timer bar and which of the two is visible. The cost list is filled lazily, once per binding, by
 * whichever caller needs it first. Unbind has to undo each registration made by Bind, and it runs
 * before every new binding and on destruction.
 */
#include "game/survival/ui/ConstructionTopInfo.h"

#include <algorithm>
#include <limits>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Layout.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/components/WrappedSlider.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "foundation/kit/TimeKit.h"
#include "game/app/ConditionService.h"
#include "game/homeland/BuildingUpgrade.h"
#include "game/survival/ui/ConstructionInfo.h"
#include "game/survival/ui/PointBubbleBase.h"
#include "model/Element.h"
#include "model/ElementConfig.h"

namespace {
// Null when the bus object or its bus is absent, so callers test the result.
EngineEventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    return obj && obj->MyEventBus ? obj->MyEventBus.Get() : nullptr;
}

// Skips the call when the object already has the wanted state; a null object is ignored.
void SetActive(engine::GameObject* go, bool active) {
    if (go && go->ActiveSelf() != active) go->SetActive(active);
}

engine::GameObject* Part(engine::GameObject& parent, const char* name, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent.GetTransform());
    go->AddComponent<engine::ui::RectTransform>();
    if (!active) go->SetActive(false);
    return go;
}

// A button the world camera's ray hits: a trigger box on the "UI" layer.
void TappableButton(engine::GameObject& bubble, engine::Vector3 size) {
    PointBubbleBase::AddButton(bubble, size)->AddComponent<engine::ui::RectTransform>();
}

// Runs on each Build, but the template is registered only the first time.
void RegisterCostItem() {
    if (engine::Template::IsRegistered(ConstructionTopInfo::kCostItemTemplate)) return;
    engine::Template::Register(ConstructionTopInfo::kCostItemTemplate, [](engine::GameObject& root) {
        root.AddComponent<engine::ui::RectTransform>()->sizeDelta = {1, 1};
        auto* item = root.AddComponent<ConstructionCostInfoItem>();
        item->resIcon = engine::Ref<engine::ui::Image>(Part(root, "Icon")->AddComponent<engine::ui::Image>());
        item->resCntText = engine::Ref<engine::ui::Text>(Part(root, "Count")->AddComponent<engine::ui::Text>());
        // Starts hidden; the entry's RefreshDone shows it once nothing is missing.
        item->PurchaseOverIcon = engine::Ref<engine::GameObject>(Part(root, "Tick", false));
        item->findIcon = engine::Ref<engine::GameObject>(Part(root, "Find"));
        TappableButton(root, {1, 1, 0.2f});
    });
}
// Saturates instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int32_t Clamp32(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
}  // namespace

// The cost template has to be registered before it is fetched below. The bar, the lock block and
// the fill-up block start inactive, and later calls show them as the state requires.
ConstructionTopInfo* ConstructionTopInfo::Build(engine::GameObject& root) {
    RegisterCostItem();
    if (!root.GetComponent<engine::ui::RectTransform>()) root.AddComponent<engine::ui::RectTransform>();
    auto* top = root.AddComponent<ConstructionTopInfo>();
    top->normalRoot = Part(root, "Normal");
    top->buildingNameText = Part(*top->normalRoot, "Name")->AddComponent<engine::ui::Text>();
    engine::GameObject* costs = Part(*top->normalRoot, "Costs");
    top->costInfo = costs->AddComponent<ConstructionCostInfo>();
    top->costInfo->infoItem = engine::Template::Get(kCostItemTemplate);
    top->costInfo->infoRoot = costs->GetComponent<engine::ui::RectTransform>();
    top->horizontalLayoutGroup = costs->AddComponent<engine::ui::HorizontalLayoutGroup>();
    // The cost row is the layout rebuilt when the fill-up bubble's padding changes.
    top->layoutRectTransform = top->costInfo->infoRoot;
    top->layoutBottomPadding = {24, 6};
    engine::GameObject* bar = Part(*top->normalRoot, "Progress", false);
    top->progressInfo = bar->AddComponent<ConstructionProgressInfo>();
    auto* slider = bar->AddComponent<WrappedSlider>();
    slider->boundTransform = Part(*bar, "Fill")->GetComponent<engine::ui::RectTransform>();
    slider->fillImage = slider->boundTransform->GetGameObject()->AddComponent<engine::ui::Image>();
    slider->progressText = Part(*bar, "Time")->AddComponent<engine::ui::Text>();
    top->progressInfo->slider = slider;
    engine::GameObject* lock = Part(root, "LockInfo", false);
    top->lockInfo = lock->AddComponent<ConstructionLockInfo>();
    top->fillUpRoot = Part(root, "FillUp", false);
    engine::GameObject* bubble = Part(*top->fillUpRoot, "Bubble");
    top->fillUpBubble = bubble->AddComponent<PointBubbleBase>();
    TappableButton(*bubble, {1.2f, 1.2f, 0.2f});
    return top;
}

// The flag records whether a subscription was really made, so that OnDestroy removes only what
// exists.
void ConstructionTopInfo::Awake() {
    if (auto* bus = Bus()) {
        bus->Subscribe<EventChangeLanguage>(EventHandler<EventChangeLanguage>(this, &ConstructionTopInfo::OnLanguage));
        languageSubscribed_ = true;
    }
}

// A panel that is enabled again starts without the bubble; whoever wants it has to call ShowFillUp
// afterwards.
void ConstructionTopInfo::OnEnable() { ShowFillUp(false); }

void ConstructionTopInfo::OnDestroy() {
    // Comes before the early return, because the data's handlers must go even if the language
    // event was never subscribed.
    Unbind();
    if (!languageSubscribed_) return;
    if (auto* bus = Bus()) bus->Unsubscribe<EventChangeLanguage>(EventHandler<EventChangeLanguage>(this, &ConstructionTopInfo::OnLanguage));
    languageSubscribed_ = false;
}

// Null data still reaches Bind, which drops the former binding; the lock and normal blocks then
// keep their last state.
void ConstructionTopInfo::Init(BuildingUpgradeModel* data) {
    RefreshLock(data);
    Bind(data);
    if (lockInfo && data) lockInfo->Init(*data);
}

void ConstructionTopInfo::ShowFillUp(bool show) {
    fillUpRootShown = show;
    SetActive(fillUpRoot, show);
    // Index 0 is the padding with the bubble: Build's values give 24 when it is shown and 6 when
    // it is hidden.
    if (horizontalLayoutGroup) horizontalLayoutGroup->padding.bottom = static_cast<float>(layoutBottomPadding[show ? 0 : 1]);
    if (layoutRectTransform) engine::ui::LayoutRebuilder::ForceRebuildLayoutImmediate(layoutRectTransform);
}

void ConstructionTopInfo::ShowCostPanel(bool show) {
    costPanelShown = show;
    // Fills the list before it becomes visible.
    if (show) BindCosts();
    if (costInfo) SetActive(costInfo->GetGameObject(), show);
}

void ConstructionTopInfo::BindCosts() {
    // The flag is set only once both a list and data exist, so a call made too early does not use
    // up the one fill of this binding.
    if (costsBound_ || !costInfo || !data_) return;
    costsBound_ = true;
    costInfo->Init(*data_);
}

void ConstructionTopInfo::SetFillUpAction(std::function<void()> action) {
    if (fillUpBubble) fillUpBubble->ClickAction = std::move(action);
}

void ConstructionTopInfo::PopFillUpBubble() {
    if (!fillUpBubble) return;
    engine::Transform* t = fillUpBubble->GetTransform();
    t->SetLocalScale({0, 0, 0});
    auto tween = engine::tween::DOScale(t, {1, 1, 1}, 0.2f);
    // OutBack runs a little past the target scale before settling at 1.
    tween->SetEase(engine::tween::Ease::OutBack);
    tween->SetLink(fillUpBubble->GetGameObject());
}

bool ConstructionTopInfo::PunchCostIcon(int32_t key, engine::Vector3* position) {
    // The list may not have been shown for this data yet, so it is filled first; otherwise the
    // entry could be missing. The position is optional and is written only when the result is
    // true.
    BindCosts();
    const auto* item = costInfo ? costInfo->Items().Find(key) : nullptr;
    if (!item || !*item) return false;
    if (position) *position = (*item)->GetTransform()->Position();
    (*item)->PunchIcon();
    return true;
}

void ConstructionTopInfo::StopCostIconPunches() {
    if (!costInfo) return;
    for (const auto& [key, item] : costInfo->Items())
        if (item) item->StopIconPunch();
}

// Changes only the height and keeps x and z. Set progressPanelY first, as nothing here watches it.
void ConstructionTopInfo::PlaceProgressPanel() {
    if (!progressInfo) return;
    engine::Transform* t = progressInfo->GetTransform();
    engine::Vector3 p = t->LocalPosition();
    p.y = progressPanelY;
    t->SetLocalPosition(p);
}

void ConstructionTopInfo::RefreshLock(const BuildingUpgradeModel* data) {
    if (!data) return;
    // A level without an unlock config counts as unlocked. Otherwise all its conditions must hold,
    // and exactly one of the two blocks is active.
    const bool unlocked = !data->unlockCfg || ConditionService::AreAllMet(data->unlockCfg->condList);
    SetActive(normalRoot, unlocked);
    if (lockInfo) SetActive(lockInfo->GetGameObject(), !unlocked);
}

void ConstructionTopInfo::Bind(BuildingUpgradeModel* data) {
    // Done even for the same data, since the handlers would otherwise be registered twice.
    Unbind();
    if (!data) return;
    data_ = data;
    costsBound_ = false;
    // The data is held by a raw pointer; this token lets Unbind find out whether it still exists.
    dataAlive_ = data->AliveToken();
    levelCfg_ = data->LevelEntry();
    if (data->Element.basic && data->Element.basic->levelStage) {
        // Holding the stage by shared pointer keeps it alive until its end time watcher has been
        // removed, even if the data lets go of it.
        stage_ = data->Element.basic->levelStage;
        stage_->endTime.ViewRegister(engine::Delegate<void(int32_t)>(this, &ConstructionTopInfo::OnEndTimeChanged), this);
    }
    data->ProgressChanged.Add(engine::Delegate<void(int32_t, int64_t)>(this, &ConstructionTopInfo::OnShownItemChanged));
    data->countdownTick.Add(engine::Delegate<void(int32_t)>(this, &ConstructionTopInfo::OnCountdownTick));
    const int32_t id = ElementId();
    RefreshName(id);
    // Needs data_ and stage_ from above, and may fill the cost list.
    RefreshVisibility();
    const int64_t duration = levelCfg_ ? levelCfg_->duration : 0;
    // An end time of 0 means no running timer and has to be caught here: RemainingSeconds would
    // return 0 and the bar would look full. With a duration of 300 and 120 seconds left, elapsed
    // is 180.
    const int64_t elapsed = data->UpgradeEndTime() == 0 ? 0 : Clamp32(duration - RemainingSeconds());
    if (progressInfo) {
        progressInfo->elementId = id;
        // Set directly, without the animation used by the ticks, so a new binding does not slide
        // from the former building's value.
        progressInfo->SetValue(elapsed, duration);
    }
}

// Can be called repeatedly: the fields are cleared, so a second call finds nothing to remove.
void ConstructionTopInfo::Unbind() {
    if (stage_) stage_->endTime.ViewUnRegister(engine::Delegate<void(int32_t)>(this, &ConstructionTopInfo::OnEndTimeChanged));
    stage_.reset();
    // An expired token means the data is gone along with its delegate lists, so the pointer must
    // not be followed.
    if (data_ && !dataAlive_.expired()) {
        data_->ProgressChanged.Remove(engine::Delegate<void(int32_t, int64_t)>(this, &ConstructionTopInfo::OnShownItemChanged));
        data_->countdownTick.Remove(engine::Delegate<void(int32_t)>(this, &ConstructionTopInfo::OnCountdownTick));
    }
    data_ = nullptr;
    costsBound_ = false;
    dataAlive_.reset();
    levelCfg_ = nullptr;
}

// Prefers the id from Info, falls back to the element's own, and gives 0 when neither is present
// or nothing is bound.
int32_t ConstructionTopInfo::ElementId() const {
    if (!data_) return 0;
    if (data_->Info && data_->Info->basic) return data_->Info->basic->id;
    return data_->Element.basic ? data_->Element.basic->id : 0;
}

void ConstructionTopInfo::RefreshName(int32_t) {
    // When a link to the model id is missing, the former name stays.
    if (!data_ || !data_->Info || !data_->Info->attr || !data_->Info->attr->modelId) return;
    buildingName = engine::Localization::Get("name_" + *data_->Info->attr->modelId);
    if (buildingNameText) buildingNameText->text = buildingName;
}

// State 2 counts as upgrading. At level 3 it shows the bar and hides the costs; at level 0, or
// without a stage, it hides both. Any other state shows the costs alone, filled first if this
// binding has not done so.
void ConstructionTopInfo::RefreshVisibility() {
    if (!data_) return;
    const bool upgrading = data_->State() == 2;
    const int32_t level = stage_ ? stage_->lv.Value() : 0;
    if (progressInfo) SetActive(progressInfo->GetGameObject(), upgrading && level > 0);
    if (!upgrading) BindCosts();
    if (costInfo) SetActive(costInfo->GetGameObject(), !upgrading);
}

int64_t ConstructionTopInfo::RemainingSeconds() const {
    // Never negative: once server time passes the end, the result stays 0, as it does when nothing
    // is bound.
    return data_ ? std::max<int64_t>(0, data_->UpgradeEndTime() - TimeKit::GetServerTime()) : 0;
}

// A changed end time can mean that an upgrade started or stopped, so visibility is worked out
// again from the data.
void ConstructionTopInfo::OnEndTimeChanged(int32_t) { RefreshVisibility(); }

// Changes that come before the list is filled find no entry and are dropped; the later fill reads
// the amounts from the data itself.
void ConstructionTopInfo::OnShownItemChanged(int32_t key, int64_t shown) {
    if (costInfo) costInfo->UpdateShown(key, shown);
}

void ConstructionTopInfo::OnCountdownTick(int32_t) {
    if (!progressInfo || !levelCfg_) return;
    // The tick's argument is ignored and the time is taken from the server clock, so missed ticks
    // cause no drift: 90 seconds left of 300 gives 210.
    progressInfo->SetValueAnimated(levelCfg_->duration - RemainingSeconds(), levelCfg_->duration);
}

// Only texts looked up by language are renewed; amounts and visibility stay as they are.
void ConstructionTopInfo::OnLanguageChanged() {
    if (!data_) return;
    RefreshName(ElementId());
    if (lockInfo) lockInfo->Refresh(ElementId());
}

void ConstructionTopInfo::OnLanguage(const EventChangeLanguage&) { OnLanguageChanged(); }
