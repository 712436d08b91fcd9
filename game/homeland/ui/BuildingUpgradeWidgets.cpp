/*
 * Decides what a building's next level costs and allows, and shows the result on a button and in
 * information panels. The level helpers turn the element's level into table entries and compare
 * the cost with what is invested and held; the button caches their answer as its state and derives
 * text, mark, colour and clickability from it. The button needs Init before Refresh or a click can
 * have an effect. The panels keep no copy of the element and are filled again on each call.
 */
#include "game/homeland/ui/BuildingUpgradeWidgets.h"

#include <cmath>

#include "engine/base/Format.h"
#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CollectionKit.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/ui/BuildingUpgradeDialog.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "model/ElementConfig.h"
#include "protocol/model/ItemKey.h"
#include "ui/widgets/ButtonNode.h"

using namespace homeland_model;
using Com::Vantor::EngineBase::CollectionKit;

namespace {
void SetActive(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
void SetActive(engine::Behaviour* b, bool on) {
    if (b) b->GetGameObject()->SetActive(on);
}
// Null when the element has no level table; the lookups below pass that on to GetElementSafe.
const std::vector<std::shared_ptr<ElementLevelCfg>>* Levels(const ElementInfoProfile& p) {
    return p.attr && p.attr->level ? &p.attr->level->levelV2 : nullptr;
}
// An element without level data counts as level 0.
int32_t Level(const ElementData& e) { return e.levelStage ? e.levelStage->lv.Value() : 0; }
// (1 + bonus) × value in single precision, truncated.
int64_t Scaled(float bonus, int32_t value) {
    // A bonus of 0.25 on 50 gives 62.5, which is cut to 62.
    return static_cast<int64_t>(std::trunc((1.0f + bonus) * static_cast<float>(value)));
}
}  // namespace

std::shared_ptr<ElementLevelCfg> BuildingLevels::Next(const ElementInfoProfile& profile, int32_t lv) {
    return CollectionKit::GetElementSafe(Levels(profile), lv);
}

std::shared_ptr<ElementLevelCfg> BuildingLevels::Current(const ElementInfoProfile& profile, int32_t lv) {
    // The table starts with level 1 at index 0. At level 3 the current entry is index 2 and the
    // next one index 3; at level 0 the index is -1, so callers must be ready for null.
    return CollectionKit::GetElementSafe(Levels(profile), lv - 1);
}

std::vector<public_::Item> BuildingLevels::MissingCost(const ElementData& element, const ElementInfoProfile& profile,
                                                       const ElementLevelCfg& cfg) {
    std::vector<public_::Item> missing;
    // Compares per item: of a cost of 100 with 40 invested, 60 is missing. Items paid in full are
    // left out, so an empty result means that nothing remains to be paid.
    for (const auto& item : ElementDataExtensions::UpgradeCost(profile, cfg)) {
        const int32_t key = protocol::ItemKeyOf(item);
        const int64_t* in = element.levelStage ? element.levelStage->investedResMap.Find(key) : nullptr;
        const int64_t invested = in ? *in : 0;
        if (invested < item.count()) missing.push_back(protocol::ItemFromKey(key, item.count() - invested));
    }
    return missing;
}

UpgradeBtnState BuildingLevels::ButtonState(const ElementData& element, const ElementInfoProfile& profile,
                                            int32_t maxLevel, const ElementLevelCfg* next) {
    // The null test has to come first, as the conditions are read through next. Unmet conditions
    // outrank the cost, so full bags do not help while one is open.
    if (!next || Level(element) >= maxLevel || !ConditionService::AreAllMet(next->condList))
        return UpgradeBtnState::CantUpgrade;
    for (const auto& item : MissingCost(element, profile, *next))
        if (ItemStorageAccess::GetCount(protocol::ItemKeyOf(item)) < item.count()) return UpgradeBtnState::WillUpgrade;
    return UpgradeBtnState::CanUpgrade;
}

// --- button

BuildingUpgradeBtn* BuildingUpgradeBtn::Build(engine::GameObject& go) {
    if (!go.GetComponent<engine::ui::RectTransform>()) go.AddComponent<engine::ui::RectTransform>();
    auto* b = go.AddComponent<BuildingUpgradeBtn>();
    b->btn = ui::MakeButton(go);
    b->btnImage = go.GetComponent<engine::ui::Image>();
    auto part = [&go](const char* name, bool active) {
        engine::GameObject* child = engine::GameObject::Create(name, go.GetTransform());
        child->AddComponent<engine::ui::RectTransform>();
        child->SetActive(active);
        return child;
    };
    b->upMark = part("UpMark", false);
    b->upMark->AddComponent<engine::ui::Image>();
    b->btnText = part("Text", true)->AddComponent<engine::ui::Text>();
    b->exDesc = part("ExDesc", false)->AddComponent<engine::ui::Text>();
    return b;
}

// Instances made from this template open the building's dialog on a click. Build alone leaves the
// click unassigned, which lets the dialog reuse the same button for paying.
void BuildingUpgradeBtn::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        BuildingUpgradeBtn* b = Build(root);
        b->btn->onClick += engine::Delegate<void()>(b, &BuildingUpgradeBtn::OnButtonShowDialog);
    });
}

