/*
 * Sells one prop for its price or for a watched advert, and runs the caller's OnDone once either
 * went through. Show resolves the goods first, then draws the prop, price and advert parts from
 * goods and prop; a goods push repeats the resolving and redraws prop and price. A click on the
 * price sends the purchase and closes the dialog, so the answer is awaited by a PurchaseWait in a
 * list that outlives the dialog. An advert needs no such wait: OnAdRewarded records it, closes the
 * dialog and runs OnDone directly.
 */
#include "game/homeland/ui/PropPurchaseDialog.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/kit/TimeKit.h"
#include "game/items/ItemAssets.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/PropEffects.h"
#include "game/homeland/QuickFillUp.h"
#include "game/shop/ShopEvents.h"
#include "game/shop/ShopPurchases.h"
#include "game/app/AdvertService.h"
#include "game/items/ItemKeys.h"
#include "game/app/GameMessageRouter.h"
#include "game/shop/ui/ShopExBanner.h"
#include "game/shop/ui/ShopPanel.h"
#include "game/activities/ActivityEvents.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Animal.h"
#include "model/Resource.h"
#include "model/Shop.h"
#include "platform/ad/AppRewardAd.h"
#include "ui/widgets/AdRewardBtn.h"
#include "ui/widgets/UGMButton.h"
#include "platform/pay/PaymentHandler.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "protocol/model/ItemKey.h"

using Core::Model::WorldV2::Resource::PropCfg;

namespace {

// A purchase the dialog sent: `done` runs once the server accepted it; a refusal drops it.
class PurchaseWait {
public:
    PurchaseWait(int32_t goodsId, bool money, std::function<void()> done)
        : goodsId_(goodsId), money_(money), done_(std::move(done)) {}

    // A money purchase is reported by the event bus, any other by the router's answer to the buy
    // message. Both subscriptions point at this object, so Stop has to run before the wait is
    // destroyed.
    void Start() {
        if (money_) {
            bus_ = ActivityEvents::Bus();
            if (bus_) bus_->Subscribe(EventHandler<PurchaseVerifiedEvent>(this, &PurchaseWait::OnVerified));
            return;
        }
        subscription_ = GameMessageRouter::Instance().Subscribe(
            ShopPurchases::kBuyEvent, [this](const ws_proto::GeneralMsgData& m) { OnAnswer(m); });
    }
    // May be called twice: bus_ and subscription_ are cleared here, so a second call finds nothing
    // left to remove.
    void Stop() {
        if (money_) {
            if (bus_) bus_->Unsubscribe(EventHandler<PurchaseVerifiedEvent>(this, &PurchaseWait::OnVerified));
            bus_ = nullptr;
        } else if (subscription_) {
            GameMessageRouter::Instance().Unsubscribe(ShopPurchases::kBuyEvent, subscription_);
            subscription_ = 0;
        }
    }

private:
    void OnVerified(const PurchaseVerifiedEvent& e) {
        if (e.GoodsId == goodsId_) Finish(true);
    }
    void OnAnswer(const ws_proto::GeneralMsgData& message) {
        request::BugGoodsReq req;
        // The answer's data is read as a buy request, and the first goods id in it tells whose
        // purchase it belongs to. A message that does not decode, names no goods or names other
        // goods leaves the wait listening.
        if (!req.ParseFromString(message.data()) || req.goods_size() == 0 || req.goods(0).id() != goodsId_) return;
        if (message.errcode() != 1)
            engine::Log::Info("prop purchase of goods " + std::to_string(goodsId_) + " refused: " + std::to_string(message.errcode()));
        // Only errcode 1 counts as accepted; with any other code the wait is removed and done_ is
        // dropped without running.
        Finish(message.errcode() == 1);
    }
    void Finish(bool accepted);

