/*
 * Plays single homeland actions on the running scene by looking up an element's view, putting the
 * player into its trigger area and driving the dialogs or work steps that follow. A SentLog lives
 * through each action and collects the local operation results from the event bus, which become
 * the returned line. Time passes only through the caller's advance function, so waiting loops are
 * bounded by a number of passes. Flush is separate: the steps leave it to the caller to empty the
 * dispatcher.
 */
#include "game/homeland/ui/HomelandSteps.h"

#include "game/homeland/ui/FarmEnterDialog.h"

#include <set>

#include "engine/base/Format.h"
#include "engine/core/Transform.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "game/homeland/HomelandLogic.h"
#include "game/survival/TriggerRelay.h"
#include "game/homeland/ElementOperateDispatcher.h"
#include "game/homeland/HomelandContext.h"
#include "game/homeland/HomelandGame.h"
#include "game/homeland/ui/BuildingEntity.h"
#include "game/homeland/BuildingUpgrade.h"
#include "game/homeland/ui/FarmGroupEntity.h"
#include "game/survival/CharacterPlayer.h"
#include "game/homeland/ui/HomelandDialogs.h"
#include "proto/game/request.pb.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

// Gives null when there is no map data, the id is not on the map, its view is gone, or the view is
// of another type, so one null check in the caller covers all four.
template <class T>
T* ViewOf(int32_t id) {
    const auto* found = HomelandContext::MapData ? HomelandContext::MapData->Elements().Find(id) : nullptr;
    return found ? dynamic_cast<T*>(found->Get()) : nullptr;
}

// Takes null and gives null back, so it can be fed straight from ViewOf.
TriggerRelay* AreaOf(engine::Component* c) { return c ? c->GetGameObject()->GetComponentInChildren<TriggerRelay>(true) : nullptr; }

// The element operations the player's steps hand to the dispatcher, as "Name(id)" in order
// ("Name" alone when the local result names no element).
class SentLog {
public:
    // The handler holds this object's address, so the log must stay where it was built and
    // unsubscribe in its destructor. Declare it before the action starts, or earlier results are
    // missed.
    SentLog() {
        if (EventBus* bus = Bus()) bus->Subscribe<LocalOperateResultEvent>(EventHandler<LocalOperateResultEvent>(this, &SentLog::OnResult));
    }
    ~SentLog() {
        if (EventBus* bus = Bus()) bus->Unsubscribe<LocalOperateResultEvent>(EventHandler<LocalOperateResultEvent>(this, &SentLog::OnResult));
    }
    std::string Text() const { return text_.empty() ? "nothing" : text_; }

private:
    static EventBus* Bus() {
        EventBusObj* obj = EventBusObj::Instance();
        EngineEventBus* eb = obj ? obj->MyEventBus.Get() : nullptr;
        return eb ? eb->Bus() : nullptr;
    }
    void OnResult(const LocalOperateResultEvent& e) {
        if (!e.Resp) return;
        // The set drops repeated ids and sorts them, so a result listing 7, 3, 7 adds the
        // operation's name with (3) and then with (7).
        std::set<int32_t> ids;
        for (const auto& d : e.Resp->resplist()) ids.insert(d.id());
        if (ids.empty()) text_ += (text_.empty() ? "" : " ") + public_::ElementOperate_Name(e.Resp->behavior());
        for (int32_t id : ids)
            text_ += engine::Format("{0}{1}({2})", text_.empty() ? "" : " ", public_::ElementOperate_Name(e.Resp->behavior()), id);
    }
    std::string text_;
};

}  // namespace

void HomelandSteps::Flush() {
    if (HomelandContext::Dispatcher) HomelandContext::Dispatcher->Flush();
}

// Runs the upgrade through the dialog that entering the building's area brings up. Both ways out
// after Enter call Exit, so the player is not left inside the area.
std::string HomelandSteps::Upgrade(HomelandGame& game, int32_t id, const Advance& advance) {
    auto* b = ViewOf<BuildingEntity>(id);
    CharacterPlayer* p = game.Player();
    TriggerRelay* area = AreaOf(b);
    if (!b || !p || !area) return engine::Format("upgrade {0}: no such building", id);
    SentLog sent;
    area->Enter(p);
    // Gives the scene a frame to open the dialog before the topmost one is looked up.
    advance(0.1f);
    auto* dialog = dynamic_cast<BuildingUpgradeDialog*>(DialogUtil::GetTopMostDialog());
    if (!dialog || !dialog->dialogContext) {
        area->Exit(p);
        return engine::Format("upgrade {0}: the dialog did not open", id);
    }
    dialog->dialogContext->OnUpgrade(false);
    dialog->Close();
    area->Exit(p);
    return engine::Format("upgrade {0}: sent {1}", id, sent.Text());
}

