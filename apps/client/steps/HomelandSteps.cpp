// The homeland's operations through the element dispatcher: a building's upgrade and a crop
// update's harvest, each sent in a batch, answered by the sandbox's homeland and printed with the
// player's stock and the element before and after.
#include <cstdint>
#include <limits>
#include <map>
#include <memory>
#include <string>

#include "apps/client/SandboxControl.h"
#include "apps/client/Session.h"
#include "apps/client/Steps.h"
#include "engine/core/Log.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandGame.h"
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

// The live home's dispatcher, as the player's taps reach it; the server's answers counted.
struct Land {
    std::shared_ptr<ElementOperateDispatcher> dispatcher;
    int32_t answers = 0;
    int32_t lastCode = 0;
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
                ++Get().answers;
                Get().lastCode = m.errcode();
            });
            Session::Get().leaveHomeland = [] { Get().Leave(); };
        }
        return true;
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

// Sends one request on the first frame, passes on the server's answer to it. When `done` holds
// (a returning player's record already past it) nothing is sent: the land would take the
// operation on before the server's refusal, which it keeps.
StepFn Operate(std::function<request::ElementOperateReq()> make, std::function<std::string()> before,
               std::function<std::string()> after, std::function<bool()> done = nullptr) {
    struct State {
        int32_t answersBefore = 0;
        std::string before;
    };
    auto state = std::make_shared<State>();
    return [=](StepRun& run) {
        Land& land = Land::Get();
        if (run.FirstFrame()) {
            if (!land.Enter()) return run.Fail(land.error);
            state->answersBefore = land.answers;
            state->before = before();
            if (done && done()) return run.Pass("already done: " + state->before);
            const auto req = make();
            land.dispatcher->Submit(req);
            land.dispatcher->Flush();
            engine::Log::Info("client: sent " + public_::ElementOperate_Name(req.behavior()) + " (" + state->before + ")");
            return StepResult::Running;
        }
        if (land.answers == state->answersBefore) return StepResult::Running;
        if (land.lastCode != 1) return run.Fail("the server refused it (code " + std::to_string(land.lastCode) + ")");
        return run.Pass(state->before + " -> " + after());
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
    return Operate([=] { return Request(public_::ElementOperateUpgrade, element, {{kWood, wood}, {kStone, stone}}); },
                   show, show, done);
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
    return Operate([=] { return Request(public_::ElementOperateCropUpdate, element, {}, {{0, int32_t(units)}}); }, show, show);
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
