/*
 * Watches one element or tile at a time for a single kind of change and calls back when it
 * happens. The factory picks a watcher by kind, puts it in the observer list held with the user
 * data, then initialises it with an id and a completion. Some watchers listen on the event bus for
 * operation answers, while others register on observable level, stage or map values. A completion
 * is not run where it is detected: a coroutine delivers it at the end of the frame. Watchers made
 * by Observe stay listed until released, while ObserveOnce releases its watcher after delivery.
 */
#include "game/survival/WorldObserverFactory.h"

#include <algorithm>
#include <exception>

#include "engine/core/Log.h"
#include "engine/tasks/Tasks.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/LandDetail.h"
#include "game/app/GameData.h"
#include "model/ElementConfig.h"
#include "model/UserData.h"
#include "proto/game/response.pb.h"

using namespace homeland_model;
using WorldObserver = WorldObserverFactory::WorldObserver;

namespace {

// Yields null while the bus object or its engine bus does not exist, so callers test the result
// each time instead of keeping it.
EventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    EngineEventBus* eb = obj ? obj->MyEventBus.Get() : nullptr;
    return eb ? eb->Bus() : nullptr;
}

void Complete(const WorldObserver& w) {
    if (w.OnComplete()) w.OnComplete()();
}

// Watchers of the operation results the land applied.
class AfterOperateWatcher : public WorldObserver {
protected:
    // Without a bus nothing is subscribed and the flag stays false, which makes the later
    // Unsubscribe do nothing.
    void Subscribe() {
        if (EventBus* bus = Bus()) {
            bus->Subscribe<EventAfterOperate>(EventHandler<EventAfterOperate>(this, &AfterOperateWatcher::OnEvent));
            subscribed_ = true;
        }
    }
    // The handler is built afresh from the same object and method as in Subscribe, so the two must
    // stay identical for the bus to find the entry. The flag makes a repeated call harmless and is
    // cleared even when the bus has already gone.
    void Unsubscribe() {
        if (!subscribed_) return;
        if (EventBus* bus = Bus()) bus->Unsubscribe<EventAfterOperate>(EventHandler<EventAfterOperate>(this, &AfterOperateWatcher::OnEvent));
        subscribed_ = false;
    }
    virtual void OnResp(const response::ElementOperateResp& resp) = 0;
    static bool Unlocks(const response::ElementOperateResp& resp, int32_t id) {
        return std::any_of(resp.unlockelementlist().begin(), resp.unlockelementlist().end(), [id](const auto& u) { return u.id() == id; });
    }

private:
    void OnEvent(const EventAfterOperate& e) {
        if (e.Resp) OnResp(*e.Resp);
    }
    bool subscribed_ = false;
};

// Completes when an answer has the subclass's behaviour and its list names the watched id. It
// returns at the first match, so an answer that lists the id twice completes only once.
class OperateResultObserver : public AfterOperateWatcher {
public:
    virtual public_::ElementOperate Behaviour() const = 0;

protected:
    void OnInit() override { Subscribe(); }
    void OnRelease() override { Unsubscribe(); }
    void OnResp(const response::ElementOperateResp& resp) override {
        if (resp.behavior() != Behaviour()) return;
        for (const auto& d : resp.resplist())
            if (d.id() == Id()) {
                Complete(*this);
                return;
            }
    }
};

class TakeObserver final : public OperateResultObserver {
public:
    public_::ElementOperate Behaviour() const override { return public_::ElementOperateTake; }
};

class ExchangeObserver final : public OperateResultObserver {
public:
    public_::ElementOperate Behaviour() const override { return public_::ElementOperateExchange; }
};

// What the element holds changed: any applied operation answer that names it (a take, a claim,
// an exchange at it), whatever its behaviour.
class BalanceChangeObserver final : public AfterOperateWatcher {
protected:
    void OnInit() override { Subscribe(); }
    void OnRelease() override { Unsubscribe(); }
    void OnResp(const response::ElementOperateResp& resp) override {
        for (const auto& d : resp.resplist())
            if (d.id() == Id()) {
                Complete(*this);
                return;
            }
    }
};

