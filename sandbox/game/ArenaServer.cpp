/*
 * Runs the server side of arena battles, ranks, layouts and seasons, keeping its own state and
 * mirroring it into the user's record. Handle takes the lock, drops repeated operations and passes
 * the request to a helper, which answers with an Outcome: packed changes for the client, a step
 * that applies the same values to the record, and messages. Deliver sends the changes before the
 * messages. Attach connects this to a GameServer and fills the record once at the start. A battle
 * opens in Start, which keeps both sides and the field as sent, and closes in Finish, which scores
 * against that copy.
 */
#include "sandbox/game/ArenaServer.h"

#include <algorithm>
#include <limits>

#include "data/datasync/DataSyncStartup.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Animal.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/game/GameServer.h"

namespace sandbox::game {

namespace {
constexpr int32_t kCrops = 6;
constexpr int32_t kCropHarvests = 3;
// An item key is id * 100 + type, so 101 is id 1 of type 1.
constexpr int32_t kCoinKey = 101;

using ItemRecord = Core::Model::Component::Item::Item;
using namespace Core::Model::Arena;

// Gives the MessagePack bytes as a string, the form a change's value takes.
template <class V>
std::string Pack(const V& value) {
    auto bytes = engine::MessagePackSerializer::Serialize(value);
    return std::string(bytes.begin(), bytes.end());
}

protocol::DataChangeItem Set(const std::string& pattern, std::string value) {
    protocol::DataChangeItem item;
    item.set_pattern(pattern);
    item.set_value(std::move(value));
    return item;
}

// Splits a key into its parts: 1301 becomes id 13, type 1. FieldYield joins them again the same
// way to look up scores, so the two must agree.
public_::Item MakeItem(int32_t key, int64_t count) {
    public_::Item item;
    item.set_id(key / 100);
    item.set_type(key % 100);
    item.set_count(count);
    return item;
}

int32_t ProductKey(int32_t crop) { return (11 + crop % 3) * 100 + 1; }  // 1101, 1201, 1301
int32_t ProductScore(int32_t crop) { return 1 + crop % 3; }

// Adds a step to the outcome's record update, after those already there. The earlier function is
// moved into the new one, so several helpers can each add their part and all run in the order
// added.
void Then(ArenaServer::Outcome& out, std::function<void(ArenaServer::UserData&)> step) {
    if (!out.apply) {
        out.apply = std::move(step);
        return;
    }
    out.apply = [first = std::move(out.apply), step = std::move(step)](ArenaServer::UserData& u) {
        first(u);
        step(u);
    };
}
}  // namespace

// Sets up the starting athletes (id to model), a layout of two of them and three opponents. Each
// id in `layout_` must be a key of `owned_`, because SelfPlayer looks the model up with at(),
// which throws on a missing id.
ArenaServer::ArenaServer(std::string selfId, int64_t now) : selfId_(std::move(selfId)), now_(now) {
    DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);  // record packing
    owned_ = {{7, 1001}, {8, 1002}, {9, 1003}, {11, 1004}};
    layout_ = {7, 8};
    opponents_ = {"901", "902", "903"};
}

// The one list of events this server answers. Attach uses it to pass over other requests, and
// Handle uses it before noting an operation, so a new event has to be added here as well as to
// Handle's dispatch.
bool ArenaServer::IsArenaEvent(const std::string& event) {
    static const std::set<std::string> events = {"arena.rank",          "arena.stage.rank",   "arena.guide.rank",
                                                 "arena.refresh.match.list", "arena.save.layout", "arena.battle.start",
                                                 "arena.battle.finish", "arena.period.reward.claim"};
    return events.count(event) != 0;
}

