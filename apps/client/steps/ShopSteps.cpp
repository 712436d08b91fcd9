// The shop: the sandbox's catalogue and bag pushed to the player, then one purchase of the coin
// goods, printed with the request's event, the server's replies and the counts before and after.
#include <chrono>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "apps/client/SandboxControl.h"
#include "apps/client/Session.h"
#include "apps/client/Steps.h"
#include "engine/core/Log.h"
#include "game/items/ItemStorageAccess.h"
#include "game/shop/ShopEvents.h"
#include "game/shop/ShopGoodsSync.h"
#include "game/shop/ui/ShopHelper.h"
#include "game/gacha/ClawMachine.h"
#include "game/app/GameMessageRouter.h"
#include "game/kit/StackDecoded.h"
#include "model/Shop.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "sandbox/game/CaptureMachineRoad.h"
#include "sandbox/game/ShopScenario.h"

namespace client {

namespace {

using sandbox::game::ShopScenario;

constexpr int32_t kBoughtItem = 501;  // what the coin goods give
constexpr int64_t kShopCoins = 250;   // the coins the shop's bag holds before the purchase

// The replies of the purchase, in the order they came.
struct Replies {
    // The distinct event names in order of first arrival, joined as "a + b", ready to be printed
    // in the step's result.
    std::string events;
    // Its size is what the purchase waits on: a second message of the same event does not count as
    // another reply.
    std::set<std::string> seen;
    // Zero means not subscribed; the destructor relies on it to skip an id that Listen never
    // filled in.
    uint64_t itemSub = 0, goodsSub = 0;

