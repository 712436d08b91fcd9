/*
 * Walks the player through a fixed series of map goals, each one a guide whose runner checks the
 * goal, points an arrow at the next thing to do and registers an observer for the change that
 * completes it. When a goal lacks resources, the arrow and observer go to a producer instead, and
 * the observer's callback enters the same goal function again with fresh counts. When the goal is
 * reached, the runner first finishes its guide and then lets RunFrom look for the next one. No
 * state is kept here: progress lives in the guide record, and the ids travel inside the callbacks.
 */
#include "game/guide/MapGuideChain.h"

#include <string>

#include "engine/core/Log.h"
#include "game/guide/ui/GuideCamera.h"
#include "game/items/ItemStorageAccess.h"
#include "game/survival/WorldObserverFactory.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementProductLogic.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/LandDetailExtensions.h"
#include "game/guide/GuideRunners.h"
#include "game/guide/GuideArrowManager.h"
#include "model/Component.h"
#include "model/Element.h"
#include "model/ElementConfig.h"
#include "model/Land.h"
#include "model/LandConfig.h"

namespace {

using GuideRunners::Call;

// Only state 1 counts as unlocked; a tile that cannot be found counts as locked.
bool TileUnlocked(int32_t tileId) {
    std::shared_ptr<homeland_model::TileData> tile;
    return LandDetailExtensions::TryGetTile(tileId, tile) && tile && tile->state == 1;
}

// In a production stage with a product left to make.
bool CanProduceNow(int32_t elementId) {
    std::shared_ptr<homeland_model::ProductStageData> stage;
    return ElementDataExtensions::TryGetProductStage(elementId, stage) && stage && !ElementProductLogic::IsAllTaken(*stage);
}

MapGuideChain::Counts ToCounts(const engine::Dictionary<int32_t, int64_t>& from) {
    MapGuideChain::Counts out;
    for (const auto& [k, v] : from) out.Set(k, v);
    return out;
}

// A template, so that the tile's and the level stage's invested maps can both be copied whatever
// their type. The result is a snapshot: later investments do not show in it, which is why each
// retry builds a new one.
template <class Obs>
MapGuideChain::Counts ObservedCounts(const Obs& from) {
    MapGuideChain::Counts out;
    for (const auto& [k, v] : from) out.Set(k, v);
    return out;
}

void GuideToResource201(std::function<void()> retry) {
    // The first producer is preferred while it still has something to collect or make; otherwise
    // the arrow goes to the second, without checking that one.
    const int32_t producer = CanProduceNow(24002) ? 24002 : 23602;
    WorldObserverFactory::ObserveOnce(ObserveKind::Product, producer, std::move(retry));
    GuideArrowManager::ShowArrow(producer, 3, 6);
}

void GuideToResource501(std::function<void()> retry) {
    const int32_t producer = CanProduceNow(24402) ? 24402 : 24202;
    WorldObserverFactory::ObserveOnce(ObserveKind::Product, producer, std::move(retry));
    GuideArrowManager::ShowArrow(producer, 1.5f, 6);
}

// Picks between two sources of item 101: exchanging goods the player already holds, or the bank
// when those would not cover the outstanding amount.
void GuideToResource101(int32_t target, int64_t outstanding, std::function<void()> retry) {
    std::shared_ptr<homeland_model::ElementInfoProfile> exchange;
    std::shared_ptr<homeland_model::ElementData> data;
    if (!ElementDataExtensions::TryGetElementData(104, data) || !data || !ElementDataExtensions::TryGetProfile(104, exchange) ||
        !exchange) {
        // Without the exchange element's data and profile nothing can be worked out, so the arrow
        // points at the goal itself.
        GuideArrowManager::ShowArrow(target, 0, 4);
        return;
    }
    // What the held goods would bring if all were exchanged. With 100 outstanding, 40 of item 101
    // in hand and 10 goods worth 6 each, the sum is 60 and 40 + 60 reaches 100, so the exchange is
    // enough; with 9 goods it is 94 and the bank is chosen.
    int64_t sum = 0;
    if (exchange->attr && exchange->attr->exchange)
        for (const auto& item : exchange->attr->exchange->exchangeInventory)
            if (item) sum += ItemStorageAccess::GetCount(item->exchangeId) * ElementQuery::GetExchangeRewardCount(*item);
    if (ItemStorageAccess::GetCount(101) + sum >= outstanding) {
        GuideArrowManager::ShowArrow(104, 4, 4);
        WorldObserverFactory::ObserveOnce(ObserveKind::Exchange, 104, std::move(retry));
        return;
    }
    // The first bank is used once it is built, else the second. The retry waits for a change of
    // that bank's balance.
    const int32_t bank = ElementQuery::IsBuilt(879802) ? 879802 : 882402;
    WorldObserverFactory::ObserveOnce(ObserveKind::BalanceChange, bank, std::move(retry));
    GuideArrowManager::ShowArrow(bank, 0, 3.5f);
}

// The base check and the tile's data in the current land.
class TilePresentCheck : public GuideUnlockCheck {
public:
    explicit TilePresentCheck(int32_t tile) : tile_(tile) {}
    bool CanStart(GuideType type) override {
        std::shared_ptr<homeland_model::TileData> tile;
        // The base conditions are tested first; the lookup runs only when they hold.
        return GuideUnlockCheck::CanStart(type) && LandDetailExtensions::TryGetTile(tile_, tile) && tile;
    }

private:
    int32_t tile_;
};

class ElementPresentCheck : public GuideUnlockCheck {
public:
    explicit ElementPresentCheck(int32_t element) : element_(element) {}
    bool CanStart(GuideType type) override {
        std::shared_ptr<homeland_model::ElementData> data;
        return GuideUnlockCheck::CanStart(type) && ElementDataExtensions::TryGetElementData(element_, data) && data;
    }

private:
    int32_t element_;
};

class TileUnlockRunner : public IGuideRunner {
public:
    explicit TileUnlockRunner(int32_t tile) : tile_(tile) {}
    void RunStep(int32_t, const GuideAction& s, const GuideAction& f) override {
        // The finish action must run first: all map goals share one layer, and the step-done
        // action may start the next of them, which would be refused while this guide still counts
        // as running. Both actions are captured by value because the callback can outlive this
        // call.
        auto done = [s, f] { Call(f), Call(s); };
        if (TileUnlocked(tile_)) return done();
        MapGuideChain::GuideToTileUnlock(tile_, done);
    }

private:
    int32_t tile_;
};

class ElementBuildRunner : public IGuideRunner {
public:
    explicit ElementBuildRunner(int32_t element) : element_(element) {}
    void RunStep(int32_t, const GuideAction& s, const GuideAction& f) override {
        auto done = [s, f] { Call(f), Call(s); };
        if (ElementQuery::IsBuilt(element_)) return done();
        MapGuideChain::GuideToElementBuild(element_, done);
    }

private:
    int32_t element_;
};

class ProductRunner : public IGuideRunner {
public:
    ProductRunner(GuideType type, int32_t element) : type_(type), element_(element) {}
    void RunStep(int32_t, const GuideAction&, const GuideAction& f) override {
        const GuideType type = type_;
        // The step-done action is not used here. After the finish, RunFrom is entered with this
        // guide's own type, finds it finished and no longer running, and moves on: 4001 leads to
        // 5001. The chain therefore continues even when the guide was started without a step-done
        // action.
        MapGuideChain::GuideToProduct(element_, [f, type] {
            Call(f);
            MapGuideChain::RunFrom(type);
        });
    }

private:
    GuideType type_;
    int32_t element_;
};

class AnimalFocusRunner : public IGuideRunner {
public:
    explicit AnimalFocusRunner(int32_t role) : role_(role) {}
    void RunStep(int32_t, const GuideAction&, const GuideAction& f) override {
        GuideCamera::FocusOnRole(role_);
        // Finishes at once, without waiting for the camera to arrive; the step-done action is not
        // called.
        Call(f);
    }

private:
    int32_t role_;
};


// The map guides: unlock a tile, build an element, or collect a product; and an animal's visit.
class MapTileGuide final : public FixedGuideDefinition {
public:
    MapTileGuide(GuideType type, int32_t tileId)
        : FixedGuideDefinition(type, GuideLayer::ThreeDEleUnlock, std::make_unique<TileUnlockRunner>(tileId),
                               std::make_unique<TilePresentCheck>(tileId)) {}
};
class MapBuildGuide final : public FixedGuideDefinition {
public:
    MapBuildGuide(GuideType type, int32_t elementId)
        : FixedGuideDefinition(type, GuideLayer::ThreeDEleUnlock, std::make_unique<ElementBuildRunner>(elementId),
                               std::make_unique<ElementPresentCheck>(elementId)) {}
};
class MapProductGuide final : public FixedGuideDefinition {
public:
    MapProductGuide(GuideType type, int32_t elementId)
        : FixedGuideDefinition(type, GuideLayer::ThreeDEleUnlock, std::make_unique<ProductRunner>(type, elementId)) {}
};
class AnimalGuide final : public FixedGuideDefinition {
public:
    // The camera layer differs from the map goals' layer, so an animal's visit is not held back by
    // a running goal.
    AnimalGuide(GuideType type, int32_t roleId)
        : FixedGuideDefinition(type, GuideLayer::ThreeDCamera, std::make_unique<AnimalFocusRunner>(roleId)) {}
};
}  // namespace