    int32_t goodsId_;
    bool money_;
    std::function<void()> done_;
    uint64_t subscription_ = 0;
    EventBus* bus_ = nullptr;
};

// Owns the pending waits. They cannot belong to the dialog, which closes right after sending the
// purchase and before an answer from the server is due.
std::vector<std::unique_ptr<PurchaseWait>>& Waits() {
    static std::vector<std::unique_ptr<PurchaseWait>> waits;
    return waits;
}

// Stop comes first so that no further event reaches a finished wait. The list's pointer is then
// moved into self, which keeps this object alive until the method returns. The callback runs last,
// from a local and with the wait already off the list, so it may start another purchase or reset
// the list without disturbing this one.
void PurchaseWait::Finish(bool accepted) {
    Stop();
    std::function<void()> done = std::move(done_);
    auto& waits = Waits();
    auto it = std::find_if(waits.begin(), waits.end(), [this](const auto& w) { return w.get() == this; });
    std::unique_ptr<PurchaseWait> self;
    if (it != waits.end()) {
        self = std::move(*it);
        waits.erase(it);
    }
    if (accepted && done) done();
}

std::string DurationText(int32_t seconds) { return seconds > 0 ? TimeKit::TimeLeftFormat(seconds) : std::string(); }

// Null when the prop configuration is absent or does not hold the key; both callers then keep what
// they already show.
std::shared_ptr<PropCfg> FindProp(int32_t key) {
    const auto bundle = PropEffects::GetPropCfg();
    const auto* found = bundle ? bundle->propsInfoMap.Find(key) : nullptr;
    return found ? *found : nullptr;
}

}  // namespace

void PropPurchaseDialog::RegisterTemplate() {
    if (engine::Template::IsRegistered(kTemplate)) return;
    engine::Template::Register(kTemplate, [](engine::GameObject& root) {
        auto node = [](const char* name, engine::Transform* parent, engine::Vector2 size) {
            engine::GameObject* go = engine::GameObject::Create(name, parent);
            go->AddComponent<engine::ui::RectTransform>()->sizeDelta = size;
            return go;
        };
        auto text = [&node](const char* name, engine::Transform* parent) {
            return engine::Ref<engine::ui::Text>(node(name, parent, {600, 60})->AddComponent<engine::ui::Text>());
        };
        root.GetOrAddComponent<engine::ui::RectTransform>()->sizeDelta = {1080, 1920};
        auto* d = root.AddComponent<PropPurchaseDialog>();
        engine::GameObject* mask = node("Mask", root.GetTransform(), {1080, 1920});
        d->bgMask = engine::Ref<engine::ui::Image>(mask->AddComponent<engine::ui::Image>());
        engine::GameObject* frame = node("Frame", root.GetTransform(), {760, 900});
        frame->AddComponent<engine::ui::Image>();
        engine::Transform* f = frame->GetTransform();
        d->frameImage = engine::Ref<engine::Transform>(f);
        // Two texts carry the same name; ShowProp writes it to both.
        d->nameText = {text("Title", f), text("Name", f)};
        d->icon = engine::Ref<engine::ui::Image>(node("Icon", f, {200, 200})->AddComponent<engine::ui::Image>());
        d->descText = text("Desc", f);
        d->effectTimeText = text("EffectTime", f);
        engine::GameObject* buy = node("Buy", f, {300, 110});
        d->costImage = engine::Ref<engine::ui::Image>(buy->AddComponent<engine::ui::Image>());
        buy->AddComponent<engine::ui::Button>()->onClick += engine::Delegate<void()>(d, &PropPurchaseDialog::OnClickPurchase);
        d->costView = engine::Ref<PurchaseCostView>(PurchaseCostView::Build(buy->GetTransform()));
        d->cosText = text("Price", buy->GetTransform());
        engine::GameObject* ad = node("Ad", f, {300, 110});
        ad->AddComponent<engine::ui::Image>();
        // The advert's button: its click plays the video (or asks for one while none is ready).
        auto* adButton = ad->AddComponent<::Vantor::UI::Button::UGMButton>();
        auto* adReward = ad->AddComponent<::Com::Vantor::TandemAd::AdRewardBtn>();
        adReward->ugmButton = engine::Ref<::Vantor::UI::Button::UGMButton>(adButton);
        adButton->m_onClick.AddPersistentListener({adReward, &::Com::Vantor::TandemAd::AdRewardBtn::OnVideoClick});
        d->adRewardBtn = engine::Ref<::Com::Vantor::TandemAd::AdRewardBtn>(adReward);
        // A play mark while the video is ready, a loading mark while it is not.
        engine::GameObject* play = node("Play", ad->GetTransform(), {80, 80});
        play->AddComponent<engine::ui::Image>();
        engine::GameObject* loading = node("Loading", ad->GetTransform(), {80, 80});
        loading->AddComponent<engine::ui::Image>();
        adReward->showWhenLoaded = {engine::Ref<engine::GameObject>(play)};
        adReward->hiedWhenLoading = {engine::Ref<engine::GameObject>(loading)};
        d->adCountText = text("AdCount", ad->GetTransform());
        d->adEffectTimeText = text("AdEffectTime", ad->GetTransform());
    });
}

