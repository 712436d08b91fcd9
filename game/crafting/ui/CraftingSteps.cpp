/*
 * Drives a workshop the way a player would, by entering its trigger area and using its dialog, and
 * reports the outcome as text. Start and Claim create an Exchange before walking in, so it hears
 * the local operation results and server answers raised from then on; they then close the dialogs,
 * leave the area and let the Exchange flush the dispatcher and run frames. Queue and Bag are read
 * after that wait, so the line shows the state an answer left behind. Finish touches no dialog: it
 * moves the clocks in rounds until Unfinished counts nothing.
 */
#include "game/crafting/ui/CraftingSteps.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/base/Format.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/kit/TimeKit.h"
#include "game/survival/TriggerRelay.h"
#include "game/crafting/ElementCraftingLogic.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/items/ItemStorageAccess.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/homeland/ElementQuery.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandLogic.h"
#include "game/app/GameMessageRouter.h"
#include "game/homeland/HomelandGame.h"
#include "game/crafting/ui/CraftingDialog.h"
#include "game/crafting/RecipeDragController.h"
#include "game/homeland/ui/BuildingWorkshop.h"
#include "game/survival/CharacterPlayer.h"
#include "proto/general_proto_msg.pb.h"
#include "proto/protocol/dataSync.pb.h"
#include "protocol/model/ItemKey.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

constexpr int kAnswerFrames = 300;  // frames of 0.1 s to wait for the server's answers

// Null when no map is loaded, when the id is unknown or when the element is not a workshop, so one
// null test by the caller covers all three.
BuildingWorkshop* WorkshopOf(int32_t id) {
    const auto* found = HomelandContext::MapData ? HomelandContext::MapData->Elements().Find(id) : nullptr;
    return found ? dynamic_cast<BuildingWorkshop*>(found->Get()) : nullptr;
}

// Accepts null, so callers can ask for the area before they have checked the workshop.
TriggerRelay* AreaOf(engine::Component* c) { return c ? c->GetGameObject()->GetComponentInChildren<TriggerRelay>(true) : nullptr; }

EventBus* Bus() {
    EventBusObj* obj = EventBusObj::Instance();
    EngineEventBus* eb = obj ? obj->MyEventBus.Get() : nullptr;
    return eb ? eb->Bus() : nullptr;
}

// What one step sent and what came back: the local results as "Name(id)", the server's answers
// as "code [paths]".
class Exchange {
public:
    // Both subscriptions point at this object, so it has to stay at one address until the
    // destructor has undone them. Without a bus no local result is counted, and AwaitAnswers then
    // returns without waiting.
    Exchange() {
        if (EventBus* bus = Bus()) bus->Subscribe<LocalOperateResultEvent>(EventHandler<LocalOperateResultEvent>(this, &Exchange::OnResult));
        answers_ = GameMessageRouter::Instance().Subscribe("element.operate.batch.v2", [this](const ws_proto::GeneralMsgData& m) { OnAnswer(m); });
    }
    ~Exchange() {
        // The bus subscription is named by an equal handler, the same object and method as in the
        // constructor; the router's by the id it returned.
        if (EventBus* bus = Bus()) bus->Unsubscribe<LocalOperateResultEvent>(EventHandler<LocalOperateResultEvent>(this, &Exchange::OnResult));
        GameMessageRouter::Instance().Unsubscribe("element.operate.batch.v2", answers_);
    }
    int Sent() const { return sent_; }
    int Answered() const { return answered_; }
    // Sends what waits and runs frames until every batch sent is answered (or the wait ends).
    void AwaitAnswers(const CraftingSteps::Advance& advance) {
        // Operations may still be queued in the dispatcher, so the flush comes before sent_ is
        // read; a step that sent nothing then runs no frames.
        if (HomelandContext::Dispatcher) HomelandContext::Dispatcher->Flush();
        if (sent_ == 0) return;
        // 300 frames of 0.1 s bound the wait at 30 s of game time, so a silent server cannot hang
        // the step.
        for (int i = 0; i < kAnswerFrames && answered_ == 0; ++i) advance(0.1f);
    }
    // Gives "sent nothing", "sent Name(602), no answer" or "sent Name(602), answered code 1
    // [path]".
    std::string Text() const {
        std::string out = "sent " + (requests_.empty() ? std::string("nothing") : requests_);
        if (sent_ > 0) out += ", " + (answered_ ? "answered " + acks_ : std::string("no answer"));
        return out;
    }

private:
    void OnResult(const LocalOperateResultEvent& e) {
        if (!e.Resp) return;
        // One event stands for one batch, so the count grows by one however many elements it
        // lists: a batch on 5 and 6 counts once and adds "Name(5) Name(6)".
        ++sent_;
        for (const auto& d : e.Resp->resplist())
            requests_ += engine::Format("{0}{1}({2})", requests_.empty() ? "" : " ", public_::ElementOperate_Name(e.Resp->behavior()), d.id());
    }
    void OnAnswer(const ws_proto::GeneralMsgData& m) {
        ++answered_;
        std::string paths;
        protocol::UserDataSync sync;
        // The paths come from the sync data carried by the answer itself; if that is empty or does
        // not parse, the answer still counts and prints "no changes".
        if (!m.datachange().empty() && sync.ParseFromString(m.datachange()))
            for (const auto& item : sync.data_change_list()) paths += (paths.empty() ? "" : " ") + item.pattern();
        acks_ += engine::Format("{0}code {1} [{2}]", acks_.empty() ? "" : ", ", m.errcode(), paths.empty() ? "no changes" : paths);
    }
    int sent_ = 0, answered_ = 0;
    uint64_t answers_ = 0;
    std::string requests_, acks_;
};

