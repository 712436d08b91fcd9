#include "game/gacha/ClawMachine.h"

#include <algorithm>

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

std::shared_ptr<DrawCardInfoBundle> ClawMachine::DrawConfig() {
    if (GivenConfig()) return GivenConfig();
    try {
        return ConfigLoader::LoadConfig<DrawCardInfoBundle>("draw_config");
    } catch (const std::exception& e) {
        engine::Log::Error(std::string("draw: draw_config does not load: ") + e.what());
        return nullptr;
    }
}

void ClawMachine::SetDrawConfig(std::shared_ptr<DrawCardInfoBundle> config) { GivenConfig() = std::move(config); }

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

void ClawMachine::ApplyDrawInfo(const response::DrawInfo& info) {
    auto& dict = DrawData().drawInfoDic;
    dict.Clear();
    auto config = DrawConfig();
    for (const auto& cost : info.drawinfo()) {
        const auto* rule = config ? config->drawShowCfg.Find(cost.drawshowrule()) : nullptr;
        if (!rule || !*rule) continue;
        if (!std::all_of(cost.costs().begin(), cost.costs().end(),
                         [](const public_::Item& c) { return c.count() >= 0 && ShopGoodsSync::IsValidItem(c); })) {
            engine::Log::Warning("draw: draw " + std::to_string(cost.drawid()) + " names no item, left out");
            continue;
        }
        const int32_t type = (*rule)->drawType;
        if (!dict.AsDictionary().ContainsKey(type)) dict.SetItem(type, {});
        auto draw = std::make_shared<DrawCardInfo>();
        draw->drawCnt = cost.drawcnt();
        draw->drawShowRule = cost.drawshowrule();
        draw->costs.assign(cost.costs().begin(), cost.costs().end());
        draw->drawId = cost.drawid();
        dict.AsDictionary().At(type).push_back(std::move(draw));
    }
    for (auto& [type, list] : dict.AsDictionary())
        std::stable_sort(list.begin(), list.end(), [](const DrawPtr& a, const DrawPtr& b) { return a->drawCnt < b->drawCnt; });
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish(DrawInfoChangedEvent{});
}

const std::vector<ClawMachine::DrawPtr>* ClawMachine::GetDraws(DrawType type) {
    return DrawData().drawInfoDic.AsDictionary().Find(int32_t(type));
}

bool ClawMachine::IsAffordable(const DrawPtr& draw) {
    if (!draw) return false;
    return draw->costs.empty() || GetPayableCost(draw) != nullptr;
}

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

ClawMachine::DrawPtr ClawMachine::GetFirstDraw(DrawType type) {
    const auto* draws = GetDraws(type);
    return draws && !draws->empty() ? draws->front() : nullptr;
}

public_::Item ClawMachine::GetFirstCost(DrawType type) {
    auto draw = GetFirstDraw(type);
    return draw && !draw->costs.empty() ? draw->costs.front() : public_::Item();
}

std::shared_ptr<DrawShowCfg> ClawMachine::GetShowConfig(DrawType type) {
    auto draw = GetFirstDraw(type);
    auto config = DrawConfig();
    if (!draw || !config) return nullptr;
    const auto* rule = config->drawShowCfg.Find(draw->drawShowRule);
    return rule ? *rule : nullptr;
}

void ClawMachine::RequestRandomReward(int32_t drawId) {
    request::ClawRandomRewardReq req;
    req.set_clawid(drawId);
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(kRandomReward, &req));
}

// ---- counter reward ----

std::shared_ptr<DrawCardInfoBundle> CounterReward::DrawConfig() { return ClawMachine::DrawConfig(); }
CounterRewardDataBundle& CounterReward::CounterData() { return ClawMachine::CounterData(); }

bool CounterReward::TryGetCounterData(int32_t id, std::shared_ptr<CounterRewardData>& data) {
    const auto* found = CounterData().claimCounterMap.AsDictionary().Find(id);
    if (!found || !*found) return false;
    data = *found;
    return true;
}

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

void CounterReward::RequestCounterReward(int32_t id, int64_t clawCount) {
    request::ClawCounterRewardReq req;
    req.set_id(id);
    req.set_clawcnt(clawCount);
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(kCounterReward, &req));
}
