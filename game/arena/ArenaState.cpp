/*
 * Decodes the server's arena pushes into the arena objects of the player's record, and answers
 * queries from that record, the item storages and the configured stage table. The table and the
 * claim flag live in function-local statics outside the record, so they persist across a change of
 * user until Reset runs. The report's red dot follows from comparing log times with the seen time
 * kept in UserStorage, which MarkBattleLogsSeen writes. Requests are only queued here; their
 * results come back as separate messages.
 */
#include "game/arena/ArenaState.h"

#include <algorithm>

#include "data/configurator/ConfigLoader.h"
#include "engine/core/Log.h"
#include "game/items/ItemStorageSet.h"
#include "game/app/RedDotService.h"
#include "game/items/ItemStorageOps.h"
#include "game/app/ServerClock.h"
#include "game/app/EventRequestFactory.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/app/UserStorage.h"
#include "model/Animal.h"
#include "model/DrawArena.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "protocol/model/arena/ArenaBattleReportDataUtil.h"
#include "protocol/model/component/utils/IPeriodModelUtils.h"
#include "protocol/model/component/utils/RangeModelUtils.h"

using namespace Core::Model::Arena;

namespace {
// Null means not loaded yet or forgotten; the next Config call then tries to load the table.
std::shared_ptr<ArenaCfgBundle>& ConfigSlot() {
    static std::shared_ptr<ArenaCfgBundle> config;
    return config;
}
// True from a sent claim until its reply or Reset.
bool& ClaimFlag() {
    static bool inFlight = false;
    return inFlight;
}

// The handlers that decode return on false before touching the record, so a malformed push leaves
// the earlier data as it was.
template <class T>
bool Decode(const ws_proto::GeneralMsgData& message, T& out) {
    if (out.ParseFromString(message.data())) return true;
    engine::Log::Error("arena message " + message.event() + " dropped: its data does not decode");
    return false;
}
}  // namespace

ArenaDataBundle& ArenaState::ArenaData() { return *GameData::User().arena; }
Core::Model::Arena::ArenaInfo& ArenaState::ArenaInfo() { return *GameData::User().arenaInfo; }
BattleReportData& ArenaState::BattleReport() { return *GameData::User().arenaBattleReport; }

// The result is never null, so callers dereference it unchecked. The empty fallback is not stored
// in the slot, which is what lets a later call try the load again.
std::shared_ptr<ArenaCfgBundle> ArenaState::Config() {
    auto& slot = ConfigSlot();
    if (!slot) {
        slot = ConfigLoader::LoadConfig<ArenaCfgBundle>(kConfigModel);
        if (!slot) return std::make_shared<ArenaCfgBundle>();  // absent: asked again next time
    }
    return slot;
}

// Passing null empties the slot, so the next Config call loads the table itself.
void ArenaState::SetConfig(std::shared_ptr<ArenaCfgBundle> config) { ConfigSlot() = std::move(config); }

bool ArenaState::IsInActivePeriod() {
    return Core::Model::Component::Utils::IPeriodModelUtils::InActivePeriod(*ArenaInfo().arenaPeriod, ServerClock::Now());
}

int64_t ArenaState::TicketCount() {
    int64_t count = 0;
    for (auto* storage : ItemStorageSet::FromUser(GameData::User()).All())
        if (storage) count += ItemStorageOps::GetCount(*storage, kTicketKey);
    return count;
}

int32_t ArenaState::GetStageIndex(int32_t score) {
    const auto config = Config();
    int32_t found = -1;
    // The scan goes on after a hit, so the higher index wins where ranges overlap: a score held by
    // entries 1 and 2 gives 2. Null entries are skipped but still take up an index.
    for (size_t i = 0; i < config->arenaStage.size(); ++i) {
        const auto& stage = config->arenaStage[i];
        if (stage && Core::Model::Component::Utils::RangeModelUtils::InRange(*stage, score)) found = int32_t(i);
    }
    return found;
}

std::shared_ptr<ArenaStage> ArenaState::GetStage(int32_t score) {
    const int32_t index = GetStageIndex(score);
    // An index of 0 or more can only come from a table kept in the slot, so this second Config
    // call returns that same table and the index fits it.
    return index < 0 ? nullptr : Config()->arenaStage[size_t(index)];
}

std::vector<public_::Item> ArenaState::GetPeriodRewards(int32_t score) {
    const auto stage = GetStage(score);
    return stage ? stage->periodRewards : std::vector<public_::Item>{};
}

int32_t ArenaState::GetLastPeriodScore() {
    auto& data = ArenaData();
    const auto* entry = data.arenaPeriodInfo.Find(data.lastPid.Value());
    // A missing entry and a null one both give 0, which a caller cannot tell from a real score of
    // 0.
    return entry && *entry ? (*entry)->score.Value() : 0;
}

