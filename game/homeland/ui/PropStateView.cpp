/*
 * Drives a strip of prop items and keeps each one in step with effects, shop goods, adverts and
 * display conditions. The view fills a pool from the configured group, hands each item its model,
 * and later only asks the items to refresh when the effect maps or the goods change. An item
 * re-reads its state on each refresh instead of storing results, so a refresh may run at any time
 * after Init. Countdown, advert and condition callbacks point back at the item, so they are taken
 * off when the item is given a new model, hides again or is destroyed.
 */
#include "game/homeland/ui/PropStateView.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/kit/CountDownCenter.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/ItemAssets.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/LandDetail.h"
#include "game/homeland/PropEffects.h"
#include "game/shop/ShopPurchases.h"
#include "game/app/AdvertService.h"
#include "game/app/ConfigTables.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/ServerClock.h"
#include "game/homeland/ui/PropPurchaseDialog.h"
#include "model/Animal.h"
#include "model/Component.h"
#include "model/Effect.h"
#include "model/Resource.h"
#include "model/Shop.h"
#include "platform/ad/AppRewardAd.h"
#include "ui/dialogs/DialogUtil.h"

using Core::Model::WorldV2::Effect::EffectType;

namespace {

// The name becomes part of the countdown key. Types without a case of their own share "None".
const char* EffectTypeName(EffectType type) {
    switch (type) {
        case EffectType::RoleSpeedUp: return "RoleSpeedUp";
        case EffectType::Summoned: return "Summoned";
        default: return "None";
    }
}

// A prop without a configured condition gives an empty list, so callers need no null check.
ConditionService::ConditionList DisplayConditions(const PropStateItemData& model) {
    return model.DisplayCondition ? model.DisplayCondition->displayCondition : ConditionService::ConditionList{};
}

}  // namespace

// ---- item ----

void PropStateItem::Init(PropStateItemData model) {
    // Pooled items can be initialised more than once, so what hangs on the former model is dropped
    // first. The countdown goes before `model_` is replaced, and WatchAdvert comes after, because
    // it reads the advert type from the new prop.
    LeaveCountdown();
    model_ = std::move(model);
    WatchAdvert();
    if (model_.Prop) {
        const std::string key = ItemAssets::IconKey(model_.Prop->id, IconStyle::normal);
        if (normalImg) {
            normalImg->sprite = std::make_shared<engine::ui::Sprite>();
            normalImg->sprite->name = key + "_outline";
        }
        if (activatedImg) {
            activatedImg->sprite = std::make_shared<engine::ui::Sprite>();
            activatedImg->sprite->name = key + "_outline_title";
        }
    }
    // The former particle belongs to the former effect and would otherwise stay beside the new
    // one. The template name ends in the effect type's number: a type of value 2 looks for
    // "prop_effect_activated_2". An effect without a registered template just has no particle.
    if (particle_) engine::Destroy(particle_);
    particle_ = nullptr;
    if (model_.Effect && activatedParticleRect) {
        const std::string name = kParticleFormat + std::to_string(static_cast<int32_t>(model_.Effect->effectType));
        if (engine::Template::IsRegistered(name)) particle_ = engine::Instantiate(name, activatedParticleRect);
    }
    Refresh();
}

void PropStateItem::OnClick() {
    if (model_.OnClick) model_.OnClick(*this);
}

bool PropStateItem::ConditionsMet() const { return ConditionService::AreAllMet(DisplayConditions(model_)); }