// Builds the same field on each call: one tile, three kinds of crop and six crops on it. The parts
// refer to each other by id: an element names its attribute, the attribute holds the product pool,
// and the calculation rule gives each product's score. FieldYield follows the same links, so an id
// changed in one place must change in the others.
response::ArenaBattleStartResp ArenaServer::Field() {
    response::ArenaBattleStartResp resp;
    resp.set_battletime(kBattleTime);
    auto* map = resp.mutable_mapdata();
    map->set_scalefactor(1.0f);
    auto* data = map->mutable_landdatav2();
    auto* info = map->mutable_landinfov2();
    info->set_themeid(1);
    auto& tile = (*info->mutable_tilemap())[1];
    tile.set_id(1);
    tile.set_attrid(1);
    for (float v : {0.f, 0.f, 0.f}) tile.add_worldpos(v);
    (*data->mutable_tilemap())[1].set_id(1);
    (*data->mutable_tilemap())[1].set_state(1);
    auto& tileAttr = (*map->mutable_tileattrmap())[1];
    tileAttr.set_attrid(1);
    tileAttr.set_modelid("tile_arena");
    // Attribute ids 100 to 102 stand for the three kinds, with products 1101, 1201 and 1301
    // scoring 1, 2 and 3.
    for (int32_t c = 0; c < 3; ++c) {
        auto& attr = (*map->mutable_eleattrmap())[100 + c];
        attr.set_attrid(100 + c);
        attr.set_modelid("crop_arena_" + std::to_string(c));
        attr.set_eletype(2);
        attr.mutable_productinfo()->set_productmaxcnt(kCropHarvests);
        auto* pool = attr.mutable_productinfo()->add_randompool();
        *pool->mutable_item() = MakeItem(ProductKey(c), 1);
        pool->set_weight(1);
        // Stage 1 yields the product and leads on to stage 2.
        auto& stage = (*attr.mutable_stageinfo()->mutable_productstages())[1];
        stage.set_stageid(1);
        stage.set_requiredoperate(1);
        stage.set_isproductflag(true);
        stage.set_nextstage(2);
        // Harvested out: the crop rests in a last stage without products, so the field exhausts.
        auto& rest = (*attr.mutable_stageinfo()->mutable_productstages())[2];
        rest.set_stageid(2);
        rest.set_nextstage(0);
        attr.mutable_initinfo()->set_initlv(1);
        attr.mutable_initinfo()->set_initstage(1);
        (*resp.mutable_calcrule()->mutable_itemscore())[ProductKey(c)].set_score(ProductScore(c));
    }
    for (int32_t e = 1; e <= kCrops; ++e) {
        // Crops 1 to 6 take attributes 100, 101, 102, 100, 101, 102, so each kind appears twice.
        const int32_t attrId = 100 + (e - 1) % 3;
        auto& d = (*data->mutable_elementmap())[e];
        d.set_id(e);
        d.set_attrid(attrId);
        d.mutable_levelstage()->set_lv(1);
        d.add_pos(e);
        d.add_pos(0);
        auto& i = (*info->mutable_elementinfomap())[e];
        i.set_id(e);
        i.set_attrid(attrId);
        i.set_tileid(1);
        // Crops stand two units apart in a row: crop 1 at x = 2, crop 4 at x = 8.
        for (float v : {float(e) * 2.f, 0.f, 3.f}) i.add_worldpos(v);
    }
    return resp;
}

// Gives the highest score the field can produce, which Finish uses as the cap for each side. Every
// element adds its best product's score times its harvest count. For the field above that is (1 +
// 2 + 3) * 2 crops * 3 harvests = 36.
int64_t ArenaServer::FieldYield(const response::ArenaBattleStartResp& resp) {
    const auto& map = resp.mapdata();
    int64_t total = 0;
    for (const auto& [id, element] : map.landinfov2().elementinfomap()) {
        auto attr = map.eleattrmap().find(element.attrid());
        // An element whose attribute is missing or has no product information adds nothing.
        if (attr == map.eleattrmap().end() || !attr->second.has_productinfo()) continue;
        const auto& product = attr->second.productinfo();
        // A product drawn from the pool may be any entry, so the best scoring one sets the limit;
        // an entry without a score counts 0.
        int64_t best = 0;
        for (const auto& entry : product.randompool()) {
            auto score = resp.calcrule().itemscore().find(entry.item().id() * 100 + entry.item().type());
            if (score != resp.calcrule().itemscore().end()) best = std::max<int64_t>(best, score->second.score());
        }
        total += best * std::max(0, product.productmaxcnt());
    }
    return total;
}

int32_t ArenaServer::RankScore(int32_t rank) { return 5000 - 10 * rank; }

// Board scores fall by 10 per rank, so the last rank still above `score` decides, and the player
// stands one below it. A tie shares the better place: 4980 is beaten only by rank 1's 4990, which
// gives rank 2. A score under the whole board gives kRankPlayers + 1.
int32_t ArenaServer::RankOfScore(int32_t score) const {
    int32_t rank = 1;
    for (int32_t r = 1; r <= kRankPlayers; ++r)
        if (RankScore(r) > score) rank = r + 1;
    return rank;
}

// Describes the player from the current layout, one athlete and one start position per id, placed
// one unit apart along x. It takes no lock itself; Start calls it while Handle holds the mutex.
response::MatchPlayer ArenaServer::SelfPlayer() const {
    response::MatchPlayer p;
    p.set_userid(selfId_);
    p.set_name("Player" + selfId_);
    p.set_score(score_);
    float x = 0;
    for (int32_t id : layout_) {
        auto* a = p.add_athletelist();
        a->set_id(id);
        a->set_modelid(owned_.at(id));
        a->set_star(1);
        a->set_power(100);
        (*a->mutable_attrmap())[1] = 3.5f;
        auto* pos = p.add_initposlist();
        for (float v : {x, 0.f, 0.f}) pos->add_worldpos(v);
        x += 1;
    }
    return p;
}