// Finds the first guide from the given type onwards that is not finished and tries to start it.
// With 1001 and 2001 finished and idle, a call with 1001 tries 3001.
void MapGuideChain::RunFrom(GuideType type) {
    for (int32_t t = static_cast<int32_t>(type);; t += 1000) {
        if (t >= kChainEnd) {
            GuideArrowManager::HideArrow();
            return;
        }
        const auto current = static_cast<GuideType>(t);
        if (!GuideManager::IsGuideFinished(current)) {
            // If the goal is already met, the runner calls back before TryRunStep returns, so
            // RunFrom can nest once per goal met in a row. A refused start ends the walk here;
            // later goals are not tried out of order.
            GuideManager::TryRunStep(current, 1, [t] { RunFrom(static_cast<GuideType>(t + 1000)); });
            return;
        }
        // A started guide is recorded as finished at once, so finished alone does not mean its
        // goal is reached. While it is still running the walk stops, and the guide's own callback
        // carries the chain on.
        if (GuideManager::IsGuideRunning(current)) return;
    }
}

void MapGuideChain::GuideToTileUnlock(int32_t tileId, std::function<void()> onDone) {
    // Retries come back through here, and the tile may have been unlocked since the last pass.
    if (TileUnlocked(tileId)) {
        if (onDone) onDone();
        return;
    }
    std::shared_ptr<homeland_model::TileData> tile;
    std::shared_ptr<homeland_model::TileInfoProfile> profile;
    if (!LandDetailExtensions::TryGetTile(tileId, tile) || !tile || !LandDetailExtensions::TryGetTileProfile(tileId, profile) ||
        !profile || !profile->basic)
        return;
    const Counts required = profile->basic->unlockCfg ? ToCounts(profile->basic->unlockCfg->requiredItems) : Counts{};
    const Counts invested = ObservedCounts(tile->investedResMap);
    // The retry holds its own copy of the id and the callback, so onDone survives any number of
    // rounds. Only when nothing is missing does the arrow move to the tile and the unlock itself
    // get observed.
    if (GuideToMissingResource(tileId, &invested, required, [tileId, onDone] { GuideToTileUnlock(tileId, onDone); })) {
        WorldObserverFactory::ObserveOnce(ObserveKind::TileUnlock, tileId, onDone);
        GuideArrowManager::ShowArrow(tileId, 0, 6);
    }
}