// Shows or hides the item by its conditions, then updates effect and free mark even while hidden,
// so the content is already right when it appears.
void PropStateItem::Refresh() {
    const bool met = ConditionsMet();
    GetGameObject()->SetActive(met);
    if (!met) {
        // Each failed check sets up the watchers anew. Stopping the old ones first keeps a single
        // set, otherwise every further refresh of a hidden item would add another.
        ConditionService::StopAll(watchers_);
        watchers_.clear();
        // The watcher may outlive the item, so it holds a Ref and checks it instead of using
        // `this`.
        engine::Ref<PropStateItem> self(this);
        ConditionService::WatchAll(DisplayConditions(model_), [self] {
            if (!self) return;
            self->Refresh();
            // An item can switch only its own object. The view uses this call to turn `viewRect`
            // back on as well.
            if (self->model_.OnRefreshed) self->model_.OnRefreshed(*self);
        }, watchers_);
    }
    RefreshEffect();
    RefreshFree();
}

// Works out from the effect's end time whether the prop is active. An end of -1 means no end: the
// item is active, shows the endless sign and joins no countdown. Any other end counts as active
// only while the server clock is before it, so with an end of 1000 the item is active at 999 and
// not at 1000.
void PropStateItem::RefreshEffect() {
    std::shared_ptr<Core::Model::WorldV2::Effect::EffectData> data;
    int64_t end = 0;
    activated_ = false;
    if (model_.Effect && PropEffects::TryGetEffectData(model_.Effect->id, data) && data) {
        end = data->endTime;
        activated_ = end == -1 || ServerClock::Now() < end;
    }
    if (normalImg) normalImg->GetGameObject()->SetActive(!activated_);
    if (activatedRoot) activatedRoot->SetActive(activated_);
    if (activatedText) activatedText->text.clear();
    // Leaves the former countdown before any return below, so an effect that ended or became
    // endless gets no more ticks, and a changed end time starts a fresh count.
    LeaveCountdown();
    if (!activated_) return;
    if (end == -1) {
        if (activatedText) activatedText->text = kEndless;
        return;
    }
    auto* center = CountDownCenter::DefaultCenter();
    if (!center) return;
    // Kept as a member because LeaveCountdown needs the very key that was joined, and an empty key
    // stands for no countdown.
    countdownKey_ = CountdownKey();
    // Seconds beyond the counter's range count down from its largest value.
    const int64_t left = std::clamp<int64_t>(end - ServerClock::Now(), 0, INT32_MAX);
    center->JoinCountDown(static_cast<int32_t>(left), countdownKey_, CountDownCenter::Callback(this, &PropStateItem::OnTick));
}

void PropStateItem::OnTick(int32_t seconds) {
    if (activatedText) activatedText->text = seconds < 1 ? std::string() : TimeKit::TimeLeftFormat(seconds);
    // At zero the effect is read again instead of simply being switched off. If its end has moved,
    // or the count had been cut to the counter's largest value, a new countdown starts with the
    // time that remains.
    if (seconds < 1) RefreshEffect();
}

// The mark shows if one quick-purchase goods is free and still has purchases left; a free goods
// with BuyLeft 0 does not count. Only when no goods qualifies is the advert asked.
void PropStateItem::RefreshFree() {
    if (!freeHit) return;
    bool free = false;
    std::vector<ShopPurchases::GoodsPtr> goods;
    if (model_.Prop && ShopPurchases::TryGetQuickPurchaseGoods(model_.Prop->id, goods))
        free = std::any_of(goods.begin(), goods.end(), [](const auto& g) { return g && g->BuyLeft > 0 && g->IsFree; });
    if (!free && model_.Prop) free = AdvertService::CanWatch(model_.Prop->adViewType);
    freeHit->SetActive(free);
}

// Built from the effect type, not the item, for example "prop_state_item_RoleSpeedUp". Two items
// with the same effect type therefore use the same key and differ only by the callback they pass.
std::string PropStateItem::CountdownKey() const {
    return kCountdownFormat + std::string(EffectTypeName(model_.Effect ? model_.Effect->effectType : EffectType::None));
}

void PropStateItem::LeaveCountdown() {
    if (countdownKey_.empty()) return;
    if (auto* center = CountDownCenter::DefaultCenter())
        center->ExitCountDown(countdownKey_, CountDownCenter::Callback(this, &PropStateItem::OnTick));
    countdownKey_.clear();
}