// Derives an opponent from the id alone, so the match list and the battle show the same name,
// score and power. The id must be numeric, since stoi throws otherwise; callers pass only ids from
// `opponents_`.
response::MatchPlayer ArenaServer::Opponent(const std::string& userId) const {
    response::MatchPlayer p;
    p.set_userid(userId);
    p.set_name("<b>Rival " + userId + "</b>");  // markup in a peer's name
    // For "901" the remainder of 901 by 7 is 5, so the score is 100 + 5 * 20 = 200.
    p.set_score(100 + std::stoi(userId) % 7 * 20);
    p.set_power(300);
    for (int32_t i = 0; i < 3; ++i) {
        auto* a = p.add_athletelist();
        a->set_id(i + 1);
        a->set_modelid(2001 + i);
        a->set_power(100);
        auto* pos = p.add_initposlist();
        for (float v : {float(i), 0.f, 10.f}) pos->add_worldpos(v);
        pos->set_worldrotate(180);
    }
    return p;
}

// Builds the season state from the current members, so it has to be called after they are changed.
// EndSeason and Claim both do so.
response::ArenaSync ArenaServer::Sync() const {
    response::ArenaSync sync;
    sync.set_state(rwdState_);
    auto* t = sync.mutable_arenatimeinfo();
    t->set_pid(pid_);
    // Times are in seconds around `now_`: the season began a day ago, ends in seven days and has
    // its off time a day before the end.
    t->set_start(now_ - 86400);
    t->set_end(now_ + 7 * 86400);
    t->set_offtime(now_ + 6 * 86400);
    sync.mutable_ticketinfo()->set_goodid(kTicketGoodsId);
    sync.mutable_ticketinfo()->set_ticketlimitcnt(kTicketLimit);
    sync.set_layoutlimit(kLayoutLimit);
    sync.set_maincareertype(1);
    return sync;
}

// Writes the whole arena state into the user's record, as the starting point for the later
// step-by-step changes. The arena and base data must exist, since both are dereferenced unchecked;
// only the animal bundle may be absent.
void ArenaServer::FillUser(UserData& user) const {
    std::lock_guard lock(mutex_);
    auto& arena = *user.arena;
    auto period = std::make_shared<ArenaPeriodData>();
    period->score.SetValue(score_);
    period->streakCnt.SetValue(streak_);
    arena.arenaPeriodInfo[pid_] = period;
    arena.lastPid.SetValue(pid_);
    auto layout = std::make_shared<ArenaLayoutData>();
    for (int32_t id : layout_) layout->layoutAnimalId.push_back(id);
    // Each athlete counts 100 power, the figure SelfPlayer gives each of them, so a layout of
    // three shows 300. SaveLayout uses the same sum.
    layout->layoutPower.SetValue(int32_t(layout_.size()) * 100);
    arena.layoutMap[1] = layout;
    arena.matchList.clear();
    for (const auto& id : opponents_) {
        const auto o = Opponent(id);
        auto m = std::make_shared<ArenaMatchPlayer>();
        m->userId = o.userid();
        m->name = o.name();
        m->playerScore = o.score();
        m->playerPower = o.power();
        arena.matchList.push_back(m);
    }
    auto ticket = std::make_shared<ItemRecord>();
    ticket->id = kTicketKey / 100;
    ticket->type = kTicketKey % 100;
    ticket->count = tickets_;
    user.baseData->items.SetItem(kTicketKey, ticket);
    // The athletes are the player's animals: the record owns them (an id it holds is kept).
    if (!user.animal) return;
    auto& bundle = *user.animal;
    // Starts from the record's own counter and rises to the highest athlete id, so the counter is
    // never lowered. With a counter of 5 and a highest athlete id of 11, it ends at 11.
    int32_t top = bundle.uniqueIncId.Value();
    for (const auto& [id, model] : owned_) {
        top = std::max(top, id);
        // An animal already in the record keeps its model, star and power; only missing ids are
        // created.
        if (bundle.animalMap.ContainsKey(id)) continue;
        auto a = std::make_shared<::Core::Model::Animal::AnimalData>();
        a->id = id;
        a->modelId = model;
        a->star = 1;
        a->power.SetValueWithoutEvent(100);
        bundle.animalMap.SetItem(id, std::move(a));
    }
    bundle.uniqueIncId.SetValueWithoutEvent(top);
}