std::string Bag(int32_t recipeId) {
    const auto* recipe = ElementDataExtensions::FindRecipe(recipeId);
    if (!recipe) return "bag: no such recipe";
    // What is counted is the item the recipe makes, so the recipe id is first turned into its
    // output's item key.
    const int32_t key = protocol::ItemKeyOf(recipe->outputItem);
    return engine::Format("bag {0}: {1}", key, ItemStorageAccess::GetTotalCount(key));
}

std::string Queue(int32_t id) {
    std::shared_ptr<homeland_model::ElementCraftingData> data;
    if (!ElementQuery::TryGetCrafting(id, data) || !data) return "no queue";
    static const char* const kStates[] = {"Wait", "Crafting", "Finish"};
    std::string out;
    for (const auto& s : data->slotQueue) {
        // The state indexes kStates; a null entry becomes -1 and prints "?", as does a value above
        // 2. States 1 and 0 with 3 slots give "queue [Crafting Wait] of 3".
        const int32_t st = s ? s->state.Value() : -1;
        out += (out.empty() ? "" : " ") + std::string(st >= 0 && st <= 2 ? kStates[st] : "?");
    }
    return engine::Format("queue [{0}] of {1}", out, data->maxSlotCnt.Value());
}

// Walks in and runs frames until the dialog shows; null when it did not.
CraftingDialog* WalkIn(BuildingWorkshop* w, CharacterPlayer* p, TriggerRelay* area, const CraftingSteps::Advance& advance) {
    area->Enter(p);
    // Allows up to 5 frames, 0.5 s in all, and runs none if Enter showed the dialog at once.
    for (int i = 0; i < 5 && !DialogUtil::IsDialogShowing<CraftingDialog>(); ++i) advance(0.1f);
    (void)w;
    // The cast also gives null when some other dialog lies on top of the crafting one.
    return dynamic_cast<CraftingDialog*>(DialogUtil::GetTopMostDialog());
}

}  // namespace