size_t PropPurchaseDialog::WaitingPurchases() { return Waits().size(); }

// Each wait is stopped before the list frees it, as its subscription would otherwise point at a
// destroyed object. No callback is run.
void PropPurchaseDialog::ResetWaits() {
    for (auto& w : Waits()) w->Stop();
    Waits().clear();
}

void PropPurchaseDialog::Awake() {
    // Listens from Awake to OnDestroy, so a push can arrive before Show has set a context;
    // ResolveGoods and the Show methods therefore accept a missing prop or goods.
    goodsSubscription_ = GameMessageRouter::Instance().Subscribe(
        kGoodsChangeEvent, [self = engine::Ref<PropPurchaseDialog>(this)](const ws_proto::GeneralMsgData& m) {
            if (self) self->OnGoodsChanged(m);
        });
    subscribed_ = true;
}

void PropPurchaseDialog::OnDestroy() {
    if (subscribed_) GameMessageRouter::Instance().Unsubscribe(kGoodsChangeEvent, goodsSubscription_);
    subscribed_ = false;
    AnimatedDialog<PropPurchaseContext>::OnDestroy();
}

void PropPurchaseDialog::Show() {
    AnimatedDialog<PropPurchaseContext>::Show();
    // Has to come before the drawing steps: it chooses goods and may replace prop, and the name,
    // price and advert type are all read from these two.
    ResolveGoods();
    ShowProp();
    ShowCost();
    ShowAd();
    ShowBanner();
}

void PropPurchaseDialog::OnShowAnimationComplete() {
    // A purchase made through the banner closes this dialog too; without a banner there is nothing
    // to hook.
    if (ShopExBanner* banner = exBanner.Get()) {
        engine::Ref<PropPurchaseDialog> self(this);
        banner->SetOnPurchaseSuccess([self] {
            if (self) self->Close();
        });
    }
}

// A push that does not decode changed nothing: the dialog stays as it was.
void PropPurchaseDialog::OnGoodsChanged(const ws_proto::GeneralMsgData& message) {
    response::GoodsChangeResp change;
    if (!change.ParseFromString(message.data())) return;
    ResolveGoods();
    ShowProp();
    ShowCost();
}

void PropPurchaseDialog::ResolveGoods() {
    goods = nullptr;
    // Starts again from the context's prop at each call, because an earlier call may have switched
    // prop to the item of goods that are now sold out.
    prop = dialogContext ? dialogContext->Prop : nullptr;
    if (!prop) return;
    std::vector<std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel>> list;
    if (!ShopPurchases::TryGetQuickPurchaseGoods(prop->id, list)) return;
    // Takes the first goods that can still be bought: with BuyLeft of 0, 0 and 3 it is the third.
    // Only zero means sold out, so a negative count passes as well.
    for (const auto& g : list)
        if (g && g->BuyLeft != 0) {
            goods = g;
            break;
        }
    if (!goods) return;
    // The dialog shows what the goods really deliver, judged by their first item. Goods without
    // items give key 0, and if no prop is found for the key the asked prop stays.
    const int32_t key = goods->Items.empty() ? 0 : ItemKeys::KeyOf(goods->Items.front());
    if (auto other = FindProp(key)) prop = other;
}

void PropPurchaseDialog::ShowProp() {
    if (!prop) return;
    if (icon) {
        icon->sprite = std::make_shared<engine::ui::Sprite>();
        icon->sprite->name = ItemAssets::IconKey(prop->id, IconStyle::large);
    }
    const std::string name = ItemAssets::Name(prop->id);
    for (auto& text : nameText)
        if (text) text->text = name;
    if (descText) descText->text = ItemAssets::Description(prop->id);
    if (effectTimeText) effectTimeText->text = DurationText(prop->propsEffectTime);
}

void PropPurchaseDialog::ShowCost() {
    if (PurchaseCostView* view = costView.Get()) {
        // Without goods to buy the price is hidden, while the prop's name, icon and description
        // stay visible.
        view->GetGameObject()->SetActive(goods != nullptr);
        if (goods) view->ShowPrice(*goods);
    }
    if (!goods) return;
    // Entry 0 of the sprites and colours is for priced goods, entry 1 for free ones; a list too
    // short for the index leaves the look unchanged.
    const size_t i = goods->IsFree ? 1 : 0;
    if (costImage && i < costViewSprites.size()) costImage->sprite = costViewSprites[i];
    if (cosText && i < costViewColors.size()) cosText->color = costViewColors[i];
}