// Code 1 marks success, and is what sets a reply apart from Error's messages. Messages that answer
// no request, such as the season sync, pass an empty operation.
ws_proto::GeneralMsgData ArenaServer::Reply(const std::string& event, const google::protobuf::MessageLite& body,
                                            const std::string& operation) const {
    ws_proto::GeneralMsgData m;
    m.set_event(event);
    m.set_data(body.SerializeAsString());
    m.set_errcode(1);
    m.set_optid(operation);
    return m;
}

ws_proto::GeneralMsgData ArenaServer::Error(const std::string& event, int32_t code, const std::string& operation) const {
    ws_proto::GeneralMsgData m;
    m.set_event(event);
    m.set_errcode(code);
    m.set_optid(operation);
    return m;
}

// Gives the season state and the battle log, newest entry first as `logs_` is kept.
std::vector<ws_proto::GeneralMsgData> ArenaServer::LoginPushes() const {
    std::lock_guard lock(mutex_);
    response::BattleLogInfoList logs;
    for (const auto& log : logs_) *logs.add_loglist() = log;
    logs.set_limit(20);
    return {Reply("game.arena.sync", Sync(), ""), Reply("game.arena.battle.log.sync", logs, "")};
}

// The entry for requests. It holds the mutex for the whole call, and the helpers it calls rely on
// that and take no lock themselves. A foreign event or a repeated operation gives an empty
// Outcome, for which Deliver sends nothing.
ArenaServer::Outcome ArenaServer::Handle(const std::string& operation, const std::string& event, const std::string& data) {
    std::lock_guard lock(mutex_);
    // The event is tested first, so a foreign event does not use up its operation. A request that
    // a helper later refuses has used it up, so a new attempt needs a new operation.
    if (!IsArenaEvent(event) || !operations_.insert(operation).second) return {};
    if (event == "arena.rank" || event == "arena.stage.rank") return Rank(event, data, operation);
    if (event == "arena.guide.rank") return ClanRank(data, operation);
    if (event == "arena.refresh.match.list") return Refresh(operation);
    if (event == "arena.save.layout") return SaveLayout(data, operation);
    if (event == "arena.battle.start") return Start(data, operation);
    if (event == "arena.battle.finish") return Finish(data, operation);
    // The one event of IsArenaEvent not matched above is "arena.period.reward.claim".
    return Claim(operation);
}

ArenaServer::Outcome ArenaServer::Rank(const std::string& event, const std::string& data, const std::string& operation) {
    Outcome out;
    request::ArenaRankReq req;
    if (!req.ParseFromString(data)) {
        out.messages.push_back(Error(event, kErrBadRequest, operation));
        return out;
    }
    response::GameplayRankResp resp;
    // Rounds up, so a partly filled last page counts: 45 players in pages of 20 would give (45 +
    // 19) / 20 = 3.
    const int32_t pages = (kRankPlayers + kPageSize - 1) / kPageSize;
    resp.set_page(req.page());
    resp.set_pagecount(pages);
    resp.set_sid(req.sid());
    // Pages count from 1. A page outside the range gets a normal reply with no rows, still
    // carrying the page count and the player's own row.
    if (req.page() >= 1 && req.page() <= pages) {
        const int32_t first = (req.page() - 1) * kPageSize + 1;
        // The second condition cuts the last page short when the players do not fill it.
        for (int32_t r = first; r < first + kPageSize && r <= kRankPlayers; ++r) {
            auto* row = resp.add_list();
            row->set_userid("p" + std::to_string(r));
            row->set_nickname("Player <" + std::to_string(r) + ">");
            row->set_rank(r);
            row->set_score(RankScore(r));
        }
    }
    auto* self = resp.mutable_self();
    self->set_userid(selfId_);
    self->set_nickname("Player" + selfId_);
    self->set_score(score_);
    self->set_rank(RankOfScore(score_));
    out.messages.push_back(Reply(event, resp, operation));
    return out;
}

// The whole clan board is a single page, so a request for another page gets a reply without rows.
// Scores fall by 1000 per rank, from 99000 at rank 1.
ArenaServer::Outcome ArenaServer::ClanRank(const std::string& data, const std::string& operation) {
    Outcome out;
    request::ArenaRankReq req;
    if (!req.ParseFromString(data)) {
        out.messages.push_back(Error("arena.guide.rank", kErrBadRequest, operation));
        return out;
    }
    response::GroupRankResp resp;
    resp.set_sid(req.sid());
    resp.set_page(req.page());
    resp.set_pagecount(1);
    if (req.page() == 1)
        for (int32_t r = 1; r <= kRankClans; ++r) {
            auto* row = resp.add_grouplist();
            row->set_rank(r);
            row->set_score(100000 - 1000 * r);
            if (r % 5 == 0) row->set_socialgroupinfo("\xff\xff\xff");  // does not decode
        }
    out.messages.push_back(Reply("arena.guide.rank", resp, operation));
    return out;
}