void MapGuideChain::GuideToElementBuild(int32_t elementId, std::function<void()> onDone) {
    if (ElementQuery::IsBuilt(elementId)) {
        if (onDone) onDone();
        return;
    }
    std::shared_ptr<homeland_model::ElementData> data;
    std::shared_ptr<homeland_model::ElementInfoProfile> profile;
    if (!ElementDataExtensions::TryGetElementData(elementId, data) || !data || !ElementDataExtensions::TryGetProfile(elementId, profile) ||
        !profile)
        return;
    const auto* level = profile->attr ? profile->attr->level.get() : nullptr;
    // The current level is also the index of the requirements for the next upgrade: level 0 reads
    // the first entry. An element without a level stage is treated as level 0 with nothing
    // invested.
    const int32_t lv = data->levelStage ? data->levelStage->lv.Value() : 0;
    // A level past the configured list stops this guidance (as a missing profile does).
    if (!level || lv < 0 || static_cast<size_t>(lv) >= level->levelV2.size() || !level->levelV2[static_cast<size_t>(lv)]) {
        engine::Log::Warning("guide: element " + std::to_string(elementId) + " has no level configuration for level " + std::to_string(lv));
        return;
    }
    const Counts required = ToCounts(level->levelV2[static_cast<size_t>(lv)]->requiredItems);
    const Counts invested = data->levelStage ? ObservedCounts(data->levelStage->investedResMap) : Counts{};
    if (GuideToMissingResource(elementId, &invested, required, [elementId, onDone] { GuideToElementBuild(elementId, onDone); })) {
        WorldObserverFactory::ObserveOnce(ObserveKind::Upgrade, elementId, onDone);
        GuideArrowManager::ShowArrow(elementId, 4, 6);
    }
}