// Follows the advert's view count so the free mark changes as soon as an advert is used up. An
// advert that cannot be watched now is neither loaded nor followed.
void PropStateItem::WatchAdvert() {
    UnwatchAdvert();
    if (!model_.Prop || !AdvertService::CanWatch(model_.Prop->adViewType)) return;
    // Loading starts here, well before the purchase dialog may offer the advert.
    if (auto ad = Com::Vantor::TandemAd::AppRewardAd::GetAd(model_.Prop->adViewType)) ad->LoadAd();
    if (!AdvertService::TryGetAdvertData(model_.Prop->adViewType, advert_) || !advert_) return;
    advert_->cnt.ViewRegister(engine::Delegate<void(int32_t)>(this, &PropStateItem::OnAdvertCount), this);
}

// Unregisters from the data object held in `advert_`, the one the listener was added to, so it
// must run before the pointer is replaced. Calling it without a registration does nothing.
void PropStateItem::UnwatchAdvert() {
    if (advert_) advert_->cnt.ViewUnRegister(engine::Delegate<void(int32_t)>(this, &PropStateItem::OnAdvertCount));
    advert_.reset();
}

void PropStateItem::OnAdvertCount(int32_t) { RefreshFree(); }

// Countdown and advert listeners are bound to `this`, so they have to go before the object does.
void PropStateItem::OnDestroy() {
    ConditionService::StopAll(watchers_);
    watchers_.clear();
    LeaveCountdown();
    UnwatchAdvert();
    if (particle_) engine::Destroy(particle_);
    particle_ = nullptr;
}

// ---- view ----

void PropStateView::OnRegister() {
    UiEntity::OnRegister();
    Init();
}

// Uses the stored bundle rather than asking the land again, since the current land may by now be
// another one or none.
void PropStateView::OnUnregister() {
    UiEntity::OnUnregister();
    if (effects_) {
        effects_->effectMap.ViewUnRegister(engine::Delegate<void()>(this, &PropStateView::OnEffectsChanged));
        effects_->runningEffects.ViewUnRegister(engine::Delegate<void()>(this, &PropStateView::OnEffectsChanged));
    }
    effects_.reset();
    if (registered_) GameMessageRouter::Instance().Unsubscribe(kGoodsChangeEvent, goodsSubscription_);
    registered_ = false;
}

PropStateItem* PropStateItem::Build(engine::Transform* parent) {
    auto* go = engine::GameObject::Create("PropStateItem", parent);
    go->AddComponent<engine::ui::RectTransform>()->sizeDelta = {96, 96};
    auto* item = go->AddComponent<PropStateItem>();
    // Each child gets its RectTransform before a graphic is added. Which of the children are
    // visible is left to the first Refresh.
    auto node = [](const char* name, engine::Transform* under) {
        auto* n = engine::GameObject::Create(name, under);
        n->AddComponent<engine::ui::RectTransform>();
        return n;
    };
    item->normalImg = node("Normal", go->GetTransform())->AddComponent<engine::ui::Image>();
    auto* free = node("Free", go->GetTransform());
    free->AddComponent<engine::ui::Image>();
    item->freeHit = free;
    auto* on = node("Activated", go->GetTransform());
    item->activatedRoot = on;
    item->activatedImg = node("Icon", on->GetTransform())->AddComponent<engine::ui::Image>();
    item->activatedText = node("Time", on->GetTransform())->AddComponent<engine::ui::Text>();
    item->activatedParticleRect = node("Particle", on->GetTransform())->GetTransform();
    auto* button = go->AddComponent<engine::ui::Button>();
    button->onClick += engine::Delegate<void()>(item, &PropStateItem::OnClick);
    return item;
}

void PropStateView::OnDestroy() { Release(); }