// Builds the match list once and uses it twice, packed for the client and in a step for the
// record, so both show the same opponents. Called after `opponents_` has its new ids.
void ArenaServer::AddMatchListChange(Outcome& out) const {
    std::vector<std::shared_ptr<ArenaMatchPlayer>> list;
    for (const auto& id : opponents_) {
        const auto o = Opponent(id);
        auto m = std::make_shared<ArenaMatchPlayer>();
        m->userId = o.userid();
        m->name = o.name();
        m->playerScore = o.score();
        m->playerPower = o.power();
        list.push_back(m);
    }
    Vantor::Observables::Runtime::ObservableList<std::shared_ptr<ArenaMatchPlayer>> packed;
    for (const auto& m : list) packed.push_back(m);
    out.changes.push_back(Set("arena.matchList", Pack(packed)));
    // The list is captured by value because the step runs later, when this function has returned.
    Then(out, [list](UserData& u) {
        u.arena->matchList.clear();
        for (const auto& m : list) u.arena->matchList.push_back(m);
    });
}

// Replaces all three opponents. Start accepts only ids in `opponents_`, so the former ones can no
// longer be challenged. At the limit nothing changes and an error is sent.
ArenaServer::Outcome ArenaServer::Refresh(const std::string& operation) {
    Outcome out;
    if (refreshes_ >= kRefreshLimit) {
        out.messages.push_back(Error("arena.refresh.match.list", kErrRefreshLimit, operation));
        return out;
    }
    ++refreshes_;
    ++matchRound_;
    // Each round takes the next three ids: round 1 gives 904 to 906 and round 2 gives 907 to 909,
    // following the 901 to 903 set at construction.
    for (int32_t i = 0; i < 3; ++i) opponents_[size_t(i)] = std::to_string(901 + matchRound_ * 3 + i);
    AddMatchListChange(out);
    out.messages.push_back(Reply("arena.refresh.match.list", response::ArenaSync(), operation));
    return out;
}

// Accepts an attack layout of owned, distinct athletes within the limit. Decoding failures and
// broken rules get the same error code, and `layout_` is replaced only after all checks pass.
ArenaServer::Outcome ArenaServer::SaveLayout(const std::string& data, const std::string& operation) {
    Outcome out;
    request::ArenaSaveLayoutReq req;
    bool ok = req.ParseFromString(data) && req.athleteids_size() <= kLayoutLimit &&
              req.layouttype() == public_::LayoutType_Attack;
    std::set<int32_t> seen;
    // Once `ok` is false the remaining ids are not looked at. The insert fails on an id given
    // twice.
    for (int32_t id : req.athleteids()) ok = ok && owned_.count(id) && seen.insert(id).second;
    if (!ok) {
        out.messages.push_back(Error("arena.save.layout", kErrBadLayout, operation));
        return out;
    }
    layout_.assign(req.athleteids().begin(), req.athleteids().end());
    ArenaLayoutData layout;
    for (int32_t id : layout_) layout.layoutAnimalId.push_back(id);
    layout.layoutPower.SetValue(int32_t(layout_.size()) * 100);
    out.changes.push_back(Set("arena.layoutMap.1", Pack(layout)));
    // A copy for the step, which must not read `layout_` later without the lock.
    const std::vector<int32_t> ids = layout_;
    Then(out, [ids](UserData& u) {
        auto l = std::make_shared<ArenaLayoutData>();
        for (int32_t id : ids) l->layoutAnimalId.push_back(id);
        l->layoutPower.SetValue(int32_t(ids.size()) * 100);
        u.arena->layoutMap[1] = l;
    });
    // The accepted request itself is sent back as the reply.
    out.messages.push_back(Reply("arena.save.layout", req, operation));
    return out;
}

// Reports the ticket count and recovery time together, since the second depends on the first.
// Callers change `tickets_` before calling.
void ArenaServer::AddTicketChange(Outcome& out) const {
    ItemRecord ticket;
    ticket.id = kTicketKey / 100;
    ticket.type = kTicketKey % 100;
    ticket.count = tickets_;
    out.changes.push_back(Set("baseData.items." + std::to_string(kTicketKey), Pack(ticket)));
    // Below the limit the next ticket is due an hour after `now_`; at the limit the time is 0,
    // meaning no recovery is running.
    const int64_t recover = tickets_ < kTicketLimit ? now_ + 3600 : 0;
    out.changes.push_back(Set("arena.ticketRecoverTime", Pack(recover)));
    Then(out, [ticket, recover](UserData& u) {
        u.baseData->items.SetItem(kTicketKey, std::make_shared<ItemRecord>(ticket));
        u.arena->ticketRecoverTime.SetValue(recover);
    });
}

