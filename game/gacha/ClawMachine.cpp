/*
 * Keeps the draws the server offers in the player's data and answers what can be paid. A pushed
 * message is decoded by OnDrawInfo and handed to ApplyDrawInfo, which filters the draws by the
 * show rules of the configuration, groups them by type, sorts them by draw count and publishes an
 * event. The getters read that dictionary, so they find nothing until a first answer has been
 * applied. The counter reward lookups at the end share the same configuration and user data.
 */
#include "game/gacha/ClawMachine.h"

#include <algorithm>
#include <type_traits>
#include <utility>

#include "data/configurator/ConfigLoader.h"
#include "engine/core/Log.h"
#include "foundation/eventbus/EventBus.h"
#include "game/items/ItemStorageAccess.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/items/ItemKeys.h"
#include "game/items/CounterReward.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/activities/ActivityEvents.h"
#include "game/kit/StackDecoded.h"
#include "model/DrawArena.h"
#include "model/Social.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"

using namespace Core::Model::DrawCard;

namespace {
std::shared_ptr<DrawCardInfoBundle>& GivenConfig() {
    static std::shared_ptr<DrawCardInfoBundle> config;
    return config;
}
}  // namespace

// A configuration set by hand wins; otherwise the loader is asked on each call. A load that throws
// is logged and gives null, so callers check the result before use.
std::shared_ptr<DrawCardInfoBundle> ClawMachine::DrawConfig() {
    if (GivenConfig()) return GivenConfig();
    try {
        return ConfigLoader::LoadConfig<DrawCardInfoBundle>("draw_config");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("draw: draw_config does not load: ") + e.what());
        return nullptr;
    }
}

// Setting null hands DrawConfig back to the loader.
void ClawMachine::SetDrawConfig(std::shared_ptr<DrawCardInfoBundle> config) { GivenConfig() = std::move(config); }

// Dereferences the user's bundle without a check, so the user data must be set up before any draw
// method runs.
DrawCardDataBundle& ClawMachine::DrawData() { return *GameData::User().drawCardInfo; }
CounterRewardDataBundle& ClawMachine::CounterData() { return *GameData::User().rewardCounter; }

void ClawMachine::OnDrawInfo(const ws_proto::GeneralMsgData& message) {
    StackDecoded<response::DrawInfo> info;
    if (!info.Parse(message.data())) {
        engine::Log::Error("draw: " + message.event() + " does not decode");
        return;
    }
    ApplyDrawInfo(*info);
}