std::string CraftingSteps::Start(HomelandGame& game, int32_t id, int32_t recipeId, const Advance& advance) {
    BuildingWorkshop* w = WorkshopOf(id);
    CharacterPlayer* p = game.Player();
    TriggerRelay* area = AreaOf(w);
    // Checked before anything is entered, so this return leaves the player and the dialogs as they
    // were.
    if (!w || !p || !area || !w->IsInitialised()) return engine::Format("craft {0}: no workshop open there", id);
    Exchange exchange;
    CraftingDialog* dialog = WalkIn(w, p, area, advance);
    std::string result;
    if (!dialog || !dialog->craftingPanel) {
        result = "the dialog did not open";
    } else if (CraftableItem* tile = dialog->craftingPanel->craftablePanel->TileOf(recipeId); !tile) {
        result = engine::Format("recipe {0} is not offered", recipeId);
    } else {
        RecipeDragController drag;
        result = drag.Drop(tile, true) ? engine::Format("dropped recipe {0}", recipeId) : engine::Format("recipe {0} cannot be dragged", recipeId);
    }
    // Reached after each outcome above, a failed drop included, so that the next step starts with
    // no dialog open and the player outside the area.
    DialogUtil::CloseAll();
    area->Exit(p);
    exchange.AwaitAnswers(advance);
    return engine::Format("craft {0}: {1}; {2}; {3}; {4}", id, result, exchange.Text(), Queue(id), Bag(recipeId));
}

namespace {
// Entries not finished yet, and the seconds until the last of them ends by the server's time.
int32_t Unfinished(int32_t id, int64_t& lastEnd) {
    // Set before any return, so callers may pass an uninitialised variable and read 0 when there
    // is no queue.
    lastEnd = 0;
    std::shared_ptr<homeland_model::ElementCraftingData> data;
    if (!ElementQuery::TryGetCrafting(id, data) || !data) return 0;
    int32_t n = 0;
    const int64_t now = TimeKit::GetServerTime();
    for (const auto& s : data->slotQueue)
        if (s && s->state.Value() != static_cast<int32_t>(QueueState::Finish)) {
            ++n;
            // Starting from 0 keeps an end already passed from giving a negative time. With the
            // server at 100 and ends at 160, 130 and 90, the result is 60 and the count 3.
            lastEnd = std::max(lastEnd, s->endTs - now);
        }
    return n;
}
}  // namespace

// Also 0 for an entry whose end has passed but whose state is not yet Finish, so 0 alone does not
// prove the queue finished; Finish goes by the count instead.
int64_t CraftingSteps::SecondsLeft(int32_t id) {
    int64_t left;
    Unfinished(id, left);
    return left;
}

std::string CraftingSteps::Finish(int32_t id, const MoveServerClock& moveServerClock, const Advance& advance) {
    int64_t waited = 0;
    // Waiting entries start only when a running one ends, and the rules' timers see an end on
    // their next check: move on until every entry is finished.
    for (int round = 0; round < 32; ++round) {
        // The 32 rounds bound the loop if an entry never finishes; the queue text returned at the
        // end then shows its state.
        int64_t left;
        if (Unfinished(id, left) == 0) break;
        // One second more than the time left, so the end is passed and not just met: 60 s left
        // gives a step of 61, and an unfinished entry with 0 left still moves on by 1.
        const int64_t step = std::max<int64_t>(1, left + 1);
        if (moveServerClock) moveServerClock(step);
        // The server's push of the finished queue may come before the client's own clock gets there.
        for (int64_t s = 0; s < step && Unfinished(id, left) > 0; ++s) advance(1.0f);
        waited += step;
    }
    return engine::Format("finish {0}: {1} s later, {2}", id, waited, Queue(id));
}

std::string CraftingSteps::Claim(HomelandGame& game, int32_t id, int32_t recipeId, const Advance& advance) {
    BuildingWorkshop* w = WorkshopOf(id);
    CharacterPlayer* p = game.Player();
    TriggerRelay* area = AreaOf(w);
    if (!w || !p || !area || !w->IsInitialised()) return engine::Format("claim {0}: no workshop open there", id);
    // Has to exist before WalkIn, because entering is what claims; a later subscription could miss
    // the result.
    Exchange exchange;
    WalkIn(w, p, area, advance);
    DialogUtil::CloseAll();
    area->Exit(p);
    exchange.AwaitAnswers(advance);
    return engine::Format("claim {0}: {1}; {2}; {3}", id, exchange.Text(), Queue(id), Bag(recipeId));
}
