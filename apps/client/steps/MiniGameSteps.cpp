// The mini-games: the race from the phone's mini-game list, ridden with the stick held towards a
// guide on the track until the result panel shows (the settle request, the server's score, the
// panel and the bag, then back to the land); photo mode at the homeland's perched birds and
// fishing at its pond, a crafting job at its workshop, the go-to guidance of an item, a friend's
// gift and a decoration's skin on its land, on the birds' own homeland scene.
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>

#include "apps/client/Session.h"
#include "apps/client/Steps.h"
#include "engine/core/Log.h"
#include "game/classes2/ItemStorageAccess.h"
#include "game/classes1/guide/GoToRoad.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/crafting/CraftingSteps.h"
#include "game/homeland/exposure/ExposureGiftRoad.h"
#include "game/survivalworld/MapEntity.h"
#include "game/survivalworld/map/DecorationEntity.h"
#include "sandbox/game/BirdRoad.h"
#include "sandbox/game/HomelandScenario.h"
#include "sandbox/game/RaceRoad.h"
#include "sandbox/host/SandboxHost.h"

namespace client {

namespace {

constexpr int32_t kCoinKey = 101;

const StepRegistration kRace{"race", "race", 300.0, [](const StepArgs&) -> StepFn {
    return [](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the race with");
        std::string lines;
        auto print = [&lines](const std::string& line) {
            engine::Log::Info("client: " + line);
            lines += (lines.empty() ? "" : "; ") + line;
        };
        sandbox::RaceRoad road([] { Session::Get().frame(); }, print);
        const auto report = road.Play();
        const bool back = road.Exit();
        if (!report.ok) return run.Fail(report.error + " (" + lines + ")");
        if (!back) return run.Fail("no way back from the race (" + lines + ")");
        return run.Pass(lines);
    };
}};

// The birds' road, kept from the photo through the crafting to the fish; left at the session's stop.
std::unique_ptr<sandbox::BirdRoad>& Birds() {
    static std::unique_ptr<sandbox::BirdRoad> road;
    return road;
}

// What the birds' road printed during the current step.
std::string& Printed() {
    static std::string printed;
    return printed;
}

void Print(const std::string& line) {
    engine::Log::Info("client: " + line);
    Printed() += (Printed().empty() ? "" : "; ") + line;
}

// The birds' homeland scene, entered on first use (the homeland's operations left, for the
// scene has its own); null when it cannot be entered.
sandbox::BirdRoad* BirdScene() {
    auto& road = Birds();
    if (road) return road.get();
    Session::Get().LeaveHomeland();
    road = std::make_unique<sandbox::BirdRoad>([] { Session::Get().frame(); }, &Print);
    Session::Get().atStop.push_back([] {
        if (auto& r = Birds()) r->Exit();
        Birds().reset();
    });
    if (road->Enter()) return road.get();
    road.reset();
    return nullptr;
}

// Runs one call of the birds' road in the step's first frame (the road runs its own frames);
// passes with what it printed.
StepFn BirdStep(bool (sandbox::BirdRoad::*call)(), bool leaveAfter) {
    return [call, leaveAfter](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the birds with");
        Printed().clear();
        sandbox::BirdRoad* road = BirdScene();
        if (!road) return run.Fail("the birds' homeland cannot be entered: " + Printed());
        const bool ok = (road->*call)();
        if (leaveAfter) {
            road->Exit();
            Birds().reset();
        }
        if (!ok) return run.Fail(Printed());
        return run.Pass(Printed());
    };
}

// {"step":"goto","item":1}: where the guidance of the item's source leads (the element it points
// at, the dialog it opens or its tip).
const StepRegistration kGoTo{"goto", "guide to an item's source", 10.0, [](const StepArgs& args) -> StepFn {
    const int64_t item = args.Int("item");
    if (item <= 0 || item > INT32_MAX) throw ScriptError("\"item\" must be an item key");
    return [item](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the guidance with");
        Printed().clear();
        if (!BirdScene()) return run.Fail("the birds' homeland cannot be entered: " + Printed());
        const std::string line = GoToRoad::GoToSource(int32_t(item));
        engine::Log::Info("client: " + line);
        if (line.ends_with(": nothing")) return run.Fail(line);
        return run.Pass(line);
    };
}};

const StepRegistration kPhoto{"photo", "photograph birds", 120.0,
                              [](const StepArgs&) -> StepFn { return BirdStep(&sandbox::BirdRoad::Photo, false); }};

// {"step":"craft","workshop":307,"recipe":1}: walks into the workshop and drops the recipe on its
// queue, runs the clocks to the job's end (the embedded sandbox's clock moved on with the game's),
// walks in again to claim it; each call's line (requests, answers, queue, bag).
const StepRegistration kCraft{"craft", "craft at a workshop", 120.0, [](const StepArgs& args) -> StepFn {
    const int32_t workshop = int32_t(args.Int("workshop", 307));
    const int32_t recipe = int32_t(args.Int("recipe", 1));
    return [workshop, recipe](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the workshop with");
        Printed().clear();
        sandbox::BirdRoad* road = BirdScene();
        if (!road) return run.Fail("the homeland scene cannot be entered: " + Printed());
        HomelandGame* game = road->Game();
        if (!game) return run.Fail("no homeland scene");
        const CraftingSteps::Advance advance = [](float seconds) {
            for (int i = 0, n = int(seconds * 60.0f + 0.5f); i < n; ++i) Session::Get().frame();
        };
        const std::string start = CraftingSteps::Start(*game, workshop, recipe, advance);
        Print(start);
        if (start.find(", answered code 1") == std::string::npos) return run.Fail(Printed());
        sandbox::SandboxHost* host = run.Sandbox();
        CraftingSteps::MoveServerClock move;
        if (host)
            move = [host](int64_t seconds) {
                auto& homeland = host->Homeland();
                homeland.SetNow(host->Game(), sandbox::SandboxHost::kFirstGuest, homeland.Now() + seconds);
            };
        else if (CraftingSteps::SecondsLeft(workshop) > 0)
            return run.Pass(Printed() + "; crafting on the server's clock");
        Print(CraftingSteps::Finish(workshop, move, advance));
        const std::string claim = CraftingSteps::Claim(*game, workshop, recipe, advance);
        Print(claim);
        if (claim.find(", answered code 1") == std::string::npos) return run.Fail(Printed());
        return run.Pass(Printed());
    };
}};

// A friend's gift on the land: the gift the sandbox placed for the player is approached, its bubble
// tapped once shown, and the server's answer awaited (at least a few real seconds however fast
// the frames run); the bag moves by the server's push alone.
const StepRegistration kOpenGift{"open_gift", "open a friend's gift", 30.0, [](const StepArgs&) -> StepFn {
    return [](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the land with");
        Printed().clear();
        sandbox::BirdRoad* road = BirdScene();
        if (!road) return run.Fail("the homeland scene cannot be entered: " + Printed());
        HomelandGame* game = road->Game();
        if (!game || !game->exposureManager) return run.Fail("no exposures on the homeland scene");
        ExposureGiftRoad gift(*game->exposureManager, kCoinKey);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        using State = ExposureGiftRoad::State;
        for (int frames = 0; gift.Step() != State::Granted && gift.Current() != State::Refused; ++frames) {
            if (frames >= 1800 && std::chrono::steady_clock::now() > deadline) break;
            Session::Get().frame();
        }
        if (gift.Current() == State::Searching) return run.Fail("no gift was placed on the land");
        if (gift.Current() != State::Granted) return run.Fail(gift.Summary());
        return run.Pass(gift.Summary());
    };
}};

// {"step":"skin","element":208,"skin":12}: a decoration of the land previewed in a skin, then
// dressed in it (bought first when not owned); the server's answers set the record's skin and
// charge the bag.
const StepRegistration kSkin{"skin", "dress a decoration", 30.0, [](const StepArgs& args) -> StepFn {
    const int64_t element = args.Int("element", 208);
    const int64_t skin = args.Int("skin", 12);
    if (element <= 0 || element > INT32_MAX) throw ScriptError("\"element\" must be an element id");
    if (skin <= 0 || skin > INT32_MAX) throw ScriptError("\"skin\" must be a skin id");
    return [element, skin](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the land with");
        Printed().clear();
        sandbox::BirdRoad* road = BirdScene();
        if (!road) return run.Fail("the homeland scene cannot be entered: " + Printed());
        HomelandGame* game = road->Game();
        if (!game || !game->mapEntity) return run.Fail("no elements on the homeland scene");
        DecorationEntity* decoration = nullptr;
        for (EleEntity* e : game->mapEntity->eleEntities)
            if (e && e->id == element) decoration = dynamic_cast<DecorationEntity*>(e);
        const std::string name = "skin: " + std::to_string(element);
        if (!decoration) return run.Fail(name + " is no decoration of the land");
        const int64_t coins = ItemStorageAccess::GetCount(kCoinKey);
        decoration->PreviewSkin(int32_t(skin));
        decoration->ApplySkin(int32_t(skin), true);
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        for (int frames = 0; decoration->RecordSkin() != skin; ++frames) {
            if (frames >= 1800 && std::chrono::steady_clock::now() > deadline) break;
            Session::Get().frame();
        }
        const std::string bag =
            " (coins " + std::to_string(coins) + " -> " + std::to_string(ItemStorageAccess::GetCount(kCoinKey)) + ")";
        if (decoration->RecordSkin() != skin)
            return run.Fail(name + " still wears " + std::to_string(decoration->RecordSkin()) + bag);
        const std::string line = name + " wears " + std::to_string(skin) + bag;
        engine::Log::Info("client: " + line);
        return run.Pass(line);
    };
}};

const StepRegistration kFish{"fish", "fish at the pond", 120.0,
                             [](const StepArgs&) -> StepFn { return BirdStep(&sandbox::BirdRoad::Fish, true); }};

}  // namespace

}  // namespace client