class TileUnlockObserver final : public AfterOperateWatcher {
protected:
    void OnInit() override {
        auto land = ElementDataExtensions::LandDetail();
        const auto* tile = land && land->Data ? land->Data->tileMap.Find(Id()) : nullptr;
        // A tile already in state 1 will not be waited for: the watcher completes during
        // initialisation and never subscribes. A missing land, tile map entry or tile falls
        // through to waiting for an unlock answer.
        if (tile && *tile && (*tile)->state == 1) {
            Complete(*this);
            return;
        }
        Subscribe();
    }
    void OnRelease() override { Unsubscribe(); }
    void OnResp(const response::ElementOperateResp& resp) override {
        if (Unlocks(resp, Id())) Complete(*this);
    }
};

// Follows the element's level if its data exists at the start; otherwise waits for an answer that
// unlocks the element and tries again then. The bus subscription is made in both cases, but
// answers are ignored once the level is being watched.
class UpgradeObserver final : public AfterOperateWatcher {
public:
    int32_t startLevel = 0;
    bool watching = false;

protected:
    void OnInit() override {
        Watch();
        Subscribe();
    }
    void OnRelease() override {
        if (data_) data_->levelStage->lv.UnRegisterEvent(Listener(this, &UpgradeObserver::OnLevel));
        data_.reset();
        watching = false;
        Unsubscribe();
    }
    void OnResp(const response::ElementOperateResp& resp) override {
        if (watching || !Unlocks(resp, Id())) return;
        // If the unlocked element still has no level to follow, the unlock itself counts as the
        // completion.
        if (!Watch()) Complete(*this);
    }

private:
    using Listener = Vantor::Observables::Runtime::ObservableProperty<int32_t>::Listener;
    // Keeps the element data alive in data_, so that OnRelease can unregister from the same level
    // property. The starting level is stored before the listener is registered, as OnLevel
    // compares against it.
    bool Watch() {
        std::shared_ptr<ElementData> d;
        if (!ElementDataExtensions::TryGetElementData(Id(), d) || !d || !d->levelStage) return false;
        data_ = d;
        watching = true;
        startLevel = d->levelStage->lv.Value();
        d->levelStage->lv.Register(Listener(this, &UpgradeObserver::OnLevel));
        return true;
    }
    void OnLevel(int32_t level) {
        // With a start level of 2, a report of 2 is ignored and 3 completes. The start level is
        // not moved on, so a later 4 completes again if the watcher is still registered.
        if (startLevel < level) Complete(*this);
    }
    std::shared_ptr<ElementData> data_;
};

class ProductObserver final : public WorldObserver {
public:
    std::shared_ptr<::Core::Model::WorldV2::ElementConfig::ProductStageInfo> stageConfig;
    bool watching = false;

protected:
    void OnInit() override {
        std::shared_ptr<ElementInfoProfile> profile;
        if (!ElementDataExtensions::TryGetProfile(Id(), profile) || !profile->attr || !profile->attr->product ||
            !profile->attr->productStage) {
            // An element without a product or product stages has nothing to wait for, so it
            // completes at once rather than leaving the caller waiting.
            Complete(*this);
            return;
        }
        stageConfig = profile->attr->productStage;
        std::shared_ptr<ProductStageData> stage;
        if (ElementDataExtensions::TryGetProductStage(Id(), stage) && stage) WatchStage(stage);
        // The map is also watched because the stage data may be added later; OnMap then attaches
        // to the first non-null entry for this id and ignores further ones.
        auto land = ElementDataExtensions::LandDetail();
        if (land && land->LocalData && land->LocalData->eleProduct) {
            map_ = land->LocalData->eleProduct;
            map_->productMap.Register(MapListener(this, &ProductObserver::OnMap));
        }
    }
    void OnRelease() override {
        if (stage_) stage_->stage.UnRegisterEvent(StageListener(this, &ProductObserver::OnStage));
        stage_.reset();
        if (map_) map_->productMap.UnRegisterEvent(MapListener(this, &ProductObserver::OnMap));
        map_.reset();
        watching = false;
    }

private:
    using StageListener = Vantor::Observables::Runtime::ObservableProperty<int32_t>::Listener;
    using ProductMap = decltype(::Core::Model::WorldV2::Element::ElementProductData::productMap);
    using MapListener = ProductMap::DetailListener;
    void WatchStage(const std::shared_ptr<ProductStageData>& stage) {
        watching = true;
        stage_ = stage;
        stage->stage.Register(StageListener(this, &ProductObserver::OnStage));
    }
    void OnMap(ProductMap&, const int32_t& key, const std::shared_ptr<ProductStageData>&, const std::shared_ptr<ProductStageData>& now) {
        if (key == Id() && !watching && now) WatchStage(now);
    }
    void OnStage(int32_t s) {
        if (!stageConfig) return;
        for (const auto& [id, cfg] : stageConfig->productStages)
            if (cfg && cfg->nextStage == s && cfg->isProductFlag) {
                Complete(*this);
                return;
            }
    }
    std::shared_ptr<ProductStageData> stage_;
    std::shared_ptr<::Core::Model::WorldV2::Element::ElementProductData> map_;
};

