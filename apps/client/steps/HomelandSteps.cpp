// The homeland's operations through the element dispatcher: a building's upgrade and a crop
// update's harvest, each sent in a batch, answered by the sandbox's homeland and printed with the
// player's stock and the element before and after.
#include <cstdint>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/client/SandboxControl.h"
#include "apps/client/Session.h"
#include "apps/client/Steps.h"
#include "engine/core/Log.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/HomelandLogic.h"
#include "game/homeland/LandDetail.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/GameData.h"
#include "game/crafting/ui/CraftingRoad.h"
#include "model/Element.h"
#include "model/Item.h"
#include "model/Land.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "sandbox/game/HomelandScenario.h"
#include "sandbox/host/SandboxHost.h"

namespace client {

namespace {

constexpr int32_t kLandId = 1001, kPlayerRole = 106;
constexpr int32_t kWood = 201, kStone = 301;

// One operation of a batch as its answer names it: one response per operation, in order.
struct OperationKey {
    int32_t behaviour = 0, actor = 0, land = 0;
    bool operator==(const OperationKey&) const = default;
};

// A server's "element.operate.batch.v2" answer, numbered in the order it came.
struct BatchAnswer {
    uint64_t serial = 0;
    int32_t code = 0;
    std::string message;
    std::vector<OperationKey> operations;
};

// The live home's dispatcher, as the player's taps reach it; the server's latest answers kept.
struct Land {
    static constexpr size_t kKeptAnswers = 64;
    std::shared_ptr<ElementOperateDispatcher> dispatcher;
    std::deque<BatchAnswer> answers;
    uint64_t received = 0;
    uint64_t subscription = 0;
    std::string error;