void BuildingUpgradeBtn::Init(int32_t elementId, bool showRequire) {
    showRequire_ = showRequire;
    elementId_ = elementId;
    // Init is repeated whenever the dialog rebuilds, so watches from the previous call are dropped
    // before the level is read again.
    ClearWatches();
    data_.reset();
    next_.reset();
    if (!ElementDataExtensions::TryGetElementData(elementId, data_) ||
        !ElementDataExtensions::TryGetProfile(elementId, profile_) || !profile_->attr ||
        !ElementDataExtensions::HasCapability(*profile_->attr, public_::Capability_Level)) {
        // The element may have been found before a later test failed. Clearing it makes Refresh
        // return early, so the button keeps its look.
        data_.reset();
        return;
    }
    next_ = BuildingLevels::Next(*profile_, Level(*data_));
    maxLevel_ = ElementQuery::GetMaxLevel(*profile_->attr);
    // Conditions are watched only while at least one is unmet.
    if (next_ && !ConditionService::AreAllMet(next_->condList)) Watch(next_->condList);
    Refresh();
}

// Recomputes the state from the entry chosen in Init. The level's entry is not looked up again
// here, so a level change needs a new Init.
void BuildingUpgradeBtn::Refresh() {
    if (!data_ || !profile_) return;
    state_ = BuildingLevels::ButtonState(*data_, *profile_, maxLevel_, next_.get());
    const bool belowMax = Level(*data_) < maxLevel_;
    if (btnText) btnText->text = engine::Localization::Get(belowMax ? "label_building_warehouse_9" : "label_max_level");
    SetActive(upMark, state_ == UpgradeBtnState::CanUpgrade);

    bool hint = false;
    // Below the maximum and with a next entry, CantUpgrade can only mean an unmet condition, so
    // the cost never causes this hint.
    if (belowMax && showRequire_ && state_ == UpgradeBtnState::CantUpgrade && next_ && !next_->condList.empty()) {
        for (const auto& c : next_->condList) {
            if (!c || ConditionService::IsMet(*c)) continue;
            if (exDesc) exDesc->text = ConditionService::GetRequirementText(*c);
            hint = true;
            // Only the first unmet condition is named, in the order of the configuration.
            break;
        }
    }
    SetActive(exDesc, hint);

    if (!rewardConfigs.empty()) {
        // The state's numeric value is the index, so the order of rewardConfigs must match the
        // order of UpgradeBtnState.
        const RewardConfig& look = CollectionKit::GetElementSafe(rewardConfigs, static_cast<int32_t>(state_));
        if (btnImage) btnImage->sprite = look.bg;
        if (btnText) btnText->color = look.color;
    }
    // WillUpgrade stays clickable although items are short, because the click is what leads to the
    // fill-up.
    if (btn) btn->interactable = state_ != UpgradeBtnState::CantUpgrade;
}