void MapGuideChain::GuideToProduct(int32_t elementId, std::function<void()> onDone) {
    GuideArrowManager::ShowArrow(elementId, 4, 4);
    WorldObserverFactory::ObserveOnce(ObserveKind::Product, elementId, std::move(onDone));
}

bool MapGuideChain::GuideToMissingResource(int32_t targetId, const Counts* invested, const Counts& required,
                                           std::function<void()> retry) {
    for (const auto& [key, count] : required) {
        const int64_t* given = invested ? invested->Find(key) : nullptr;
        // Needing 50 with 20 invested leaves 30, so holding 30 is enough. An item without an
        // invested entry counts as 0 invested.
        const int64_t outstanding = count - (given ? *given : 0);
        if (ItemStorageAccess::GetCount(key) >= outstanding) continue;
        if (key == 501) {
            // Moving the retry inside the loop is sound because the function returns right after
            // the first missing item.
            GuideToResource501(std::move(retry));
        } else if (key == 201) {
            GuideToResource201(std::move(retry));
        } else if (key == 101) {
            GuideToResource101(targetId, outstanding, std::move(retry));
        }
        return false;
    }
    return true;
}

void MapGuideChain::AppendDefinitions(std::vector<std::unique_ptr<GuideDefinition>>& rows) {
    enum Kind { Tile, Product, Build };
    struct Goal {
        int32_t type;
        Kind kind;
        int32_t target;
    };
    // The types must keep their spacing of 1000, since RunFrom reaches the next goal by adding
    // 1000 and does not read this table.
    static constexpr Goal kGoals[] = {
        {1001, Tile, 1701},  {2001, Tile, 701},   {3001, Tile, 2701},    {4001, Product, 22602},
        {5001, Tile, 3301},  {6001, Tile, 3201},  {7001, Tile, 901},     {8001, Build, 103},
        {9001, Tile, 401},   {10001, Tile, 1801}, {11001, Tile, 201},    {12001, Build, 203},
        {13001, Tile, 3001}, {14001, Tile, 6301}, {15001, Tile, 5501},   {16001, Tile, 6201},
    };
    for (const auto& g : kGoals) {
        const auto type = static_cast<GuideType>(g.type);
        if (g.kind == Tile) rows.push_back(std::make_unique<MapTileGuide>(type, g.target));
        else if (g.kind == Build) rows.push_back(std::make_unique<MapBuildGuide>(type, g.target));
        else rows.push_back(std::make_unique<MapProductGuide>(type, g.target));
    }
    // These types end in 002, so the chain, which starts at 1001, never steps onto them.
    static constexpr std::pair<int32_t, int32_t> kAnimals[] = {{1002, 103}, {2002, 203}, {3002, 403}, {4002, 303}, {5002, 1203}};
    for (const auto& [type, role] : kAnimals) rows.push_back(std::make_unique<AnimalGuide>(static_cast<GuideType>(type), role));
}