// Items are built before visibility is worked out, because that asks every active item for its
// conditions. `registered_` keeps a repeated call from subscribing to goods changes twice.
void PropStateView::Init() {
    BuildItems();
    RefreshVisibility();
    const auto& land = HomelandContext::LandDetail;
    effects_ = land ? land->Effects : nullptr;
    if (effects_) {
        effects_->effectMap.ViewRegister(engine::Delegate<void()>(this, &PropStateView::OnEffectsChanged), this);
        effects_->runningEffects.ViewRegister(engine::Delegate<void()>(this, &PropStateView::OnEffectsChanged), this);
    }
    if (!registered_) {
        engine::Ref<PropStateView> self(this);
        goodsSubscription_ = GameMessageRouter::Instance().Subscribe(kGoodsChangeEvent, [self](const ws_proto::GeneralMsgData&) {
            if (self) self->RefreshAll();
        });
        registered_ = true;
    }
}

void PropStateView::BuildItems() {
    if (!poolMade_) {
        // The pool is made once, on the first build, so `itemContent` and `itemPre` must be set
        // before that; later changes to them have no effect.
        pool_ = ViewPool<PropStateItem>(itemContent ? itemContent : GetTransform(), itemPre ? itemPre : &PropStateItem::Build);
        poolMade_ = true;
    }
    const auto& res = ConfigTables::Res;
    const auto* group = res ? res->resUiCfg.Find(resUiPath) : nullptr;
    if (!group || !*group) return;
    const auto props = PropEffects::GetPropCfg();
    std::vector<std::shared_ptr<Core::Model::WorldV2::Resource::PropCfg>> shown;
    // Ids without a prop config are left out. With ids 1, 2 and 3 and no config for 2, two items
    // are activated and no gap appears.
    for (int32_t id : (*group)->resourceTypes)
        if (const auto* p = props ? props->propsInfoMap.Find(id) : nullptr; p && *p) shown.push_back(*p);
    pool_.Activate(shown.size());
    engine::Ref<PropStateView> self(this);
    // `i` also indexes `shown`, so the pool must not have more active items than were just asked
    // for.
    for (size_t i = 0; i < pool_.Active(); ++i) {
        PropStateItemData model;
        model.Prop = shown[i];
        if (const auto* c = res->resUiCondCfg.Find(shown[i]->id)) model.DisplayCondition = *c;
        std::shared_ptr<Core::Model::WorldV2::Effect::EffectCfg> effect;
        if (PropEffects::TryGetEffectCfg(shown[i]->effectValueId, effect)) model.Effect = effect;
        model.OnClick = [self](PropStateItem& item) {
            if (self) self->OnItemClick(item);
        };
        // Runs when an item's watcher fires. The strip may have been hidden because no item
        // qualified, so it is shown before the item refreshes.
        model.OnRefreshed = [self](PropStateItem& item) {
            if (!self) return;
            if (self->viewRect) self->viewRect->SetActive(true);
            item.Refresh();
        };
        pool_[i]->Init(std::move(model));
    }
}

// One item with its conditions met is enough to show the strip; with no active items it is hidden.
void PropStateView::RefreshVisibility() {
    bool any = false;
    for (size_t i = 0; i < pool_.Active(); ++i) any = any || pool_[i]->ConditionsMet();
    if (viewRect) viewRect->SetActive(any);
}

void PropStateView::RefreshAll() {
    for (size_t i = 0; i < pool_.Active(); ++i) pool_[i]->Refresh();
}

void PropStateView::OnEffectsChanged() { RefreshAll(); }

// Only the prop is passed on; the dialog finds the goods itself. The template has to be registered
// before the dialog is shown, and repeated taps register it only once.
void PropStateView::OnItemClick(PropStateItem& item) {
    auto context = std::make_shared<PropPurchaseContext>();
    context->Prop = item.Model().Prop;
    PropPurchaseDialog::RegisterTemplate();
    DialogUtil::ShowDialog<PropPurchaseDialog>(context, DialogShowOption::kStack);
}