    static Land& Get() {
        static Land land;
        return land;
    }
    bool Enter() {
        auto* game = dynamic_cast<HomelandGame*>(HomelandContext::Game);
        if (!game || !game->Live() || !game->Land() || game->Land()->LandId != kLandId)
            return Fail("the home (land " + std::to_string(kLandId) + ") is not entered");
        if (!HomelandContext::Dispatcher || !HomelandContext::Dispatcher->Attached())
            return Fail("the home's operations are not running");
        dispatcher = HomelandContext::Dispatcher;
        if (!subscription) {
            subscription = GameMessageRouter::Instance().Subscribe("element.operate.batch.v2", [](const ws_proto::GeneralMsgData& m) {
                Get().OnAnswer(m);
            });
            Session::Get().leaveHomeland = [] { Get().Leave(); };
        }
        return true;
    }
    void OnAnswer(const ws_proto::GeneralMsgData& m) {
        BatchAnswer a{++received, m.errcode(), m.errmsg(), {}};
        response::ElementOperateBatchResp batch;
        if (batch.ParseFromString(m.data()))
            for (const auto& r : batch.resplist()) a.operations.push_back({int32_t(r.behavior()), r.operatefromid(), r.landid()});
        answers.push_back(std::move(a));
        if (answers.size() > kKeptAnswers) answers.pop_front();
    }
    // The home keeps its dispatcher; what waits is sent.
    void Leave() {
        if (subscription) GameMessageRouter::Instance().Unsubscribe("element.operate.batch.v2", subscription);
        subscription = 0;
        if (dispatcher && dispatcher->Attached()) dispatcher->Flush();
        dispatcher.reset();
    }
    bool Fail(std::string why) {
        error = std::move(why);
        return false;
    }
};

// What one submitted operation did on the client and the batch that carried it to the server.
struct Submitted {
    bool applied = false;  // the local result names the element
    bool sent = false;
    std::vector<OperationKey> batch;
};

// Submits `req` (one element) through the dispatcher and sends what waits: the local result of
// the operation and the operations of the batch that left with it.
Submitted SubmitAndSend(ElementOperateDispatcher& dispatcher, const request::ElementOperateReq& req, int32_t element) {
    Submitted out;
    const OperationKey key{int32_t(req.behavior()), req.operatefromid(), req.landid()};
    const EventHandler<LocalOperateResultEvent> handler([&out, &req, element](const LocalOperateResultEvent& e) {
        if (!e.Resp || e.Resp->behavior() != req.behavior() || e.Resp->landid() != req.landid()) return;
        for (const auto& d : e.Resp->resplist()) out.applied |= d.id() == element;
    });
    EventBusObj* obj = EventBusObj::Instance();
    EngineEventBus* engineBus = obj ? obj->MyEventBus.Get() : nullptr;
    EventBus* bus = engineBus ? engineBus->Bus() : nullptr;
    if (bus) bus->Subscribe<LocalOperateResultEvent>(handler);
    auto previous = ElementOperateBatcher::onFlush;
    ElementOperateBatcher::onFlush = [&](const request::ElementOperateBatchReq& b) {
        if (previous) previous(b);
        bool carries = false;
        std::vector<OperationKey> ops;
        for (const auto& r : b.batchlist()) {
            ops.push_back({int32_t(r.behavior()), r.operatefromid(), r.landid()});
            carries |= ops.back() == key && r.operatemap().contains(element);
        }
        if (carries) out.sent = true, out.batch = std::move(ops);
    };
    dispatcher.Submit(req);
    dispatcher.Flush();
    ElementOperateBatcher::onFlush = previous;
    if (bus) bus->Unsubscribe<LocalOperateResultEvent>(handler);
    return out;
}

int64_t Held(int32_t key) {
    const auto& user = GameData::User();
    if (!user.baseData) return 0;
    const auto* held = user.baseData->items.Find(key);
    return held && *held ? (*held)->count : 0;
}

std::shared_ptr<Core::Model::WorldV2::Element::ElementData> Element(int32_t id) {
    const auto& pool = GameData::User().landPool;
    const auto* land = pool ? pool->detailMap.Find(kLandId) : nullptr;
    if (!land || !*land) return nullptr;
    const auto* e = (*land)->elementMap.Find(id);
    return e ? *e : nullptr;
}

std::string Stock() { return "wood " + std::to_string(Held(kWood)) + ", stone " + std::to_string(Held(kStone)); }

std::string Level(int32_t id) {
    auto e = Element(id);
    if (!e) return "missing";
    const int64_t end = e->levelStage->endTime.Value();
    return "lv " + std::to_string(e->levelStage->lv.Value()) + (end ? " (upgrading)" : "");
}

// Sends one request on the first frame and judges the server's answer to the batch that carried
// it. When `done` holds (a returning player's record already past it) nothing is sent: the land
// would take the operation on before the server's refusal, which it keeps. An element not on the
// land, or an operation the client's rules refuse (`refusal` names why), fails at once.
StepFn Operate(int32_t element, std::function<request::ElementOperateReq()> make, std::function<std::string()> before,
               std::function<std::string()> after, std::function<bool()> done = nullptr,
               std::function<std::string()> refusal = nullptr) {
    struct State {
        uint64_t answersBefore = 0;
        std::vector<OperationKey> batch;
        std::string before;
    };
    auto state = std::make_shared<State>();
    return [=](StepRun& run) {
        Land& land = Land::Get();
        if (run.FirstFrame()) {
            if (!land.Enter()) return run.Fail(land.error);
            state->before = before();
            if (done && done()) return run.Pass("already done: " + state->before);
            if (!Element(element)) return run.Fail("element " + std::to_string(element) + " is not on the land");
            const auto req = make();
            state->answersBefore = land.received;
            const Submitted sent = SubmitAndSend(*land.dispatcher, req, element);
            engine::Log::Info("client: sent " + public_::ElementOperate_Name(req.behavior()) + " (" + state->before + ")");
            if (refusal && !sent.applied) return run.Fail("refused on the client: " + refusal() + " (" + state->before + ")");
            if (!sent.sent) return run.Fail("the operation did not leave for the server (" + state->before + ")");
            state->batch = sent.batch;
            return StepResult::Running;
        }
        for (const auto& answer : land.answers) {
            if (answer.serial <= state->answersBefore || answer.operations != state->batch) continue;
            if (answer.code != 1)
                return run.Fail("the server refused its batch (code " + std::to_string(answer.code) +
                                (answer.message.empty() ? "" : ": " + answer.message) + "; " + state->before + " -> " + after() + ")");
            return run.Pass(state->before + " -> " + after());
        }
        return StepResult::Running;
    };
}

request::ElementOperateReq Request(public_::ElementOperate behaviour, int32_t element,
                                   const std::map<int32_t, int64_t>& invest = {},
                                   const std::map<int32_t, int32_t>& influence = {}) {
    request::ElementOperateReq r;
    r.set_behavior(behaviour);
    r.set_operatefromid(kPlayerRole);
    r.set_landid(kLandId);
    auto& info = (*r.mutable_operatemap())[element];
    info.set_eleid(element);
    for (const auto& [key, n] : invest) (*info.mutable_investmap())[key] = n;
    for (const auto& [slot, n] : influence) (*info.mutable_influencemap())[slot] = n;
    return r;
}

// {"step":"upgrade","element":107,"wood":80,"stone":20}: invests in a building's next level.
const StepRegistration kUpgrade{"upgrade", "upgrade a building", 10.0, [](const StepArgs& args) -> StepFn {
    const int32_t element = int32_t(args.Int("element", 107));
    const int64_t wood = args.Int("wood", 80), stone = args.Int("stone", 20);
    if (wood < 0 || stone < 0) throw ScriptError("\"wood\" and \"stone\" must not be negative");
    auto show = [element] { return "building " + std::to_string(element) + " " + Level(element) + ", " + Stock(); };
    // Past its first level or upgrading: an earlier session's upgrade.
    auto done = [element] {
        const auto e = Element(element);
        return e && e->levelStage && (e->levelStage->lv.Value() > 1 || e->levelStage->endTime.Value() != 0);
    };
    // The client's rules take nothing: nothing offered is held, or the building has no next level.
    auto refusal = [element, wood, stone] {
        if ((wood == 0 || Held(kWood) == 0) && (stone == 0 || Held(kStone) == 0))
            return std::string(wood == 0 && stone == 0 ? "nothing was offered" : "none of the offered wood and stone is held");
        return "building " + std::to_string(element) + " takes no investment at " + Level(element);
    };
    return Operate(element, [=] { return Request(public_::ElementOperateUpgrade, element, {{kWood, wood}, {kStone, stone}}); },
                   show, show, done, refusal);
}};

// {"step":"harvest","element":402,"units":2}: a crop update of a producer taking `units` of its
// first product slot: what its products give.
const StepRegistration kHarvest{"harvest", "harvest", 10.0, [](const StepArgs& args) -> StepFn {
    const int32_t element = int32_t(args.Int("element", 402));
    const int64_t units = args.Int("units", 2);
    if (units < 0 || units > std::numeric_limits<int32_t>::max()) throw ScriptError("\"units\" must be a count");
    auto items = [] {
        int64_t n = 0;
        for (const auto& [key, item] : GameData::User().baseData->items) n += item ? item->count : 0;
        return n;
    };
    auto show = [element, items] { return "element " + std::to_string(element) + ", " + std::to_string(items()) + " items held"; };
    return Operate(element, [=] { return Request(public_::ElementOperateCropUpdate, element, {}, {{0, int32_t(units)}}); }, show, show);
}};

// {"step":"plant","field":602,"recipe":2}: sows a field, lets the server's clock grow it, claims
// what it made; every line of the road (requests, acknowledgements, pushed paths, the queue) and
// the bag of the crop's item.
const StepRegistration kPlant{"plant", "plant a crop", 20.0, [](const StepArgs& args) -> StepFn {
    const int32_t field = int32_t(args.Int("field", 602));
    const int32_t recipe = int32_t(args.Int("recipe", 2));
    const int32_t crop = int32_t(args.Int("crop", 701));  // the item the recipe makes
    enum class Phase { Sow, Grow, Claim, Done };
    struct State {
        Phase phase = Phase::Sow;
        std::unique_ptr<CraftingRoad> road;
        std::string lines;
        void Add(const std::string& line) {
            engine::Log::Info("client: " + line);
            lines += (lines.empty() ? "" : "; ") + line;
        }
        void Poll() {
            for (const auto& line : road->Poll()) Add(line);
        }
    };
    auto state = std::make_shared<State>();
    return [=](StepRun& run) {
        State& s = *state;
        Land& land = Land::Get();
        if (run.FirstFrame()) {
            if (!land.Enter()) return run.Fail(land.error);
            s.road = std::make_unique<CraftingRoad>(kPlayerRole, field);
            s.Add(CraftingRoad::Bag(crop));
            s.Add(s.road->Plant(recipe, 1));
            return StepResult::Running;
        }
        s.Poll();
        if (!s.road->Answered()) return StepResult::Running;
        if (s.road->LastCode() != 1) return run.Fail(s.lines + " (refused)");
        if (s.phase == Phase::Sow) {
            s.Add(s.road->Queue());
            // The crop grows on the server's clock: the sandbox's is moved on; other servers take
            // their time, and the step ends with the sowing.
            const SandboxControl* control = run.Control();
            if (!control) {
                s.road.reset();
                return run.Pass(s.lines + "; growing on the server's clock");
            }
            control->ForPlayer("clock", {{"advance", 3600}});
            s.phase = Phase::Grow;
            return StepResult::Running;
        }
        if (s.phase == Phase::Grow) {
            if (!s.road->Ready()) return StepResult::Running;
            s.Add(s.road->Queue());
            s.Add(s.road->ClaimAll());
            s.phase = Phase::Claim;
            return StepResult::Running;
        }
        if (s.phase == Phase::Claim) {
            s.Add(s.road->Queue());
            s.Add(CraftingRoad::Bag(crop));
            s.phase = Phase::Done;
            s.road.reset();
            return run.Pass(s.lines);
        }
        return StepResult::Running;
    };
}};

const ValueRegistration kWoodValue{"wood", [] { return std::to_string(Held(kWood)); }};
const ValueRegistration kStoneValue{"stone", [] { return std::to_string(Held(kStone)); }};

}  // namespace

}  // namespace client
