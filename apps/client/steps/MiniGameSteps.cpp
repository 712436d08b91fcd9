// The mini-games: the race from the phone's mini-game list, ridden with the stick held towards a
// guide on the track until the result panel shows (the settle request, the server's score, the
// panel and the bag, then back to the land); the harvest battle, played with a simple steering
// policy (its settle and the server's score), then entered from the mini-game list and left by
// its exit, its settlement's Again and Quit tapped (the scenes they reached); photo mode at the
// homeland's perched birds and fishing at its pond, a crafting job at its workshop, the go-to
// guidance of an item, a friend's gift, a decoration's skin and the locked tiles on its land, on
// the birds' own homeland scene.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "apps/client/SandboxControl.h"
#include "apps/client/Session.h"
#include "apps/client/Steps.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/tasks/Task.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/survival/TriggerRelay.h"
#include "game/guide/ui/GoToRoad.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvestRoad.h"
#include "game/harvestbattle/ui/HarvestScene.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementQuery.h"
#include "protocol/model/ItemKey.h"
#include "game/app/LandSceneSwitcher.h"
#include "game/app/GameMessageRouter.h"
#include "game/app/SceneLoader.h"
#include "game/app/GameData.h"
#include "game/app/GameplayRequests.h"
#include "game/harvestbattle/ui/GamePlayDialog.h"
#include "game/harvestbattle/ui/HarvestDialog.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/homeland/EleEntity.h"
#include "game/homeland/HomelandGame.h"
#include "game/crafting/ui/CraftingSteps.h"
#include "game/exposure/ui/ExposureGiftRoad.h"
#include "game/survival/CharacterPlayer.h"
#include "game/survival/MapEntity.h"
#include "game/survival/TileEntity.h"
#include "game/survival/ui/DecorationEntity.h"
#include "game/survival/ui/TileEntityUpgrade.h"
#include "game/activities/ActivityEvents.h"
#include "model/Land.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/public/public.pb.h"
#include "sandbox/game/BirdRoad.h"
#include "sandbox/game/HomelandScenario.h"
#include "sandbox/game/RaceRoad.h"
#include "ui/dialogs/DialogUtil.h"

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

// Joins a report's lines for the step's line.
std::string OneLine(std::string text) {
    while (!text.empty() && text.back() == '\n') text.pop_back();
    for (size_t at = text.find('\n'); at != std::string::npos; at = text.find('\n', at)) text.replace(at, 1, "; ");
    return text;
}

// Frames until `until` holds, for `seconds` of game time and at least `realSeconds` of real time
// (the servers' threads answer in real time); whether it holds.
bool FramesUntil(double seconds, double realSeconds, const std::function<bool()>& until) {
    const double end = engine::Time::UnscaledTime() + seconds;
    const auto realEnd = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
    while (!until()) {
        if (engine::Time::UnscaledTime() >= end && std::chrono::steady_clock::now() >= realEnd) return false;
        Session::Get().frame();
    }
    return true;
}

// The sandbox gives the player what the bag lacks of `need` and the frames run until the bag shows
// it: "topped up 201 +3" (or "bag holds the cost").
std::string TopUp(const client::SandboxControl& control, const std::map<int32_t, int64_t>& need) {
    nlohmann::json asked = nlohmann::json::array();
    for (const auto& [key, n] : need) asked.push_back({key, 0});
    if (asked.empty()) return "no cost";
    const auto held = control.ForPlayer("count", {{"items", asked}}).at("counts");
    nlohmann::json grants = nlohmann::json::array();
    std::string granted;
    for (const auto& [key, n] : need)
        if (const int64_t has = held.at(std::to_string(key)).get<int64_t>(); has < n) {
            grants.push_back({key, n - has});
            granted += (granted.empty() ? "" : ", ") + std::to_string(key) + " +" + std::to_string(n - has);
        }
    if (grants.empty()) return "bag holds the cost";
    const auto after = control.ForPlayer("grant", {{"items", grants}}).at("counts");
    const bool arrived = FramesUntil(10, 5, [&] {
        for (const auto& [key, count] : after.items())
            if (ItemStorageAccess::GetCount(std::stoi(key)) != count.get<int64_t>()) return false;
        return true;
    });
    return "topped up " + granted + (arrived ? "" : " (not arrived)");
}