// Reports score, streak, season id and best score in one go. It reads the members as they are, so
// Finish, PushDefenceLog and EndSeason call it after all their updates.
void ArenaServer::AddPeriodChange(Outcome& out) const {
    ArenaPeriodData period;
    period.score.SetValue(score_);
    period.streakCnt.SetValue(streak_);
    out.changes.push_back(Set("arena.arenaPeriodInfo." + std::to_string(pid_), Pack(period)));
    out.changes.push_back(Set("arena.lastPid", Pack(pid_)));
    out.changes.push_back(Set("arena.historyScore", Pack(history_)));
    // Plain copies, so the step applies exactly the values packed above even if the members change
    // before it runs.
    const int32_t pid = pid_, score = score_, streak = streak_, history = history_;
    Then(out, [pid, score, streak, history](UserData& u) {
        auto p = std::make_shared<ArenaPeriodData>();
        p->score.SetValue(score);
        p->streakCnt.SetValue(streak);
        u.arena->arenaPeriodInfo[pid] = p;
        u.arena->lastPid.SetValue(pid);
        u.arena->historyScore.SetValue(history);
    });
}

// Opens a battle against a listed opponent and spends a ticket. Only one battle can be open at a
// time.
ArenaServer::Outcome ArenaServer::Start(const std::string& data, const std::string& operation) {
    Outcome out;
    const char* event = "arena.battle.start";
    request::ArenaBattleStartReq req;
    int32_t code = 0;
    // The first failing check decides the error code. Nothing has been changed at this point, so a
    // refused start costs no ticket.
    if (!req.ParseFromString(data)) code = kErrBadRequest;
    else if (open_) code = kErrBattleOpen;
    else if (std::find(opponents_.begin(), opponents_.end(), req.otherid()) == opponents_.end()) code = kErrUnknownOpponent;
    else if (tickets_ <= 0) code = kErrNoTicket;
    if (code) {
        out.messages.push_back(Error(event, code, operation));
        return out;
    }
    --tickets_;
    auto battle = std::make_unique<Battle>();
    battle->id = "battle-" + std::to_string(++battleCounter_);
    battle->otherId = req.otherid();
    // The response sent to the client is kept with the battle. Finish takes the athletes and the
    // score cap from it, so a layout saved or opponents refreshed during the battle do not affect
    // the result.
    battle->resp = Field();
    battle->resp.set_battleid(battle->id);
    *battle->resp.mutable_self() = SelfPlayer();
    *battle->resp.mutable_other() = Opponent(req.otherid());
    AddTicketChange(out);
    out.messages.push_back(Reply(event, battle->resp, operation));
    // Stored last, because the lines above still use `battle`, which is empty after the move.
    open_ = std::move(battle);
    return out;
}

