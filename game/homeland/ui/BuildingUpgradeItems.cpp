/*
 * Fills the condition rows and the icon row from configuration and current player state. A
 * condition row evaluates its condition when shown, picks one of three looks from it, and
 * evaluates it again on a click before guiding the player. The icon row creates its pool on first
 * use and reuses the icons for later lists.
 */
#include "game/homeland/ui/BuildingUpgradeItems.h"

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/guide/ConditionGuideCheck.h"
#include "game/guide/ElementLocator.h"
#include "game/app/ConditionService.h"
#include "game/homeland/ui/IconItem.h"
#include "model/Component.h"
#include "ui/widgets/ButtonNode.h"

namespace {
engine::GameObject* Child(engine::Transform* parent, const char* name) {
    return engine::GameObject::Create(name, parent);
}
void SetShown(engine::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

ConditionItem* ConditionItem::Build(engine::Transform* parent) {
    engine::GameObject* go = Child(parent, "ConditionItem");
    auto* item = go->AddComponent<ConditionItem>();
    engine::Transform* t = go->GetTransform();
    item->conDesc = Child(t, "Desc")->AddComponent<engine::ui::Text>();
    item->conIcon = Child(t, "Icon")->AddComponent<engine::ui::Image>();
    item->isConditionMet = Child(t, "Met");
    item->conditionMask = Child(t, "Mask");
    item->findGo = Child(t, "Find");
    ui::MakeButton(*go, item, &ConditionItem::OnClickItem);
    return item;
}

void ConditionItem::Show(std::shared_ptr<::Core::Model::Component::Condition::ConditionCfg> condition) {
    if (!condition) return;
    condition_ = std::move(condition);
    const auto& c = *condition_;
    if (conDesc) conDesc->text = ConditionService::GetRequirementText(c);
    if (conIcon) {
        auto sprite = std::make_shared<engine::ui::Sprite>();
        sprite->name = ConditionService::GetIconName(c);
        conIcon->sprite = std::move(sprite);
    }
    const bool met = ConditionService::IsMet(c);
    // Exactly one of the three marks shows: the met mark, the mask when unmet and out of reach, or
    // the find mark when unmet but reachable.
    const bool reachable = met || ConditionGuideCheck::IsLevelConditionMet(c);
    SetShown(isConditionMet, met);
    SetShown(conditionMask, !reachable);
    SetShown(findGo, reachable && !met);
}

void ConditionItem::OnClickItem() {
    // Checked again here because the condition may have been met since the row was last shown.
    if (condition_ && !ConditionService::IsMet(*condition_)) ElementLocator::GoToCondition(*condition_);
}

IconItem* BuildingResourcePanel::MakeIcon(engine::Transform* parent) const {
    if (!iconItemPre.empty() && engine::Template::IsRegistered(iconItemPre)) {
        engine::GameObject* go = engine::Instantiate(iconItemPre, parent);
        if (auto* item = go->GetComponent<IconItem>()) return item;
        engine::Log::Warning("BuildingResourcePanel: template " + iconItemPre + " has no icon item");
        // An instance without the icon component is removed at once, so no empty object stays in
        // the row beside the plain icon built instead.
        engine::DestroyImmediate(go);
    }
    return IconItem::Build(parent);
}

void BuildingResourcePanel::Show(const std::vector<int32_t>& itemKeys) {
    // The parent is fixed on the first call, so itemRoot has to be set before it; the template
    // name is read for each icon created.
    if (!pooled_) {
        engine::Transform* parent = itemRoot ? itemRoot : GetTransform();
        icons_ = ViewPool<IconItem>(parent, [this](engine::Transform* p) { return MakeIcon(p); });
        pooled_ = true;
    }
    icons_.Activate(itemKeys.size());
    for (size_t i = 0; i < itemKeys.size(); ++i) icons_[i]->SetIcon(itemKeys[i]);
}