int32_t ArenaState::GetLastPeriodStreak() {
    auto& data = ArenaData();
    const auto* entry = data.arenaPeriodInfo.Find(data.lastPid.Value());
    return entry && *entry ? (*entry)->streakCnt.Value() : 0;
}

int32_t ArenaState::GetSeenBattleLogTs() { return UserStorage::GetInt(kSeenLogKey, 0); }

// With no logs the seen time becomes 0, so a later log of type 2 with a positive time lights the
// dot again.
void ArenaState::MarkBattleLogsSeen() {
    SetBattleLogRedDot(false);
    const auto& logs = BattleReport().LogList;
    // The setting is 32-bit: the time is kept as its low 32 bits.
    UserStorage::SetInt(kSeenLogKey, logs.empty() ? 0 : static_cast<int32_t>(logs.front().ts()));
}

void ArenaState::SetBattleLogRedDot(bool shown) {
    RedDotService::Instance().SetCount(RedDotPaths::ArenaReport, shown ? 1 : 0, false);
}

void ArenaState::OnArenaSync(const ws_proto::GeneralMsgData& message) {
    response::ArenaSync sync;
    if (!Decode(message, sync)) return;
    auto& info = ArenaInfo();
    // The period is built as a new object and swapped in whole, so anyone still holding the
    // previous one keeps its old values.
    auto period = std::make_shared<ArenaPeriod>();
    period->pid = sync.arenatimeinfo().pid();
    period->startTime = sync.arenatimeinfo().start();
    period->endTime = sync.arenatimeinfo().end();
    period->offTime = sync.arenatimeinfo().offtime();
    info.arenaPeriod = std::move(period);
    info.ticketGoodsId = sync.ticketinfo().goodid();
    info.ticketLimitCnt = sync.ticketinfo().ticketlimitcnt();
    // MaxLayoutLimit can be changed at run time; the inner max keeps the upper bound from falling
    // below 0, which std::clamp does not allow. With the default of 20, an announced 25 becomes 20
    // and -3 becomes 0.
    const int32_t limit = std::clamp(sync.layoutlimit(), 0, std::max(0, MaxLayoutLimit));
    if (limit != sync.layoutlimit())
        engine::Log::Warning("arena layout limit " + std::to_string(sync.layoutlimit()) + " bounded to " + std::to_string(limit));
    info.layoutLimit = limit;
    info.mainCareerType = sync.maincareertype();
    info.rwdState.SetValue(sync.state());  // last: its listeners read the rest
}

void ArenaState::OnBattleLogSync(const ws_proto::GeneralMsgData& message) {
    response::BattleLogInfoList list;
    if (!Decode(message, list)) return;
    ArenaBattleReportDataUtil::Parse(BattleReport(), list);
    const int64_t seen = GetSeenBattleLogTs();
    // The full list decides the dot both ways, lighting it or putting it out. With a seen time of
    // 100, a type 2 log at 101 lights it and one at 100 does not.
    bool unseen = false;
    for (const auto& log : list.loglist())
        if (log.logtype() == 2 && log.ts() > seen) unseen = true;
    SetBattleLogRedDot(unseen);
}

void ArenaState::OnBattleLogChange(const ws_proto::GeneralMsgData& message) {
    response::BattleLogInfo log;
    if (!Decode(message, log)) return;
    ArenaBattleReportDataUtil::ParseOne(BattleReport(), log);
    // Logs of other types still go to the report above but leave the dot alone.
    if (log.logtype() != 2) return;
    // A log not newer than the one seen leaves the dot as it is (a lit dot stays lit).
    if (GetSeenBattleLogTs() < static_cast<int32_t>(log.ts())) SetBattleLogRedDot(true);
}

void ArenaState::OnPeriodClaimReply(const ws_proto::GeneralMsgData&) { ClaimFlag() = false; }

bool ArenaState::ClaimPeriodReward() {
    if (ClaimFlag()) return false;
    // Raised before the request is queued, so a second call is refused from this point on.
    ClaimFlag() = true;
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(kClaimEvent));
    return true;
}

bool ArenaState::ClaimInFlight() { return ClaimFlag(); }

void ArenaState::RefreshMatchList(std::function<void()> onGiveUp) {
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(kRefreshEvent), std::move(onGiveUp));
}

void ArenaState::SaveLayout(const std::vector<int32_t>& athleteIds) {
    request::ArenaSaveLayoutReq req;
    // The ids are sent in the order given, unfiltered.
    for (int32_t id : athleteIds) req.add_athleteids(id);
    req.set_layouttype(public_::LayoutType_Attack);
    RequestSender::Instance().Enqueue(EventRequestFactory::Create(kSaveLayoutEvent, &req));
}

// The player's record, the stored seen time and the red dot are left as they are.
void ArenaState::Reset() {
    ClaimFlag() = false;
    ConfigSlot().reset();
}