// Settles the open battle from the reported statistics, moves the score and adds a log entry.
// Replies go out as "game.arena.battle.finish", not under the request's own event name.
ArenaServer::Outcome ArenaServer::Finish(const std::string& data, const std::string& operation) {
    Outcome out;
    const char* event = "game.arena.battle.finish";
    request::ArenaBattleFinishReq req;
    if (!req.ParseFromString(data)) {
        out.messages.push_back(Error(event, kErrBadRequest, operation));
        return out;
    }
    // Looked up before the open battle, since a settled one is no longer open and would otherwise
    // be refused as unknown. Score, streak and log stay as they were.
    if (auto done = settled_.find(req.battleid()); done != settled_.end()) {
        out.messages.push_back(Reply(event, done->second, operation));  // settled once: the same reply
        return out;
    }
    if (!open_ || open_->id != req.battleid()) {
        out.messages.push_back(Error(event, kErrUnknownBattle, operation));
        return out;
    }
    // Taking the battle out and clearing `open_` ends it, so Start accepts a new one from here on.
    const Battle battle = std::move(*open_);
    open_.reset();
    const int64_t yield = FieldYield(battle.resp);
    // Each side's own athletes only; scores below 0 count 0; the total is capped by the field.
    auto total = [yield](const google::protobuf::Map<int32_t, public_::AnimalStatistics>& stats,
                         const response::MatchPlayer& side, response::BattleInfo& info) {
        std::set<int32_t> mine;
        for (const auto& a : side.athletelist()) mine.insert(a.id());
        int64_t sum = 0;
        for (const auto& [key, stat] : stats) {
            // An entry counts only if its map key equals the animal id inside it, so one athlete
            // cannot be counted under several keys.
            if (!mine.count(stat.animalid()) || key != stat.animalid()) continue;
            // The cap is applied at each addition: with a yield of 36, scores of 20 and 30 give
            // 36, not 50.
            sum = std::min<int64_t>(yield, sum + std::max(0, stat.score()));
            *info.add_animal() = stat;
        }
        info.set_totalscore(int32_t(std::min<int64_t>(sum, std::numeric_limits<int32_t>::max())));
        info.set_name(side.name());
        info.set_profile(side.profile());
        return sum;
    };
    response::ArenaFinishResp resp;
    const int64_t mine = total(req.self(), battle.resp.self(), *resp.mutable_self());
    const int64_t theirs = total(req.other(), battle.resp.other(), *resp.mutable_other());
    // A tie counts as a loss.
    const bool won = mine > theirs;
    const int32_t before = score_;
    // The score stops at 0, and the change reported below is the real difference: if a loss cost
    // 10, a player on 4 would go to 0 with a change of -4.
    score_ = won ? score_ + kWinScore : std::max(0, score_ - kLoseScore);
    // The best score only rises, and a new season does not reset it.
    history_ = std::max(history_, score_);
    streak_ = won ? streak_ + 1 : 0;
    ++settlements_;
    resp.set_beforescore(before);
    resp.set_afterscore(score_);
    resp.set_scorechange(score_ - before);
    resp.set_winstate(won ? 1 : 0);
    resp.set_finishtype(req.finishtype() == public_::ArenaFinshType_Exit ? public_::ArenaFinshType_Exit
                                                                         : public_::ArenaFinshType_Normal);
    // A win lists 50 coins and 10 of the kBpExpKey item; a loss lists only 3 of the latter.
    if (won) *resp.add_item() = MakeItem(kCoinKey, 50);
    *resp.add_item() = MakeItem(kBpExpKey, won ? 10 : 3);
    // Stored once the response is complete, because a repeated finish returns this copy as it is.
    settled_[battle.id] = resp;

    response::BattleLogInfo log;
    log.set_logtype(1);
    log.set_result(won ? 1 : 0);
    log.set_ts(now_);
    log.set_attackid(selfId_);
    log.mutable_selfinfo()->set_name(battle.resp.self().name());
    log.mutable_selfinfo()->set_scorechange(resp.scorechange());
    log.mutable_selfinfo()->set_beforescore(before);
    log.mutable_selfinfo()->set_totalracescore(resp.self().totalscore());
    log.mutable_otherinfo()->set_name(battle.resp.other().name());
    log.mutable_otherinfo()->set_totalracescore(resp.other().totalscore());
    // Newest entries go to the front, the order in which LoginPushes sends them.
    logs_.insert(logs_.begin(), log);

    AddPeriodChange(out);
    out.messages.push_back(Reply(event, resp, operation));
    out.messages.push_back(Reply("game.arena.battle.log.change", log, ""));
    return out;
}

// Grants the ended season's reward once. EndSeason sets the state to 1, which is the only state
// that can be claimed, and this moves it to 2, so a second claim is refused until another season
// ends.
ArenaServer::Outcome ArenaServer::Claim(const std::string& operation) {
    Outcome out;
    const char* event = "game.arena.period.claim";
    if (rwdState_ != 1) {
        out.messages.push_back(Error(event, kErrNotClaimable, operation));
        return out;
    }
    rwdState_ = 2;
    ++claims_;
    response::ArenaPeriodClaimResp resp;
    // The old score is the one EndSeason saved, the new one is the running season's. The coins
    // follow the old score: 150 points give 100 + 150 = 250.
    resp.set_oldscore(lastPeriodScore_);
    resp.set_newscore(score_);
    *resp.add_rewards() = MakeItem(kCoinKey, 100 + lastPeriodScore_);
    out.messages.push_back(Reply(event, resp, operation));
    // Built after the state became 2, so the client sees the reward as claimed.
    out.messages.push_back(Reply("game.arena.sync", Sync(), ""));
    return out;
}