// The topmost live dialog of class T, or null.
template <class T>
T* Showing() {
    const auto stack = DialogUtil::Stack();
    for (auto it = stack.rbegin(); it != stack.rend(); ++it)
        if (auto* dialog = dynamic_cast<T*>(*it)) return dialog;
    return nullptr;
}

// Taps the button named `name` under the dialog; whether it took the tap.
bool Tap(engine::Behaviour* dialog, const char* name) {
    engine::Transform* child = dialog ? dialog->GetGameObject()->GetTransform()->Find(name) : nullptr;
    auto* button = child ? child->GetGameObject()->GetComponent<engine::ui::Button>() : nullptr;
    return button && button->Click();
}

// The harvest battle's scene played through its screens: entered, counted down, left by the
// exit's Quit, settled. Prints what it saw; false (with the reason printed) when a screen is
// missing or a change does not come.
class HarvestScreens {
public:
    explicit HarvestScreens(std::function<void(const std::string&)> print) : print_(std::move(print)), sender_(GameplayRequests::Sender) {
        if (EventBus* bus = ActivityEvents::Bus()) bus->Subscribe<EventHarvestCountDown>(EventHandler<EventHarvestCountDown>(this, &HarvestScreens::OnCount));
        // The settles the screens send, read on their way out.
        GameplayRequests::Sender = [this](ws_proto::Req req) {
            request::GameplayCommonSettle settle;
            if (settle.ParseFromString(req.sendmsgreq().data()))
                settles_.push_back("{" + std::to_string(settle.gametype()) + ", " + std::to_string(settle.rank()) + "}");
            if (sender_) sender_(std::move(req));
        };
    }
    ~HarvestScreens() {
        GameplayRequests::Sender = sender_;
        if (EventBus* bus = ActivityEvents::Bus()) bus->Unsubscribe<EventHarvestCountDown>(EventHandler<EventHarvestCountDown>(this, &HarvestScreens::OnCount));
    }
    HarvestScreens(const HarvestScreens&) = delete;
    HarvestScreens& operator=(const HarvestScreens&) = delete;

    // After `enter` (a tap or a call that changes the scene): the scene entered and counted down,
    // the battle quit from its exit, the settlement's score shown.
    bool Play(const std::string& what, const std::function<bool()>& enter) {
        counts_.clear();
        settles_.clear();
        if (!enter()) return Failed(what + ": not taken");
        CountDownGameState* start = nullptr;
        const bool entered = FramesUntil(10, 5, [&start] {
            auto* root = HarvestSceneRoot::Current();
            HarvestCoreMgr* core = root ? root->Core() : nullptr;
            if (!core || core->StateMachine().Current() != HarvestGameState::CountDown || Showing<PlayGameLoadingDialog>()) return false;
            start = static_cast<CountDownGameState*>(core->StateMachine().Get(HarvestGameState::CountDown));
            return true;
        });
        if (!entered) return Failed(what + ": no battle entered (scene " + SceneLoader::CurrentScene() + ")");
        std::string line = what + ": entered " + SceneLoader::CurrentScene() + ", countdown " + std::to_string(start ? start->count : -1);
        const bool started = FramesUntil(5, 0, [] {
            auto* core = HarvestCoreMgr::Instance();
            return core && core->StateMachine().Current() == HarvestGameState::Battle;
        });
        for (int32_t count : counts_) line += " " + std::to_string(count);
        if (!started) return Failed(line + "; no battle after it");
        if (!Tap(Showing<HarvestDialog>(), "Exit")) return Failed(line + "; no exit to tap");
        if (!Tap(Showing<HarvestExitConfirmDialog>(), "Quit")) return Failed(line + "; no exit confirmation to tap");
        engine::Ref<HarvestSettlementDialog> settlement(Showing<HarvestSettlementDialog>());
        if (!settlement) return Failed(line + "; exit quit, no settlement shown");
        const bool scored = FramesUntil(10, 5, [&settlement] { return !settlement || (settlement->point && !settlement->point->text.empty()); });
        if (!settlement) return Failed(line + "; the settlement closed by itself");
        line += "; exit quit: settle";
        for (const auto& settle : settles_) line += " " + settle;
        line += ", settlement " + std::string(settlement->GameOver && settlement->GameOver->ActiveSelf() ? "lost" : "won") +
                ", " + (settlement->infoPercent ? settlement->infoPercent->text : std::string()) + ", score " +
                (scored ? settlement->point->text : std::string("none"));
        print_(line);
        return scored;
    }

private:
    bool Failed(const std::string& line) {
        print_(line);
        return false;
    }
    void OnCount(const EventHarvestCountDown& e) { counts_.push_back(e.time); }