    // Call it once per object: a second call would overwrite both ids, and the first two
    // subscriptions could no longer be removed. The handler keeps a plain `this`, so the object
    // must stay at its address while subscribed, which is why the step holds it through a
    // shared_ptr.
    void Listen() {
        auto& router = GameMessageRouter::Instance();
        auto note = [this](const ws_proto::GeneralMsgData& m) {
            // insert reports true only for a name not seen before, so item, item, goods leaves two
            // names in the text and a set of size 2.
            if (seen.insert(m.event()).second) events += (events.empty() ? "" : " + ") + m.event();
        };
        itemSub = router.Subscribe("game.item.change", note);
        goodsSub = router.Subscribe("game.shop.goods.change", note);
    }
    // Removes the handlers before the strings they write to are gone, also when the step is
    // dropped while still waiting.
    ~Replies() {
        auto& router = GameMessageRouter::Instance();
        if (itemSub) router.Unsubscribe("game.item.change", itemSub);
        if (goodsSub) router.Unsubscribe("game.shop.goods.change", goodsSub);
    }
};

// Looks the goods up afresh on each call, so the caller sees the entry the dictionary holds now,
// not one kept from an earlier frame.
std::shared_ptr<::Core::Model::ShopGoods::GoodsViewModel> CoinGoods() {
    const auto* goods = ShopGoodsSync::GetData().ViewModelDict.Find(ShopScenario::kCoinGoods);
    return goods ? *goods : nullptr;  // none until the catalogue's push arrived
}

constexpr int32_t kRestock = 3;  // the coin goods' buys a new player has

// {"step": "shop", "what": "buy"}: buys the coin goods once.
StepFn Buy() {
    // The step is called repeatedly and does at most one phase per call. A phase whose condition
    // is not met yet returns Running and is tried again on the next call.
    enum class Phase { Seed, Buy, Wait };
    struct State {
        Phase phase = Phase::Seed;
        int64_t coins = 0, items = 0;
        int32_t buyLeft = 0;
        std::shared_ptr<Replies> replies;
    };
    // The state has to outlive a single call, and a lambda's captures are const here, so it is
    // held by pointer. When the last copy of the step goes, so does any subscription still open.
    auto state = std::make_shared<State>();
    return [state](StepRun& run) {
        const SandboxControl* control = run.Control();
        // Real servers push their catalogue at login; only the sandbox is stocked here.
        if (!control) return run.Skip("no sandbox control to stock the shop");
        State& s = *state;
        if (s.phase == Phase::Seed) {
            // Restocked: a returning player bought the goods' limit in earlier sessions.
            control->ForPlayer("shop", {{"hold", {{ShopScenario::kCoin, kShopCoins}}}, {"restock", {{ShopScenario::kCoinGoods, kRestock}}}});
            s.phase = Phase::Buy;
            return StepResult::Running;
        }
        if (s.phase == Phase::Buy) {
            const auto goods = CoinGoods();
            // The count must equal the seeded 250 exactly, not just reach it: a player still
            // showing 400 coins waits until the seeded count arrives. This keeps a late stock push
            // from being mistaken for the effect of the purchase.
            if (!goods || ItemStorageAccess::GetCount(ShopScenario::kCoin) != kShopCoins) return StepResult::Running;
            s.coins = ItemStorageAccess::GetCount(ShopScenario::kCoin);
            s.items = ItemStorageAccess::GetCount(kBoughtItem);
            // Copied as a number because the goods object itself may be updated in place, and the
            // wait below needs the old value to compare with.
            s.buyLeft = goods->BuyLeft;
            s.replies = std::make_shared<Replies>();
            // Subscribed before the purchase is sent, so that no reply can come in unheard.
            s.replies->Listen();
            ShopHelper::ConfirmPurchase(goods);
            s.phase = Phase::Wait;
            return StepResult::Running;
        }
        const auto goods = CoinGoods();
        // Both events must have come and the goods must show a changed BuyLeft before the counts
        // are read; otherwise the result could mix old and new values.
        if (s.replies->seen.size() < 2 || !goods || goods->BuyLeft == s.buyLeft) return StepResult::Running;
        const int64_t coins = ItemStorageAccess::GetCount(ShopScenario::kCoin);
        const int64_t items = ItemStorageAccess::GetCount(kBoughtItem);
        const std::string detail = "shop.buy.goods " + std::to_string(ShopScenario::kCoinGoods) + " -> " +
                                   s.replies->events + "; coins " + std::to_string(s.coins) + " -> " +
                                   std::to_string(coins) + ", item " + std::to_string(kBoughtItem) + " " +
                                   std::to_string(s.items) + " -> " + std::to_string(items) + ", BuyLeft " +
                                   std::to_string(s.buyLeft) + " -> " + std::to_string(goods->BuyLeft);
        // Only after the text is built, since that reads the replies' events; this ends the
        // subscriptions now instead of with the state.
        s.replies.reset();
        // One purchase costs exactly 100 coins and gives exactly 3 items: 250 coins and 4 items
        // must become 150 and 7. Any other outcome fails with the same text.
        if (coins != s.coins - 100 || items != s.items + 3) return run.Fail(detail);
        return run.Pass(detail);
    };
}

constexpr int64_t kDrawGems = 100;  // the gems the shop's bag holds before a draw

// {"step": "draw", "count": 1 or 10}: one rare draw paid in gems; the animals are the server's.
StepFn Draw(int32_t drawId) {
    enum class Phase { Seed, Draw, Wait };
    struct State {
        Phase phase = Phase::Seed;
        int64_t gems = 0;
        uint64_t sub = 0;
        bool answered = false;
        // 1 is the value the final check accepts; the reply overwrites it before it is read, as
        // nothing is judged until `answered` is set.
        int32_t errCode = 1;
        std::vector<std::string> animals;
        // Covers a step dropped while waiting. The normal end sets `sub` to 0 first, so the
        // handler is not removed twice.
        ~State() {
            if (sub) GameMessageRouter::Instance().Unsubscribe("game.claw.random.rare.animal.reward", sub);
        }
    };
    auto state = std::make_shared<State>();
    return [state, drawId](StepRun& run) {
        const SandboxControl* control = run.Control();
        if (!control) return run.Skip("no sandbox control to stock the draw");
        State& s = *state;
        if (s.phase == Phase::Seed) {
            control->ForPlayer("shop", {{"hold", {{ShopScenario::kGem, kDrawGems}}}});
            s.phase = Phase::Draw;
            return StepResult::Running;
        }
        if (s.phase == Phase::Draw) {
            const auto draw = ClawMachine::GetFirstDraw(DrawType::Rare);
            // The first rare draw only shows that the draws have arrived; the one requested below
            // is `drawId`. The gems must match the seeded 100 exactly, so the later change can
            // only be measured from a known start.
            if (!draw || ItemStorageAccess::GetCount(ShopScenario::kGem) != kDrawGems) return StepResult::Running;
            s.gems = ItemStorageAccess::GetCount(ShopScenario::kGem);
            // The router's handler must not own the state: with a shared_ptr there, the state
            // would stay alive through its own subscription, and the destructor that ends the
            // subscription would never run.
            std::weak_ptr<State> weak = state;
            s.sub = GameMessageRouter::Instance().Subscribe(
                "game.claw.random.rare.animal.reward", [weak](const ws_proto::GeneralMsgData& m) {
                    auto state = weak.lock();
                    if (!state) return;
                    state->answered = true;
                    state->errCode = m.errcode();
                    StackDecoded<response::AnimalInfoResp> resp;
                    // A reply that cannot be parsed leaves the list empty, which the final check
                    // turns into a failure. An animal with id 7 and model 12 is listed as "7:12".
                    if (resp.Parse(m.data()))
                        for (const auto& a : resp->animalinfo())
                            state->animals.push_back(std::to_string(a.id()) + ":" + std::to_string(a.modelid()));
                });
            // Sent only once the handler is in place, so the answer cannot slip past it.
            ClawMachine::RequestRandomReward(drawId);
            s.phase = Phase::Wait;
            return StepResult::Running;
        }
        const int64_t gems = ItemStorageAccess::GetCount(ShopScenario::kGem);
        // The answer and the new gem count may arrive in either order, so both are awaited before
        // the result is put together.
        if (!s.answered || gems == s.gems) return StepResult::Running;
        GameMessageRouter::Instance().Unsubscribe("game.claw.random.rare.animal.reward", s.sub);
        s.sub = 0;
        std::string list;
        for (const auto& a : s.animals) list += (list.empty() ? "" : " ") + a;
        const std::string detail = "claw.random.reward " + std::to_string(drawId) + " -> " + std::to_string(s.animals.size()) +
                                   " animal(s) [" + list + "]; gems " + std::to_string(s.gems) + " -> " + std::to_string(gems);
        // Passing needs code 1 and at least one animal; the number of animals and the gems spent
        // are reported in the text, not compared.
        if (s.errCode != 1 || s.animals.empty()) return run.Fail(detail + ", error " + std::to_string(s.errCode));
        return run.Pass(detail);
    };
}

const StepRegistration kDraw{"draw", "draw animals", 30.0, [](const StepArgs& args) -> StepFn {
    // Checked while the step is being built, so a count such as 5 is a script error before
    // anything is sent to the sandbox.
    const int64_t count = args.Int("count", 1);
    if (count == 1) return Draw(ShopScenario::kSingleDraw);
    if (count == 10) return Draw(ShopScenario::kMultiDraw);
    throw ScriptError("\"count\" must be 1 or 10, got " + std::to_string(count));
}};

// {"step": "capture"}: one draw through the capture machine's scene (lever, the server's animals
// dropped as capsules of their rarity, the result), paid in gems the sandbox's shop holds first.
const StepRegistration kCapture{"capture", "play the capture machine", 60.0, [](const StepArgs&) -> StepFn {
    // Unlike the other draws, this one finishes within a single call and runs the session's frames
    // itself, so it needs no phases or kept state.
    return [](StepRun& run) {
        const SandboxControl* control = run.Control();
        if (!control) return run.Skip("no sandbox control to stock the capture machine");
        // Both the wait below and the machine's scene call this function, so it has to exist
        // before either starts.
        if (!Session::Get().frame) return run.Fail("no frame to drive the capture machine with");
        control->ForPlayer("shop", {{"hold", {{ShopScenario::kGem, kDrawGems}}}});
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        for (int frames = 0; !ClawMachine::GetFirstDraw(DrawType::Rare) ||
                             ItemStorageAccess::GetCount(ShopScenario::kGem) != kDrawGems;
             ++frames) {
            // Gives up only when both limits are passed: 600 quick frames in one second still wait
            // out the five seconds, and slow frames still get their 600 tries.
            if (frames >= 600 && std::chrono::steady_clock::now() > deadline)
                return run.Fail("the shop's draws and gems never arrived");
            Session::Get().frame();
        }
        // Declared before the road, whose line callback holds a reference to it, so it is
        // destroyed after the road. On failure it shows how far the scene got.
        std::string lines;
        sandbox::CaptureMachineRoad road([] { Session::Get().frame(); }, [&lines](const std::string& line) {
            engine::Log::Info("client: " + line);
            lines += (lines.empty() ? "" : "; ") + line;
        });
        const auto report = road.Draw(ShopScenario::kSingleDraw);
        if (!report.ok) return run.Fail(report.error + " (" + lines + ")");
        return run.Pass(lines);
    };
}};

// {"step": "coindraw"}: the animal hub's single coin draw, paid from the player's record, which the
// sandbox first gives the price (later steps keep their coins); the animal is the server's.
const StepRegistration kCoinDraw{"coindraw", "draw an animal for coins", 30.0, [](const StepArgs&) -> StepFn {
    enum class Phase { Seed, Draw, Wait };
    struct State {
        Phase phase = Phase::Seed;
        int64_t coins = 0, serverCoins = 0;  // the bag before the draw; the server's count of it
        uint64_t sub = 0;
        bool answered = false;
        std::vector<std::string> animals;
        ~State() {
            if (sub) GameMessageRouter::Instance().Unsubscribe("game.claw.random.animal.reward", sub);
        }
    };
    auto state = std::make_shared<State>();
    return [state](StepRun& run) {
        const SandboxControl* control = run.Control();
        if (!control) return run.Skip("no sandbox control to offer the coin draw");
        State& s = *state;
        if (s.phase == Phase::Seed) {
            // No "hold" here, unlike the other steps: the bag is not set to a fixed amount, and
            // the grant that follows supplies the price.
            control->ForPlayer("shop");
            const auto granted = control->ForPlayer("grant", {{"items", {{ShopScenario::kCoin, ShopScenario::kCoinDrawPrice}}}});
            // The start value is taken from the grant's answer because the player's earlier coins
            // are not known here. The counts are keyed by the item id as text, and `at` throws if
            // the entry is missing.
            s.serverCoins = granted.at("counts").at(std::to_string(ShopScenario::kCoin)).get<int64_t>();
            s.phase = Phase::Draw;
            return StepResult::Running;
        }
        if (s.phase == Phase::Draw) {
            // Until the draws and the server's count of coins arrived.
            if (!ClawMachine::GetFirstDraw(DrawType::Coin) ||
                ItemStorageAccess::GetCount(ShopScenario::kCoin) != s.serverCoins)
                return StepResult::Running;
            s.coins = ItemStorageAccess::GetCount(ShopScenario::kCoin);
            // Weak for the same reason as in the rare draw: the subscription must not keep the
            // state alive.
            std::weak_ptr<State> weak = state;
            s.sub = GameMessageRouter::Instance().Subscribe("game.claw.random.animal.reward", [weak](const ws_proto::GeneralMsgData& m) {
                auto state = weak.lock();
                if (!state) return;
                state->answered = true;
                StackDecoded<response::AnimalInfoResp> resp;
                if (resp.Parse(m.data()))
                    for (const auto& a : resp->animalinfo()) state->animals.push_back(std::to_string(a.id()) + ":" + std::to_string(a.modelid()));
            });
            ClawMachine::RequestRandomReward(ShopScenario::kCoinSingleDraw);
            s.phase = Phase::Wait;
            return StepResult::Running;
        }
        const int64_t coins = ItemStorageAccess::GetCount(ShopScenario::kCoin);
        // Waits for the animal and the changed coin count, whichever comes first.
        if (!s.answered || coins == s.coins) return StepResult::Running;
        GameMessageRouter::Instance().Unsubscribe("game.claw.random.animal.reward", s.sub);
        s.sub = 0;
        std::string list;
        for (const auto& a : s.animals) list += (list.empty() ? "" : " ") + a;
        const std::string detail = "claw.random.reward " + std::to_string(ShopScenario::kCoinSingleDraw) + " -> " +
                                   std::to_string(s.animals.size()) + " animal(s) [" + list + "]; coins " + std::to_string(s.coins) +
                                   " -> " + std::to_string(coins);
        // Exactly one animal for exactly the price: a player who held 40 coins before the grant
        // must be back at 40.
        if (s.animals.size() != 1 || coins != s.coins - ShopScenario::kCoinDrawPrice) return run.Fail(detail);
        return run.Pass(detail);
    };
}};

const StepRegistration kShop{"shop", "shop", 30.0, [](const StepArgs& args) -> StepFn {
    const std::string what = args.String("what");
    // Any other value is refused while the script's step is built, not when it runs.
    if (what == "buy") return Buy();
    throw ScriptError("\"what\" must be \"buy\", got '" + what + "'");
}};

}  // namespace

}  // namespace client