// Records a battle in which the player was attacked. It is called from outside Handle, so it takes
// the lock itself, and the caller passes the Outcome on to Deliver. A change of 0 or more is
// logged as a win.
ArenaServer::Outcome ArenaServer::PushDefenceLog(const std::string& attackerName, int32_t scoreChange) {
    std::lock_guard lock(mutex_);
    Outcome out;
    const int32_t before = score_;
    // The score cannot fall below 0, and the log below gives the change that really took place,
    // not the one asked for.
    score_ = std::max(0, score_ + scoreChange);
    response::BattleLogInfo log;
    log.set_logtype(2);
    log.set_result(scoreChange >= 0 ? 1 : 0);
    log.set_ts(now_);
    log.set_attackid("attacker");
    log.mutable_selfinfo()->set_name("Player" + selfId_);
    log.mutable_selfinfo()->set_beforescore(before);
    log.mutable_selfinfo()->set_scorechange(score_ - before);
    log.mutable_otherinfo()->set_name(attackerName);
    logs_.insert(logs_.begin(), log);
    AddPeriodChange(out);
    out.messages.push_back(Reply("game.arena.battle.log.change", log, ""));
    return out;
}

// Closes the season: the score is saved for the reward and the reward made claimable, then a new
// season starts at zero.
ArenaServer::Outcome ArenaServer::EndSeason() {
    std::lock_guard lock(mutex_);
    Outcome out;
    // Must come before the score is cleared, since Claim computes the reward from it.
    lastPeriodScore_ = score_;
    rwdState_ = 1;
    ++pid_;
    score_ = 0;
    streak_ = 0;
    // The season id has already moved on, so this writes a zeroed entry under the new id and
    // leaves the ended season's entry in the record.
    AddPeriodChange(out);
    out.messages.push_back(Reply("game.arena.sync", Sync(), ""));
    return out;
}

// Fills the tickets to the limit, which also sets the recovery time to 0.
ArenaServer::Outcome ArenaServer::RefillTickets() {
    std::lock_guard lock(mutex_);
    Outcome out;
    tickets_ = kTicketLimit;
    AddTicketChange(out);
    return out;
}

// Time moves only through this call. Season times, log times and ticket recovery all use the value
// set here.
void ArenaServer::SetNow(int64_t now) {
    std::lock_guard lock(mutex_);
    now_ = now;
}

// Adds the record's animals to the athletes or updates their models. Ids are not removed, so every
// id in `layout_` keeps a model for SelfPlayer to find.
void ArenaServer::Own(const ::Core::Model::Animal::AnimalDataBundle& animals) {
    std::lock_guard lock(mutex_);
    for (const auto& [id, animal] : animals.animalMap)
        if (animal) owned_[id] = animal->modelId;
}

// Serves one user's arena requests on the server. The handler keeps references to this object and
// the server, so both must outlive it.
void ArenaServer::Attach(GameServer& server, int32_t userId) {
    server.AddEventHandler([this, &server, userId](int32_t from, const ws_proto::Req& req) {
        if (from != userId || !IsArenaEvent(req.sendmsgreq().event())) return;
        // Done before Handle, so an animal gained since the last request can be placed in a layout
        // at once.
        if (const auto user = server.User(userId); user && user->animal) Own(*user->animal);
        Deliver(server, userId, Handle(req.operation(), req.sendmsgreq().event(), req.sendmsgreq().data()));
    });
    server.Change(userId, [this](UserData& u) { FillUser(u); }, {});
}

// The record changes go out before the replies, so the client already has the new score or tickets
// when a reply arrives. The step runs only along with packed changes; an Outcome without them just
// sends its messages.
void ArenaServer::Deliver(GameServer& server, int32_t userId, const Outcome& out) {
    if (!out.changes.empty()) server.Change(userId, out.apply, out.changes, "game.arena.change");
    for (const auto& m : out.messages) server.Push(userId, m.event(), m.data(), m.errcode());
}

// LoginPushes releases the lock before the messages are sent, as it returns them by value.
void ArenaServer::PushLogin(GameServer& server, int32_t userId) {
    for (const auto& m : LoginPushes()) server.Push(userId, m.event(), m.data(), m.errcode());
}

// The getters take the lock so that they do not read a request half done; Layout gives a copy for
// the same reason.
int32_t ArenaServer::Score() const { std::lock_guard lock(mutex_); return score_; }
int32_t ArenaServer::Streak() const { std::lock_guard lock(mutex_); return streak_; }
int32_t ArenaServer::Tickets() const { std::lock_guard lock(mutex_); return tickets_; }
int32_t ArenaServer::Settlements() const { std::lock_guard lock(mutex_); return settlements_; }
std::vector<int32_t> ArenaServer::Layout() const { std::lock_guard lock(mutex_); return layout_; }
bool ArenaServer::BattleOpen() const { std::lock_guard lock(mutex_); return open_ != nullptr; }
int32_t ArenaServer::RewardState() const { std::lock_guard lock(mutex_); return rwdState_; }
int32_t ArenaServer::ClaimsGranted() const { std::lock_guard lock(mutex_); return claims_; }

}  // namespace sandbox::game
