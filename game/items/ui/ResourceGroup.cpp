/*
 * Builds a row of resource counters from a configured page and handles how a single counter reacts
 * to flying rewards. ResourceGroup finds its page key on Awake, drops unknown ids, takes one
 * pooled counter per remaining id, and binds it at once or when its display conditions are met.
 * CurrencyUpdater adds to its base class a move to the front of the row and a punch of its icon.
 */
#include "game/items/ui/ResourceGroup.h"

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenEffects.h"
#include "engine/ui/RectTransform.h"
#include "game/app/ConfigTables.h"
#include "model/Component.h"
#include "model/Resource.h"

namespace tw = engine::tween;

// Moves first, so the base class works out the landing point after the counter has changed place.
engine::Vector3 CurrencyUpdater::LandingPosition() {
    MoveToFront();
    return ResourceUIUpdater::LandingPosition();
}

void CurrencyUpdater::SetResourceType(int32_t resourceKey) {
    SetResource(resourceKey);
    MoveToFront();
}

void CurrencyUpdater::OnPieceArrived() {
    auto* icon = currencyIcon;
    if (!icon) return;
    auto* t = icon->GetTransform();
    // A second arrival restarts from the rest scale, not from a half-punched one.
    if (punch_) punch_->Kill(false);
    t->SetLocalScale({1, 1, 1});
    punch_ = tw::DOPunchScale(t, {0.2f, 0.2f, 0.2f}, 0.15f, 1, 1.f);
    punch_->SetLink(icon->GetGameObject());
}

void CurrencyUpdater::OnDisable() {
    ResourceUIUpdater::OnDisable();
    // A punch cut short leaves the icon at an in-between scale, so the rest scale is put back
    // below for the next time it is shown.
    if (punch_) punch_->Kill(false);
    punch_.reset();
    if (currencyIcon) currencyIcon->GetTransform()->SetLocalScale({1, 1, 1});
}

void CurrencyUpdater::MoveToFront() {
    if (!reorderOnGetPos) return;
    auto* parent = GetTransform()->Parent();
    if (!parent) return;
    // Becoming the first child puts the counter at the head of the row, and zeroing the parent's
    // anchored position undoes any offset the row had.
    GetTransform()->SetAsFirstSibling();
    if (!parentRect_) parentRect_ = engine::Ref<engine::ui::RectTransform>(parent->GetGameObject()->GetComponent<engine::ui::RectTransform>());
    if (auto* r = parentRect_.Get()) r->anchoredPosition = {0, 0};
}

void ResourceGroup::Awake() {
    pool_ = std::make_unique<ViewInstanceList<CurrencyUpdater>>(prefab);
    AutoCreate();
}

void ResourceGroup::OnDestroy() {
    *alive_ = false;
    // Ends the condition watches started by CreateItems, which could otherwise outlive the row.
    for (const auto& list : watchers_) ConditionService::StopAll(list);
    watchers_.clear();
}

std::string ResourceGroup::GetShowKey(const ResourceGroupTrigger& trigger) const {
    if (!showKey.empty()) return showKey;
    std::string name = trigger.GetGameObject()->Name();
    const std::string clone = "(Clone)";
    // Removes every occurrence, so "Shop(Clone)(Clone)" becomes "Shop".
    for (size_t at; (at = name.find(clone)) != std::string::npos;) name.erase(at, clone.size());
    return name;
}

void ResourceGroup::AutoCreate() {
    if (!autoCreate) return;
    // An enclosing trigger is needed even when showKey is set; without one nothing is built.
    auto* trigger = GetGameObject()->GetComponentInParent<ResourceGroupTrigger>();
    if (!trigger) return;
    const auto& res = ConfigTables::Res;
    const std::string key = GetShowKey(*trigger);
    const auto* page = res ? res->resUiCfg.Find(key) : nullptr;
    if (!page || !*page) return;
    CreateItems((*page)->resourceTypes);
}

void ResourceGroup::CreateItems(const std::vector<int32_t>& assetIds) {
    if (!pool_) pool_ = std::make_unique<ViewInstanceList<CurrencyUpdater>>(prefab);
    const auto& res = ConfigTables::Res;
    // Unknown ids are dropped before the pool is asked for counters, so that counters[i] and
    // known[i] belong together. Without the resource tables no id is checked, and every counter is
    // shown at once.
    std::vector<int32_t> known;
    for (int32_t id : assetIds) {
        if (res && !res->assetsModel.Find(id)) {
            engine::Log::Warning("resource row: unknown resource " + std::to_string(id) + ", skipped");
            continue;
        }
        known.push_back(id);
    }
    auto counters = pool_->Prepare(static_cast<int>(known.size()), container ? container->GetTransform() : GetTransform());
    for (size_t i = 0; i < counters.size(); ++i) {
        CurrencyUpdater* counter = counters[i];
        const int32_t id = known[i];
        const auto* cond = res ? res->resUiCondCfg.Find(id) : nullptr;
        // A resource with no condition entry counts as allowed.
        if (!cond || !*cond || ConditionService::AreAllMet((*cond)->displayCondition)) {
            SetItemShown(counter, id, true);
            continue;
        }
        SetItemShown(counter, id, false);
        // The callback may run long after this call, so it holds references it can test instead of
        // raw pointers to the counter and the row.
        engine::Ref<CurrencyUpdater> ref(counter);
        std::weak_ptr<bool> alive = alive_;
        ConditionService::WatcherList list;
        engine::Ref<ResourceGroup> self(this);
        ConditionService::WatchAll((*cond)->displayCondition, [self, ref, id, alive] {
            if (alive.lock() && self && ref) self->SetItemShown(ref.Get(), id, true);
        }, list);
        watchers_.push_back(std::move(list));
    }
}

void ResourceGroup::SetItemShown(CurrencyUpdater* counter, int32_t assetId, bool shown) {
    if (!counter) return;
    counter->GetGameObject()->SetActive(shown);
    // A hidden counter is not bound; binding waits for the later call with shown true.
    // HideWhenEmpty is set before Bind so that it is already in place when binding happens.
    if (!shown) return;
    counter->HideWhenEmpty = autoHideWhenZero;
    counter->Bind(assetId, displayMode);
}