// The callback is taken by value so the coroutine owns a copy across the wait; a reference could
// dangle by the end of the frame.
engine::Task<void> Deliver(std::function<void()> callback) {
    co_await engine::EndOfFrame();
    if (callback) callback();
}

engine::Task<void> DeliverAndRelease(std::weak_ptr<WorldObserver> weak, std::function<void()> callback) {
    co_await engine::EndOfFrame();
    // Exceptions are caught and logged so that a throwing callback cannot skip the release below.
    try {
        if (callback) callback();
    } catch (const std::exception& e) {
        engine::Log::Warning(std::string("world observer: a completion threw (") + e.what() + "); the watcher is released");
    } catch (...) {
        engine::Log::Warning("world observer: a completion threw; the watcher is released");
    }
    // The watcher may have been released and destroyed during the wait or by the callback, in
    // which case the lock fails and nothing is left to do.
    if (auto w = weak.lock()) WorldObserverFactory::ReleaseObserver(w);
}

}  // namespace

WorldObserverFactory::Bundle& WorldObserverFactory::GetObserverBundle() {
    auto& user = GameData::User();
    if (!user.worldObserver) user.worldObserver = std::make_shared<Bundle>();
    return *user.worldObserver;
}

bool WorldObserverFactory::TryCreateObserver(ObserveKind kind, std::shared_ptr<WorldObserver>& watcher) {
    switch (kind) {
        case ObserveKind::Product: watcher = std::make_shared<ProductObserver>(); return true;
        case ObserveKind::Upgrade: watcher = std::make_shared<UpgradeObserver>(); return true;
        case ObserveKind::Take: watcher = std::make_shared<TakeObserver>(); return true;
        case ObserveKind::Exchange: watcher = std::make_shared<ExchangeObserver>(); return true;
        case ObserveKind::TileUnlock: watcher = std::make_shared<TileUnlockObserver>(); return true;
        case ObserveKind::BalanceChange: watcher = std::make_shared<BalanceChangeObserver>(); return true;
        default: watcher.reset(); return false;
    }
}

bool WorldObserverFactory::Observe(ObserveKind kind, int32_t id, std::function<void()> onComplete, std::shared_ptr<WorldObserver>& watcher) {
    if (!TryCreateObserver(kind, watcher)) {
        // For a kind with no watcher the callback runs immediately, inside this call, and the
        // caller gets false and a null watcher.
        if (onComplete) onComplete();
        return false;
    }
    GetObserverBundle().observers.push_back(watcher);
    watcher->Init(id, [onComplete] { Deliver(onComplete).Forget(); });
    return true;
}

void WorldObserverFactory::ObserveOnce(ObserveKind kind, int32_t id, std::function<void()> onComplete) {
    std::shared_ptr<WorldObserver> watcher;
    if (!TryCreateObserver(kind, watcher)) {
        if (onComplete) onComplete();
        return;
    }
    GetObserverBundle().observers.push_back(watcher);
    // The completion is stored in the watcher, so capturing a shared pointer there would make the
    // watcher own itself. The bundle's list is what keeps it alive after this function returns.
    std::weak_ptr<WorldObserver> weak = watcher;
    watcher->Init(id, [weak, onComplete] { DeliverAndRelease(weak, onComplete).Forget(); });
}

void WorldObserverFactory::ReleaseObserver(const std::shared_ptr<WorldObserver>& watcher) {
    if (!watcher) return;
    watcher->Release();
    auto& list = GetObserverBundle().observers;
    list.erase(std::remove(list.begin(), list.end(), watcher), list.end());
}
