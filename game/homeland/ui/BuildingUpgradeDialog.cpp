/*
 * Builds the dialog's object tree in code and refills it from the element's live record and its
 * level table. Showing the dialog looks up both, registers for end-time changes and refresh
 * events, then runs one full rebuild, which later changes repeat. The rebuild derives the upgrade
 * state and shows either the cost panel with its button or the progress bar, which then advances
 * itself in Update. Clicks on the upgrade button and the price leave through the context's
 * callbacks. Closing has to undo the registrations while the element is still held.
 */
#include "game/homeland/ui/BuildingUpgradeDialog.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "foundation/kit/TimeKit.h"
#include "game/guide/GuideTo.h"
#include "game/kit/CountdownFormat.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/QuickFillUp.h"
#include "game/homeland/ui/BuildingUpgradeItems.h"
#include "game/homeland/ui/BuildingUpgradeWidgets.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/ElementConfig.h"
#include "protocol/model/ItemKey.h"
#include "ui/widgets/ButtonNode.h"

using namespace homeland_model;

namespace {
engine::GameObject* Node(engine::Transform* parent, const char* name, bool active = true) {
    engine::GameObject* go = engine::GameObject::Create(name, parent);
    go->AddComponent<engine::ui::RectTransform>();
    go->SetActive(active);
    return go;
}
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// Looked up afresh on each call and null when the bus object or its engine bus is missing, so
// callers test the result. Unwatch relies on this to notice that the bus it subscribed to is no
// longer the current one.
EventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    EngineEventBus* eb = obj ? obj->MyEventBus.Get() : nullptr;
    return eb ? eb->Bus() : nullptr;
}
// The entry at index lv describes the step from lv to lv + 1. With five entries, level 0 reads the
// first, level 4 the last, and level 5 gives null, which callers take as no further step.
const ElementLevelCfg* LevelAt(const ElementInfoProfile& p, int32_t lv) {
    if (!p.attr || !p.attr->level || lv < 0 || lv >= static_cast<int32_t>(p.attr->level->levelV2.size())) return nullptr;
    return p.attr->level->levelV2[static_cast<size_t>(lv)].get();
}
using EndListener = Vantor::Observables::Runtime::ObservableProperty<int64_t>::Listener;
}  // namespace

// --- cost lines

ResItem* ResItem::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "ResItem");
    auto* r = go->AddComponent<ResItem>();
    r->displayItem = RewardDisplayItem::Build(go->GetTransform());
    r->findGo = Node(go->GetTransform(), "Find", false);
    ui::MakeButton(*go, r, &ResItem::OnClickItem);
    return r;
}

void ResItem::Show(const public_::Item& item) {
    item_ = item;
    hasItem_ = true;
    if (displayItem) displayItem->Show(item);
    // With 60 needed and 45 held the marker shows; with 60 held it is hidden. It also decides
    // whether the row reacts to a click.
    SetActive(findGo, ItemStorageAccess::GetCount(protocol::ItemKeyOf(item)) < item.count());
}

void ResItem::OnClickItem() {
    // Goes by the marker as the last Show left it; the held amount is not counted again here.
    if (hasItem_ && findGo && findGo->ActiveSelf()) GuideTo::Resource(protocol::ItemKeyOf(item_));
}

BuildingConsumePanel* BuildingConsumePanel::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "ConsumePanel");
    auto* p = go->AddComponent<BuildingConsumePanel>();
    p->itemContent = Node(go->GetTransform(), "Items");
    p->conditionContent = Node(go->GetTransform(), "Conditions");
    p->buildingTimeRoot = Node(go->GetTransform(), "Time", false);
    p->buildingTimeText = Node(p->buildingTimeRoot->GetTransform(), "Text")->AddComponent<engine::ui::Text>();
    // The pools are bound to the containers' transforms, so both containers have to exist by now.
    p->res_ = ViewPool<ResItem>(p->itemContent->GetTransform(), &ResItem::Build);
    p->conditions_ = ViewPool<ConditionItem>(p->conditionContent->GetTransform(), &ConditionItem::Build);
    return p;
}

void BuildingConsumePanel::Show(const std::vector<public_::Item>& items,
                                const std::vector<std::shared_ptr<::Core::Model::Component::Condition::ConditionCfg>>& conditions,
                                int64_t seconds) {
    // A build time of 0 hides the whole time block instead of showing a zero countdown.
    SetActive(buildingTimeRoot, seconds > 0);
    if (seconds > 0 && buildingTimeText) buildingTimeText->text = TimeKit::TimeLeftFormat(seconds);
    SetActive(itemContent, !items.empty());
    // The pool is sized to the list before its rows are indexed, which lets Show be repeated with
    // longer or shorter lists.
    res_.Activate(items.size());
    for (size_t i = 0; i < items.size(); ++i) res_[i]->Show(items[i]);
    SetActive(conditionContent, !conditions.empty());
    conditions_.Activate(conditions.size());
    for (size_t i = 0; i < conditions.size(); ++i) conditions_[i]->Show(conditions[i]);
}

// --- progress