namespace {

using DrawConfigPtr = std::shared_ptr<DrawCardInfoBundle>;
using DrawLists = std::remove_cvref_t<decltype(std::declval<DrawCardDataBundle&>().drawInfoDic.AsDictionary())>;

// The show rule a draw names, when the configuration has it.
const std::shared_ptr<DrawShowCfg>* RuleOf(const response::DrawCostInfo& cost, const DrawConfigPtr& config) {
    const auto* rule = config ? config->drawShowCfg.Find(cost.drawshowrule()) : nullptr;
    // An entry that exists but holds a null pointer counts as missing, so callers may dereference
    // twice once this is not null.
    return rule && *rule ? rule : nullptr;
}

// True for a draw without costs, so a free draw is kept. One bad cost rejects the whole draw:
// counts 5 and -1 fail, while a count of 0 passes.
bool CostsNameItems(const response::DrawCostInfo& cost) {
    return std::all_of(cost.costs().begin(), cost.costs().end(),
                       [](const public_::Item& c) { return c.count() >= 0 && ShopGoodsSync::IsValidItem(c); });
}

// Only these four fields decide; a difference elsewhere in the message does not cause a rebuild.
bool SameItem(const public_::Item& a, const public_::Item& b) {
    return a.id() == b.id() && a.type() == b.type() && a.lv() == b.lv() && a.count() == b.count();
}

// Whether `lists` already holds what the answer makes of them: each shown draw, with its costs, at
// its place in its type's list (by draw count, in the answer's order among equal counts), and no
// other draw or empty list.
bool SameDraws(const response::DrawInfo& info, const DrawConfigPtr& config, const DrawLists& lists) {
    const auto& draws = info.drawinfo();
    size_t shown = 0;
    for (int i = 0; i < draws.size(); ++i) {
        const auto& cost = draws[i];
        const auto* rule = RuleOf(cost, config);
        // Must skip exactly what ApplyDrawInfo leaves out, or the totals compared at the end would
        // never match.
        if (!rule || !CostsNameItems(cost)) continue;
        ++shown;
        const int32_t type = (*rule)->drawType;
        const auto* list = lists.Find(type);
        if (!list) return false;
        // The place is the number of shown draws of this type that sort before this one. With draw
        // counts 10, 1, 10 the places are 1, 0, 2: the last draw has one smaller count and one
        // equal count ahead of it.
        size_t place = 0;
        for (int j = 0; j < draws.size(); ++j) {
            if (j == i) continue;
            const auto& other = draws[j];
            const auto* otherRule = RuleOf(other, config);
            if (!otherRule || (*otherRule)->drawType != type || !CostsNameItems(other)) continue;
            if (other.drawcnt() < cost.drawcnt() || (other.drawcnt() == cost.drawcnt() && j < i)) ++place;
        }
        if (place >= list->size()) return false;
        const auto& held = (*list)[place];
        // The sizes are compared before std::equal, which reads as many elements from the second
        // range as the first one has.
        if (!held || held->drawCnt != cost.drawcnt() || held->drawShowRule != cost.drawshowrule() ||
            held->drawId != cost.drawid() || held->costs.size() != size_t(cost.costs().size()) ||
            !std::equal(held->costs.begin(), held->costs.end(), cost.costs().begin(), SameItem))
            return false;
    }
    // Every shown draw was found at a place of its own, so equal totals mean that the lists hold
    // nothing else.
    size_t held = 0;
    for (const auto& [type, list] : lists) {
        if (list.empty()) return false;
        held += list.size();
    }
    return held == shown;
}

}  // namespace

// The configuration is fetched once, so that the comparison and the rebuild judge by the same
// rules. Without a configuration no draw has a rule, and the dictionary ends up empty.
void ClawMachine::ApplyDrawInfo(const response::DrawInfo& info) {
    auto& dict = DrawData().drawInfoDic;
    auto config = DrawConfig();
    // An answer that repeats what is held keeps the draws (and whoever holds them) as they are.
    if (!SameDraws(info, config, dict.AsDictionary())) {
        // A rebuild creates new draw objects. List pointers from GetDraws must not be kept across
        // it, while a held DrawPtr still keeps its old draw alive.
        dict.Clear();
        for (const auto& cost : info.drawinfo()) {
            const auto* rule = RuleOf(cost, config);
            if (!rule) continue;
            if (!CostsNameItems(cost)) {
                engine::Log::Warning("draw: draw " + std::to_string(cost.drawid()) + " names no item, left out");
                continue;
            }
            const int32_t type = (*rule)->drawType;
            // The list is created only once a draw is sure to go in, so no type is left with an
            // empty list.
            if (!dict.AsDictionary().ContainsKey(type)) dict.SetItem(type, {});
            auto draw = std::make_shared<DrawCardInfo>();
            draw->drawCnt = cost.drawcnt();
            draw->drawShowRule = cost.drawshowrule();
            draw->costs.assign(cost.costs().begin(), cost.costs().end());
            draw->drawId = cost.drawid();
            dict.AsDictionary().At(type).push_back(std::move(draw));
        }
        // The sort has to be stable: SameDraws expects equal counts in the answer's order, so the
        // two must change together.
        for (auto& [type, list] : dict.AsDictionary())
            std::stable_sort(list.begin(), list.end(), [](const DrawPtr& a, const DrawPtr& b) { return a->drawCnt < b->drawCnt; });
    }
    // Published even when the draws stayed as they were; listeners cannot take it as proof of a
    // difference.
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(DrawInfoChangedEvent{});
}