    std::function<void(const std::string&)> print_;
    std::function<void(ws_proto::Req)> sender_;
    std::vector<int32_t> counts_;
    std::vector<std::string> settles_;
};

// {"step":"harvest_battle","seconds":130,"seed":3,"map":3}: the battle played by the harvest road
// a second of battle a frame (seconds of battle, then the exit's Quit) and settled; then the battle's scene from
// the mini-game list, left by its exit; the settlement's Again (the scene anew) and, after its
// exit, the settlement's Quit back to the land.
const StepRegistration kHarvestBattle{"harvest_battle", "play the harvest battle", 120.0, [](const StepArgs& args) -> StepFn {
    HarvestRoad::Options options;
    options.seed = int32_t(args.Int("seed", 3));
    options.mapId = int32_t(args.Int("map", 3));
    options.seconds = args.Has("seconds") ? args.Number("seconds") : 130;
    options.ticksPerFrame = 60;  // a second of battle a frame, not the whole battle in one
    if (!(options.seconds > 0)) throw ScriptError("\"seconds\" must be above 0");
    auto task = std::make_shared<std::unique_ptr<engine::Task<HarvestRoad::Report>>>();
    return [task, options](StepRun& run) {
        if (run.FirstFrame()) *task = std::make_unique<engine::Task<HarvestRoad::Report>>(HarvestRoad::Play(options));
        if (!(*task)->IsCompleted()) return StepResult::Running;
        const auto report = (*task)->GetResult();
        std::string lines = OneLine(HarvestRoad::Format(report));
        if (!report.ok) return run.Fail(report.error + " (" + lines + ")");
        if (!Session::Get().frame) return run.Fail("no frame to drive the screens with (" + lines + ")");
        auto print = [&lines](const std::string& line) {
            engine::Log::Info("client: harvest: " + line);
            lines += "; " + line;
        };
        const std::string land = LandSceneSwitcher::CurrentLandSceneName();
        HarvestSceneRoot::Seed = options.seed;
        HarvestScreens screens(print);
        const bool played = screens.Play("list", [] {
            GamePlayDialog::StartGame(public_::GameTypeCollect);
            return true;
        }) && screens.Play("again", [] { return Tap(Showing<HarvestSettlementDialog>(), "Again"); });
        HarvestSceneRoot::Seed.reset();
        if (!played) return run.Fail(lines);
        if (!Tap(Showing<HarvestSettlementDialog>(), "Quit")) return run.Fail(lines + "; no settlement's Quit to tap");
        const bool back = FramesUntil(10, 0, [&land] { return SceneLoader::CurrentScene() == land && !Showing<PlayGameLoadingDialog>(); });
        print(std::string("quit: ") + (back ? "back to " : "still on ") + SceneLoader::CurrentScene() +
              (HarvestCoreMgr::Instance() ? ", a battle left" : ", no battle left"));
        if (!back || HarvestCoreMgr::Instance()) return run.Fail(lines);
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

constexpr int64_t kDay = 24 * 3600;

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
        const SandboxControl* control = run.Control();
        // A returning player may have spent what the recipe takes: the sandbox tops the bag up; and
        // the land's products taken in an earlier session grow again on the server's clock, which
        // stood still since (the walk to the workshop takes what the land shows grown).
        if (control && Session::Get().returningPlayer) Print("clock " + control->ForPlayer("clock", {{"advance", kDay}}).dump());
        if (control) {
            const auto* info = ElementQuery::GetRecipes().Find(recipe);
            std::map<int32_t, int64_t> cost;
            if (info && *info)
                for (const auto& item : (*info)->costItems) cost[protocol::ItemKeyOf(item)] += item.count();
            if (!cost.empty()) {
                nlohmann::json items = nlohmann::json::array();
                for (const auto& [key, n] : cost) items.push_back({key, n});
                const auto held = control->ForPlayer("stock", {{"items", items}}).at("counts");
                const bool arrived = FramesUntil(10, 5, [&] {
                    for (const auto& [key, count] : held.items())
                        if (ItemStorageAccess::GetCount(std::stoi(key)) != count.get<int64_t>()) return false;
                    return true;
                });
                Print("stock " + held.dump() + (arrived ? "" : " (not arrived)"));
            }
        }
        const std::string start = CraftingSteps::Start(*game, workshop, recipe, advance);
        Print(start);
        if (start.find(", answered code 1") == std::string::npos) return run.Fail(Printed());
        CraftingSteps::MoveServerClock move;
        if (control) move = [control](int64_t seconds) { control->ForPlayer("clock", {{"advance", seconds}}); };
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
        // A returning player claimed the sandbox's gift in an earlier session: it is offered again.
        if (const SandboxControl* control = run.Control(); control && control->ForPlayer("offer_gift").at("offered") == true)
            Print("the sandbox offered the gift again");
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

// What a tile's frame shows: the display in view and its text.
std::string Requirement(const TileEntityUpgrade* frame) {
    const std::pair<const TileUpgradeState*, const char*> displays[] = {{frame->coinState, "cost"},
                                                                        {frame->tileProgState, "land progress"},
                                                                        {frame->playerLevelState, "player level"},
                                                                        {frame->homeLevelState, "condition"}};
    for (const auto& [display, name] : displays)
        if (display && display->GetGameObject()->ActiveSelf() && display->resourceText)
            return std::string(name) + " " + display->resourceText->text;
    return "nothing";
}

std::string Items(const std::map<int32_t, int64_t>& items) {
    std::string out;
    for (const auto& [key, n] : items) out += (out.empty() ? "" : ", ") + std::to_string(key) + ": " + std::to_string(n);
    return "{" + out + "}";
}

std::map<int32_t, int64_t> Cost(const TileEntityUpgrade* frame) {
    std::map<int32_t, int64_t> cost;
    if (const TileUnlockInvestModel* tile = frame->Tile())
        for (const auto& [key, n] : tile->Entry.requiredItems)
            if (n > 0) cost[key] = n;
    return cost;
}

// The bytes of a text of hexadecimal pairs (as the sandbox control sends a request's data).
std::string FromHex(const std::string& hex) {
    const auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::string out;
    for (size_t i = 0; i + 1 < hex.size(); i += 2) out += char(digit(hex[i]) * 16 + digit(hex[i + 1]));
    return out;
}

// The tile unlocks among the batches the server received from the player from the `from`th on.
std::string TileRequestsSince(const client::SandboxControl& control, int64_t& from) {
    const auto answer = control.ForPlayer("requests", {{"event", "element.operate.batch.v2"}, {"since", from}});
    from = answer.at("total").get<int64_t>();
    std::string out;
    for (const auto& hex : answer.at("data")) {
        request::ElementOperateBatchReq batch;
        if (!batch.ParseFromString(FromHex(hex.get<std::string>()))) continue;
        for (const auto& op : batch.batchlist()) {
            if (op.behavior() != public_::ElementOperateUnlockTile) continue;
            for (const auto& [id, info] : op.operatemap()) {
                const std::map<int32_t, int64_t> invest(info.investmap().begin(), info.investmap().end());
                out += (out.empty() ? "" : " + ") + public_::ElementOperate_Name(op.behavior()) + " " + std::to_string(id) + " " +
                       Items(invest) + (op.isfill() ? " fill" : "");
            }
        }
    }
    return out.empty() ? "nothing" : out;
}

int32_t LandProgress() {
    const auto& pool = GameData::User().landPool;
    const auto* land = pool ? pool->detailMap.Find(sandbox::HomelandScenario::kLandId) : nullptr;
    return land && *land ? (*land)->pgCnt.Value() : -1;
}

// {"step":"tile","until":5}: the land's locked tiles opened as the player does, lowest id first
// among those whose frame asks for items: the player stands in the frame's trigger and lets the
// cost flow in; the deposits go to the server as the unlock, whose answer dismisses the frame.
// The sandbox first tops the bag up to what the frames ask. Passes once tile `until` is open.
const StepRegistration kTile{"tile", "open the land's locked tiles", 60.0, [](const StepArgs& args) -> StepFn {
    const int64_t until = args.Int("until", 5);
    if (until <= 0 || until > INT32_MAX) throw ScriptError("\"until\" must be a tile id");
    return [until](StepRun& run) {
        if (!Session::Get().frame) return run.Fail("no frame to drive the land with");
        const SandboxControl* control = run.Control();
        if (!control) return run.Skip("no sandbox control to top the bag up");
        Printed().clear();
        sandbox::BirdRoad* road = BirdScene();
        if (!road) return run.Fail("the homeland scene cannot be entered: " + Printed());
        HomelandGame* game = road->Game();
        CharacterPlayer* player = road->Player();
        if (!game || !game->mapEntity || !player) return run.Fail("no tiles or player on the homeland scene");
        const auto tiles = [game] {
            std::vector<TileEntity*> out;
            for (TileEntity* t : game->mapEntity->tileEntities)
                if (t) out.push_back(t);
            std::sort(out.begin(), out.end(), [](const TileEntity* a, const TileEntity* b) { return a->id < b->id; });
            return out;
        };
        const auto frames = [](double seconds, const std::function<bool()>& until) { return FramesUntil(seconds, seconds / 2, until); };

        // What the locked frames ask, against the server's bag; only what is missing is granted.
        std::map<int32_t, int64_t> need;
        std::string locked;
        for (TileEntity* t : tiles()) {
            const TileEntityUpgrade* frame = t->Upgrade();
            if (!frame) continue;
            locked += (locked.empty() ? "" : ", ") + std::to_string(t->id) + " (" + Requirement(frame) + ")";
            for (const auto& [key, n] : Cost(frame)) need[key] += n;
        }
        Print("locked tiles: " + (locked.empty() ? std::string("none") : locked) + "; land progress " + std::to_string(LandProgress()));
        if (!need.empty()) Print(TopUp(*control, need));

        // The server's batch answers in order: each one's code and the tiles it unlocked.
        struct Answer {
            int32_t code = 0;
            std::vector<int32_t> unlocked;
        };
        auto answers = std::make_shared<std::vector<Answer>>();
        const uint64_t sub = GameMessageRouter::Instance().Subscribe("element.operate.batch.v2", [answers](const ws_proto::GeneralMsgData& m) {
            Answer& a = answers->emplace_back();
            a.code = m.errcode();
            response::ElementOperateBatchResp batch;
            if (!batch.ParseFromString(m.data())) return;
            for (const auto& r : batch.resplist())
                for (const auto& u : r.unlockelementlist()) a.unlocked.push_back(u.id());
        });
        // The first answer from `from` on that unlocks `tile` or refuses; none yet: null.
        const auto answerFor = [answers](size_t from, int32_t tile) -> const Answer* {
            for (size_t i = from; i < answers->size(); ++i) {
                const Answer& a = (*answers)[i];
                if (a.code != 1 || std::find(a.unlocked.begin(), a.unlocked.end(), tile) != a.unlocked.end()) return &a;
            }
            return nullptr;
        };
        int64_t seen = control->ForPlayer("requests", {{"event", "element.operate.batch.v2"}, {"since", 0}}).at("total").get<int64_t>();
        std::string failure;
        for (;;) {
            // The lowest locked tile whose frame asks for its cost (a free one the lowest of all).
            TileEntity* next = nullptr;
            for (TileEntity* t : tiles())
                if (t->Upgrade() && t->Upgrade()->unlockState == TileUnlockState::Resources) {
                    next = t;
                    break;
                }
            if (!next) break;
            TileEntityUpgrade* frame = next->Upgrade();
            const int32_t id = next->id;
            const auto cost = Cost(frame);
            const int32_t costKey = cost.empty() ? 0 : cost.begin()->first;
            const int64_t bagBefore = costKey ? ItemStorageAccess::GetCount(costKey) : 0;
            std::string line = "tile " + std::to_string(id) + ": frame " + Requirement(frame);
            engine::Ref<TriggerRelay> relay(frame->GetGameObject()->GetComponentInChildren<TriggerRelay>(true));
            if (!relay) {
                failure = line + "; no trigger";
                break;
            }
            player->GetTransform()->SetPosition(frame->GetTransform()->Position());
            const size_t answered = answers->size();
            relay->Enter(player);
            frames(10, [&] { return answerFor(answered, id) != nullptr; });
            line += "; sent " + TileRequestsSince(*control, seen);
            const Answer* answer = answerFor(answered, id);
            if (!answer) {
                if (relay) relay->Exit(player);
                failure = line + "; no answer";
                break;
            }
            const int32_t code = answer->code;
            std::string unlocked;
            for (int32_t u : answer->unlocked) unlocked += (unlocked.empty() ? "" : " ") + std::to_string(u);
            line += "; answer code " + std::to_string(code) + ", unlocked [" + unlocked + "]";
            const bool dismissed = frames(5, [&] { return next->IsUnlocked() && !next->Upgrade(); });
            if (relay) relay->Exit(player);
            line += std::string(dismissed ? "; frame dismissed" : "; frame kept") + "; land progress " + std::to_string(LandProgress());
            line += costKey ? "; bag " + std::to_string(costKey) + ": " + std::to_string(bagBefore) + " -> " +
                                  std::to_string(ItemStorageAccess::GetCount(costKey))
                            : "; no cost item";
            Print(line);
            if (code != 1 || !dismissed) {
                failure = Printed();
                break;
            }
        }
        GameMessageRouter::Instance().Unsubscribe("element.operate.batch.v2", sub);
        if (!failure.empty()) return run.Fail(failure == Printed() ? failure : Printed() + "; " + failure);
        TileEntity* target = nullptr;
        for (TileEntity* t : tiles())
            if (t->id == until) target = t;
        if (!target) return run.Fail(Printed() + "; no tile " + std::to_string(until) + " on the land");
        if (!target->IsUnlocked()) return run.Fail(Printed() + "; tile " + std::to_string(until) + " still locked");
        return run.Pass(Printed());
    };
}};

const StepRegistration kFish{"fish", "fish at the pond", 120.0,
                             [](const StepArgs&) -> StepFn { return BirdStep(&sandbox::BirdRoad::Fish, true); }};

}  // namespace

}  // namespace client