BuildingSliderInfo* BuildingSliderInfo::Build(engine::Transform* parent) {
    engine::GameObject* go = Node(parent, "SliderInfo", false);
    auto* s = go->AddComponent<BuildingSliderInfo>();
    s->timeText = Node(go->GetTransform(), "Time")->AddComponent<engine::ui::Text>();
    s->consumeBubble = PurchaseCostView::Build(go->GetTransform(), "SpeedUpPrice");
    return s;
}

void BuildingSliderInfo::Init(std::shared_ptr<ElementData> element, std::shared_ptr<ElementInfoProfile> profile) {
    element_ = std::move(element);
    profile_ = std::move(profile);
    UpgradeState state = UpgradeState::LastLevel;
    const bool upgrading = element_ && profile_ && ElementDataExtensions::TryGetUpgradeState(*element_, *profile_, state) &&
                           state == UpgradeState::Upgrading;
    // Runs on each rebuild of the dialog, so it hides the bar again once the state has moved on;
    // running_ keeps Update idle meanwhile.
    GetGameObject()->SetActive(upgrading);
    running_ = upgrading;
    if (!upgrading) return;
    const ElementLevelCfg* cfg = LevelAt(*profile_, element_->levelStage->lv.Value());
    duration = cfg ? cfg->duration : 0;
    const int64_t now = TimeKit::GetServerTime(), end = element_->levelStage->endTime.Value();
    // The start is not stored but follows from end minus duration. With duration 600, end 1000 and
    // now 700, 300 seconds have elapsed and 300 are left.
    elapsed = duration + now - end;
    fill = CountdownFormat::Fill(elapsed, duration);
    ShowTimeLeft(elapsed, duration);
    // The price is computed here and not in Update, from the seconds left, which are clamped so
    // that a timer already past its end counts as 0.
    if (consumeBubble) consumeBubble->Show(ElementDataExtensions::SpeedUpCost(std::max<int64_t>(0, end - now)));
}

void BuildingSliderInfo::ShowTimeLeft(int64_t e, int64_t d) {
    if (timeText) timeText->text = TimeKit::TimeLeftFormat(std::max<int64_t>(0, d - e));
}

void BuildingSliderInfo::Update() {
    if (!running_ || !element_) return;
    // The end time is read from the record every frame, so a shortened timer moves the bar without
    // another Init.
    const int64_t end = element_->levelStage->endTime.Value(), now = TimeKit::GetServerTime();
    if (end == 0) {  // not started by the records yet
        fill = 0;
        ShowTimeLeft(0, duration);
        return;
    }
    // Only a strictly past end stops the updates, so the frame where now equals end still draws a
    // full bar. The last look then stays until Init finds a running upgrade again.
    if (end - now < 0) {
        running_ = false;
        return;
    }
    elapsed = now + duration - end;
    fill = CountdownFormat::Fill(elapsed, duration);
    ShowTimeLeft(elapsed, duration);
}

// --- dialog

void BuildingUpgradeDialog::Build(engine::GameObject& root) {
    root.AddComponent<engine::ui::RectTransform>();
    auto* d = root.AddComponent<BuildingUpgradeDialog>();
    d->buildingName = Node(root.GetTransform(), "Name")->AddComponent<engine::ui::Text>();
    d->buildingNormalInfo = BuildingConsumePanel::Build(root.GetTransform());
    d->buildingSliderInfo = BuildingSliderInfo::Build(root.GetTransform());
    d->buildingUpgradeBtn = BuildingUpgradeBtn::Build(*Node(root.GetTransform(), "UpgradeBtn"));
    // The button's Build attaches no dialog handler of its own, so the click is wired here.
    ui::MakeButton(*d->buildingUpgradeBtn->GetGameObject(), d, &BuildingUpgradeDialog::OnUpgradeClick);
    // The finish-now price under the running upgrade's bar is its button.
    ui::MakeButton(*d->buildingSliderInfo->consumeBubble->GetGameObject(), d, &BuildingUpgradeDialog::OnSpeedClick);
}

void BuildingUpgradeDialog::Show() {
    DialogBase::Show();
    if (!dialogContext) return;
    // Both lookups must succeed before anything is registered; on failure the dialog stays
    // unfilled and Unwatch has no bus subscription to remove.
    if (!ElementDataExtensions::TryGetElementData(dialogContext->ElementId, element_) ||
        !ElementDataExtensions::TryGetProfile(dialogContext->ElementId, profile_) || !element_ || !profile_)
        return;
    element_->levelStage->endTime.Register(EndListener(this, &BuildingUpgradeDialog::OnEndTimeChanged));
    if (EventBus* bus = Bus()) {
        // refreshBus_ doubles as the "already subscribed" flag, so showing the dialog again does
        // not subscribe the handler twice.
        if (!refreshBus_) {
            refreshBus_ = bus;
            bus->Subscribe(EventHandler<ElementRefreshEvent>(this, &BuildingUpgradeDialog::OnElementRefresh));
        }
        // The second field is false on opening and true on closing.
        bus->Publish(BuildingDialogShowEvent{dialogContext->ElementId, false});
    }
    Init();
}