// Null when no draw of the type is held. The pointer leads into the dictionary, so use it at once.
const std::vector<ClawMachine::DrawPtr>* ClawMachine::GetDraws(DrawType type) {
    return DrawData().drawInfoDic.AsDictionary().Find(int32_t(type));
}

// A draw without costs is affordable although GetPayableCost returns null for it. Callers that
// need the cost itself must tell these two cases apart.
bool ClawMachine::IsAffordable(const DrawPtr& draw) {
    if (!draw) return false;
    return draw->costs.empty() || GetPayableCost(draw) != nullptr;
}

// Costs are alternatives, tried in order. With 5 of A or 100 of B asked and 3 A and 200 B held,
// the result is B. The pointer leads into the draw's own costs and is valid only as long as they
// are.
const public_::Item* ClawMachine::GetPayableCost(const DrawPtr& draw) {
    if (!draw) return nullptr;
    for (const auto& cost : draw->costs)
        if (ItemStorageAccess::GetCount(ItemKeys::KeyOf(cost)) >= cost.count()) return &cost;
    return nullptr;
}

bool ClawMachine::HasAffordableDraw(DrawType type) {
    const auto* draws = GetDraws(type);
    return draws && std::any_of(draws->begin(), draws->end(), [](const DrawPtr& d) { return IsAffordable(d); });
}

// The front is the draw with the smallest count, thanks to the sorting in ApplyDrawInfo.
ClawMachine::DrawPtr ClawMachine::GetFirstDraw(DrawType type) {
    const auto* draws = GetDraws(type);
    return draws && !draws->empty() ? draws->front() : nullptr;
}

// A default item stands for both no draw and a free draw.
public_::Item ClawMachine::GetFirstCost(DrawType type) {
    auto draw = GetFirstDraw(type);
    return draw && !draw->costs.empty() ? draw->costs.front() : public_::Item();
}

// Looks up the rule of the type's first draw only; later draws may name other rules.
std::shared_ptr<DrawShowCfg> ClawMachine::GetShowConfig(DrawType type) {
    auto draw = GetFirstDraw(type);
    auto config = DrawConfig();
    if (!draw || !config) return nullptr;
    const auto* rule = config->drawShowCfg.Find(draw->drawShowRule);
    return rule ? *rule : nullptr;
}

// Only queues the request. The cost is neither checked nor deducted here, so the caller checks
// first.
void ClawMachine::RequestRandomReward(int32_t drawId) {
    request::ClawRandomRewardReq req;
    req.set_clawid(drawId);
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(kRandomReward, &req));
}

// ---- counter reward ----

std::shared_ptr<DrawCardInfoBundle> CounterReward::DrawConfig() { return ClawMachine::DrawConfig(); }
CounterRewardDataBundle& CounterReward::CounterData() { return ClawMachine::CounterData(); }

// On false, `data` keeps its earlier value; the two lookups below treat their output the same way.
bool CounterReward::TryGetCounterData(int32_t id, std::shared_ptr<CounterRewardData>& data) {
    const auto* found = CounterData().claimCounterMap.AsDictionary().Find(id);
    if (!found || !*found) return false;
    data = *found;
    return true;
}

// The rewards are a plain list, so this is a linear search, and the first entry with the id wins.
bool CounterReward::TryGetCounterInfo(int32_t id, std::shared_ptr<CounterRewardInfo>& info) {
    auto config = DrawConfig();
    if (!config) return false;
    for (const auto& entry : config->counterReward)
        if (entry && entry->id == id) {
            info = entry;
            return true;
        }
    return false;
}

bool CounterReward::TryGetShowRule(int32_t ruleId, std::shared_ptr<CounterRewardRuleInfo>& rule) {
    auto config = DrawConfig();
    const auto* found = config ? config->counterRwdShowRule.Find(ruleId) : nullptr;
    if (!found || !*found) return false;
    rule = *found;
    return true;
}

// Sends both values as given, without comparing them with the configuration or the held counters.
void CounterReward::RequestCounterReward(int32_t id, int64_t clawCount) {
    request::ClawCounterRewardReq req;
    req.set_id(id);
    req.set_clawcnt(clawCount);
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(kCounterReward, &req));
}