int32_t PropPurchaseDialog::AdViewType() const { return prop ? prop->adViewType : 0; }

bool PropPurchaseDialog::AdReady() const { return AdvertService::CanWatch(AdViewType()); }

// An advert is not offered while the goods themselves are free, even if one could be watched.
bool PropPurchaseDialog::AdAvailable() const { return AdReady() && !(goods && goods->IsFree); }

void PropPurchaseDialog::ShowAd() {
    RefreshAd();
    if (!AdAvailable() || !adRewardBtn) return;
    adRewardBtn->adViewId = AdViewType();
    engine::Ref<PropPurchaseDialog> self(this);
    // Readiness is handed over as a function rather than a value, so the button gets the current
    // answer whenever it asks. Both functions check that the dialog still exists.
    adRewardBtn->Init(nullptr, [self] { return self && self->AdReady(); },
                      [self] {
                          if (self) self->OnAdRewarded();
                      },
                      nullptr);
}

void PropPurchaseDialog::RefreshAd() {
    if (adRewardBtn) adRewardBtn->GetGameObject()->SetActive(AdAvailable());
    std::shared_ptr<Core::Model::Advertise::AdvertiseData> data;
    std::shared_ptr<Core::Model::Advertise::AdvertiseCfg> config;
    const int64_t used = AdvertService::TryGetAdvertData(AdViewType(), data) && data ? data->cnt.Value() : 0;
    const int64_t daily = AdvertService::TryGetAdvertConfig(AdViewType(), config) && config ? config->dailyCnt : 0;
    // Views left today: a daily count of 5 with 2 used shows 3, and 6 used shows 0 instead of -1.
    // Without a configuration the daily count is 0, so 0 is shown.
    if (adCountText) adCountText->text = std::to_string(std::max<int64_t>(0, daily - used));
    if (!config || config->rewards.empty() || !config->rewards.front()) return;
    // The duration comes from the advert's own first reward, which need not be the prop shown
    // above it.
    if (auto reward = FindProp(ItemKeys::KeyOf(*config->rewards.front())); reward && adEffectTimeText)
        adEffectTimeText->text = DurationText(reward->propsEffectTime);
}

void PropPurchaseDialog::ShowBanner() {
    if (ShopExBanner* banner = exBanner.Get()) banner->SetShopType(static_cast<ShopTabType>(kBannerShopType));
}

void PropPurchaseDialog::OnClickPurchase() {
    if (!goods || goods->BuyLeft == 0) return;
    if (!goods->SkuPurchase()) {
        // Goods priced in an item are checked against the player's stock first. With 30 held and a
        // price of 50, the missing 20 go to QuickFillUp, nothing is sent and the dialog stays
        // open. Holding exactly the price is enough.
        const int32_t key = ItemKeys::KeyOf(goods->Price);
        const int64_t held = ItemStorageAccess::GetCount(key);
        if (held < goods->Price.count()) {
            QuickFillUp::FillUp(key, goods->Price.count() - held);
            return;
        }
    }
    // Copied out of the context now, since the wait may need it long after this dialog has closed.
    std::function<void()> done = dialogContext ? dialogContext->OnDone : nullptr;
    const bool money = goods->SkuPurchase();
    // Item-priced purchases always get a wait; a money purchase gets one only while paymentArgs is
    // empty. The wait is subscribed before BuyGoods sends anything, so even an immediate answer
    // finds it listening.
    if (!money || !Vantor::Pay::PaymentHandler::paymentArgs) {
        auto wait = std::make_unique<PurchaseWait>(goods->GoodsId, money, std::move(done));
        wait->Start();
        Waits().push_back(std::move(wait));
    }
    ShopPurchases::BuyGoods(goods);
    Close();
}

void PropPurchaseDialog::OnAdRewarded() {
    // The callback is copied and the view recorded before Close, while the context and prop are
    // still at hand; the callback itself runs last, after the dialog was told to close.
    std::function<void()> done = dialogContext ? dialogContext->OnDone : nullptr;
    AdvertService::RecordWatched(AdViewType());
    Close();
    if (done) done();
}