// A full refill that can be repeated at any time, since it reads level, state and remaining cost
// anew. It does nothing before Show has found the element and its profile.
void BuildingUpgradeDialog::Init() {
    if (!dialogContext || !element_ || !profile_) return;
    const int32_t lv = element_->levelStage->lv.Value();
    const std::string name = !dialogContext->CustomName.empty()
                                 ? dialogContext->CustomName
                                 : engine::Localization::Get("name_" + (profile_->attr ? profile_->attr->modelId.value_or("") : ""));
    if (buildingName) buildingName->text = engine::Localization::Format("label_building_level_requirement", name, lv);
    // LastLevel is the starting value, so if the state cannot be determined the cost panel and the
    // button are hidden.
    UpgradeState state = UpgradeState::LastLevel;
    ElementDataExtensions::TryGetUpgradeState(*element_, *profile_, state);
    const ElementLevelCfg* cfg = LevelAt(*profile_, lv);
    if (buildingNormalInfo) {
        buildingNormalInfo->GetGameObject()->SetActive(state == UpgradeState::Idle);
        std::vector<public_::Item> items;
        if (cfg)
            for (const auto& [key, n] : ElementDataExtensions::RemainingUpgradeCost(*profile_, *cfg, element_->levelStage->investedResMap))
                items.push_back(protocol::ItemFromKey(key, n));
        // An empty list for the case without conditions, static so that it is not rebuilt on each
        // refresh.
        static const std::vector<std::shared_ptr<::Core::Model::Component::Condition::ConditionCfg>> none;
        buildingNormalInfo->Show(items, cfg && dialogContext->ShowRequire ? cfg->condList : none, cfg ? cfg->duration : 0);
    }
    if (buildingSliderInfo) buildingSliderInfo->Init(element_, profile_);
    if (buildingUpgradeBtn) {
        // The flag is inverted on purpose of display: the button names an unmet condition only
        // when the panel above does not already list them.
        buildingUpgradeBtn->Init(dialogContext->ElementId, !dialogContext->ShowRequire);
        buildingUpgradeBtn->GetGameObject()->SetActive(state == UpgradeState::Idle);
    }
}

void BuildingUpgradeDialog::OnEndTimeChanged(int64_t t) {
    // An end time of 0 triggers no rebuild; the bar's own Update shows zero progress for it.
    if (t > 0) Init();
}

void BuildingUpgradeDialog::OnElementRefresh(const ElementRefreshEvent& e) {
    // The event reaches the dialog for other elements too, hence the id check.
    if (dialogContext && e.ElementId == dialogContext->ElementId) Init();
}

void BuildingUpgradeDialog::OnUpgradeClick() {
    if (!dialogContext || !element_ || !profile_) return;
    const ElementLevelCfg* cfg = LevelAt(*profile_, element_->levelStage->lv.Value());
    if (!cfg) return;
    // The shortfall is computed at the click, not taken from the displayed lines, because the bag
    // may have changed since the last rebuild.
    const auto remaining = ElementDataExtensions::RemainingUpgradeCost(*profile_, *cfg, element_->levelStage->investedResMap);
    const QuickFillUp::ItemSet missing = QuickFillUp::ComputeLacking(remaining);
    auto onUpgrade = dialogContext->OnUpgrade;
    if (missing.Empty()) {
        if (onUpgrade) onUpgrade(false);
        return;
    }
    // The callback is captured by value and the dialog is not, so finishing the fill-up does not
    // depend on the dialog still being open. It passes true, which tells the receiver that a
    // fill-up came first.
    QuickFillUp::FillUp(missing, [onUpgrade] {
        if (onUpgrade) onUpgrade(true);
    });
}

void BuildingUpgradeDialog::OnSpeedClick() {
    if (dialogContext && dialogContext->OnSpeedUp) dialogContext->OnSpeedUp();
}

// May run twice, from Close and again from OnDestroy: by then element_ and refreshBus_ are cleared
// and both steps are skipped.
void BuildingUpgradeDialog::Unwatch() {
    if (element_) element_->levelStage->endTime.UnRegisterEvent(EndListener(this, &BuildingUpgradeDialog::OnEndTimeChanged));
    // The stored pointer is only compared, and used only if it is still the current bus; one that
    // has been replaced or is gone is not touched.
    if (refreshBus_ && refreshBus_ == Bus())
        refreshBus_->Unsubscribe(EventHandler<ElementRefreshEvent>(this, &BuildingUpgradeDialog::OnElementRefresh));
    refreshBus_ = nullptr;
}

void BuildingUpgradeDialog::Close() {
    // Must come before element_ is reset, since the end-time listener is removed through it.
    Unwatch();
    // Taken before the base Close at the end, while the context is still at hand; 0 stands in when
    // there is none.
    const int32_t id = dialogContext ? dialogContext->ElementId : 0;
    element_.reset();
    if (EventBus* bus = Bus()) {
        bus->Publish(BuildingDialogShowEvent{id, true});
        bus->Publish(EventShowProsperityTip{});
    }
    Dialog<BuildingUpgradeDialogContext>::Close();
}