void BuildingUpgradeBtn::OnButtonShowDialog() {
    // If the id has no entity, or one that is not a building, the cast gives null and the click
    // does nothing.
    if (auto* building = dynamic_cast<BuildingEntity*>(EntityRegistry::Find(elementId_))) building->OpenUpgradeDialog();
}

// --- info panel

void BuildingBonusItem::Show(int64_t current, int64_t next, bool isMax) {
    if (currentValue) currentValue->text = engine::Format("{0}", current);
    if (nextValue) nextValue->text = engine::Format("{0}", next);
    if (maxValue) maxValue->text = engine::Format("{0}(Max)", current);
    SetActive(maxInfo, isMax);
    SetActive(normalInfo, !isMax);
}

void BuildingInfoPanel::Show(const ElementData& element, const ElementInfoProfile& profile) {
    const std::string model = profile.attr ? profile.attr->modelId.value_or("") : "";
    const std::string bonus = engine::Localization::Find("up_bonus_" + model).value_or("");
    SetActive(upBonus, !bonus.empty());
    if (upBonusText) upBonusText->text = bonus;
    SetActive(prosperityRoot, false);

    UpgradeState state = UpgradeState::LastLevel;
    // A state that cannot be determined is treated like the last level, so only the current value
    // is shown.
    const bool isMax = !ElementDataExtensions::TryGetUpgradeState(element, profile, state) || state == UpgradeState::LastLevel;
    const int32_t lv = Level(element);
    const auto current = BuildingLevels::Current(profile, lv);
    const auto next = BuildingLevels::Next(profile, lv);
    ElementStorageLogic* storages = HomelandContext::Logic ? &HomelandContext::Logic->Storages() : nullptr;

    const bool capacityShown = profile.attr && profile.attr->storage;
    SetActive(capacityItem, capacityShown);
    if (capacityShown && capacityItem) {
        const float b = storages ? storages->GetCapacityBonus(element.id) : 0.0f;
        // The bonus applies to both figures, so they stay comparable; a missing level entry counts
        // as capacity 0.
        capacityItem->Show(Scaled(b, current ? current->capacity : 0), Scaled(b, next ? next->capacity : 0), isMax);
    }

    const bool addShown = current && current->addCap != 0;
    SetActive(capAddItem, addShown);
    if (addShown && capAddItem) {
        auto* game = dynamic_cast<HomelandGame*>(HomelandContext::Game);
        const int64_t total = storages && game ? storages->GetCapacity(game->PlayerElementId()) : 0;
        // The total is taken to include the current level's addition, which is swapped for the
        // next one's: with a total of 500, 50 now and 80 next, the next figure is 530.
        capAddItem->Show(total, total + (next ? next->addCap : 0) - current->addCap, isMax);
    }
    // With no bonus text, capacity or addition to show, the whole panel is hidden.
    GetGameObject()->SetActive(!bonus.empty() || capacityShown || addShown);
}

// --- dialog body

void BuildingUpgradeNormalPanel::Init(const ElementData& element, const ElementInfoProfile& profile, bool showRequire) {
    if (buildingBaseInfoPanel) buildingBaseInfoPanel->Show(element, profile);
    UpgradeState state = UpgradeState::LastLevel;
    ElementDataExtensions::TryGetUpgradeState(element, profile, state);
    // The tests below use the numeric values of UpgradeState, so reordering that enum would change
    // which parts appear.
    const int32_t s = static_cast<int32_t>(state);
    SetActive(buildingConsumePanel, s == 1);
    SetActive(costRoot, s == 1);
    SetActive(normalRoot, s != 2);
    if (s != 1 || !buildingConsumePanel) return;
    const auto next = BuildingLevels::Next(profile, Level(element));
    if (!next) return;
    static const std::vector<std::shared_ptr<::Core::Model::Component::Condition::ConditionCfg>> none;
    // Lists the level's full cost, without deducting what is already invested, unlike the upgrade
    // dialog, which lists the remainder.
    buildingConsumePanel->Show(ElementDataExtensions::UpgradeCost(profile, *next), showRequire ? next->condList : none,
                               next->duration);
}

void BuildingUpgradeNormalPanel::HideNormal() { SetActive(normalRoot, false); }