std::string HomelandSteps::VisitSite(HomelandGame& game, int32_t id, const Advance& advance) {
    auto* b = ViewOf<BuildingEntity>(id);
    CharacterPlayer* p = game.Player();
    // The site's area is looked for under UpgradeView, not under the building itself, so a
    // building with no site ends here.
    TriggerRelay* area = b && b->UpgradeView ? AreaOf(b->UpgradeView) : nullptr;
    if (!area || !p) return engine::Format("site {0}: no construction site", id);
    SentLog sent;
    area->Enter(p);
    // The first pass always runs, as allocation may begin only once time moves. After that it goes
    // on while the site is allocating, for at most 100 passes of 0.1 s, or 10 s of game time.
    // UpgradeView is read afresh each pass because it can become null as frames advance.
    for (int i = 0; i < 100 && (i == 0 || (b->UpgradeView && b->UpgradeView->Allocating())); ++i) advance(0.1f);
    // Looks the area up again instead of using the earlier pointer, which may belong to a site
    // that went away during the loop.
    if (b->UpgradeView) AreaOf(b->UpgradeView)->Exit(p);
    return engine::Format("site {0}: sent {1}", id, sent.Text());
}

std::string HomelandSteps::Plant(HomelandGame& game, int32_t id, int32_t recipeId, const Advance& advance) {
    auto* f = ViewOf<FarmGroupEntity>(id);
    CharacterPlayer* p = game.Player();
    TriggerRelay* area = AreaOf(f);
    if (!f || !p || !area) return engine::Format("plant {0}: no such field", id);
    SentLog sent;
    area->Enter(p);
    // The entry dialog is optional. The topmost dialog is asked for again afterwards, because
    // confirming can put the recipe dialog in its place.
    if (auto* enter = dynamic_cast<FarmEnterDialog*>(DialogUtil::GetTopMostDialog()); enter && enter->dialogContext)
        enter->dialogContext->onConfirm();
    if (auto* choose = dynamic_cast<FieldDialog*>(DialogUtil::GetTopMostDialog()); choose && choose->dialogContext)
        choose->dialogContext->OnRecipeChosen(recipeId);
    DialogUtil::CloseAll();
    // Works while the field reports stage 1. The limit of four steps ends the loop even if the
    // stage never changes.
    for (int i = 0; i < 4 && f->Stage() == 1; ++i) {
        f->WorkStep(p);
        advance(0.1f);
    }
    DialogUtil::CloseAll();
    area->Exit(p);
    return engine::Format("plant {0}: sent {1}", id, sent.Text());
}

std::string HomelandSteps::Harvest(HomelandGame& game, int32_t id, const Advance& advance) {
    auto* f = ViewOf<FarmGroupEntity>(id);
    CharacterPlayer* p = game.Player();
    TriggerRelay* area = AreaOf(f);
    if (!f || !p || !area) return engine::Format("harvest {0}: no such field", id);
    // Checked before the area is entered, so a field at another stage is refused without opening a
    // dialog or sending anything.
    if (f->Stage() != 3) return engine::Format("harvest {0}: nothing ripe", id);
    SentLog sent;
    area->Enter(p);
    // Closes whatever entering the area opened, so the work steps run with no dialog in front.
    DialogUtil::CloseAll();
    for (int i = 0; i < 4 && f->Stage() == 3; ++i) {
        f->WorkStep(p);
        advance(0.1f);
    }
    DialogUtil::CloseAll();
    area->Exit(p);
    return engine::Format("harvest {0}: sent {1}", id, sent.Text());
}

// Needs no trigger area and no frames: the request goes out through the element's own view. The
// log is read right after the call, so it shows just the results raised during SendOperate.
std::string HomelandSteps::HarvestProducer(HomelandGame&, int32_t id) {
    auto* e = ViewOf<EleEntity>(id);
    if (!e || !e->IsInitialised()) return engine::Format("producer {0}: not unlocked", id);
    SentLog sent;
    request::ElementOperateReq crop;
    crop.set_behavior(public_::ElementOperateCropUpdate);
    e->SendOperate(crop);
    return engine::Format("producer {0}: sent {1}", id, sent.Text());
}
