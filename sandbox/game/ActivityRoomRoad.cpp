/*
 * Plays one room activity through the client's own dialogs, from the entrance to the claimed
 * reward, and reports what was sent and shown. Play taps the entrance, joins, waits for the
 * server's state, refreshes the rank page and, given a server and a scenario, ends the period and
 * claims. While it runs it wraps ActivityMsgHandler::Sender and listens to activity.rank; both are
 * undone when Play returns. Frames returns no outcome, so the conditions that decide success are
 * tested again after the wait.
 */
#include "sandbox/game/ActivityRoomRoad.h"

#include <algorithm>

#include "engine/base/Format.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/core/Template.h"
#include "game/activities/ui/ActivityRankInfoItem.h"
#include "game/activities/ActivitiesDialogConfig.h"
#include "game/activities/ActivityMgr.h"
#include "game/activities/ActivityMsgHandler.h"
#include "game/activities/ui/ActivityEntranceView.h"
#include "game/activities/ui/ActivityRankDialog.h"
#include "proto/game/request.pb.h"
#include "proto/public/public.pb.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/ActivityRoomScenario.h"
#include "sandbox/game/RoadFrames.h"
#include "sandbox/game/TasksRoad.h"
#include "ui/dialogs/DialogUtil.h"

namespace sandbox {

namespace {
// RoomState_Join becomes Join; the prefix is 10 characters long. A number outside the enum gives
// an empty string, as protobuf has no name for it.
std::string StateName(int32_t s) {
    const std::string name = public_::ActivityRoomState_Name(static_cast<public_::ActivityRoomState>(s));
    return name.rfind("RoomState_", 0) == 0 ? name.substr(10) : name;
}
}  // namespace

ActivityRoomRoad::ActivityRoomRoad(std::function<void()> frame, std::function<void(const std::string&)> print)
    : frame_(std::move(frame)), print_(std::move(print)) {}

// May run before every Play: a template already registered is skipped, which also covers two
// activity types that name the same join dialog. The rank dialogs are registered as a group, with
// one of them standing for all.
void ActivityRoomRoad::Register() {
    if (!engine::Template::IsRegistered("Dialog/LadybugBlitzActivityRankDialog")) ActivityRankDialog::RegisterTemplates();
    for (const auto& [type, entry] : ActivitiesDialogConfig::Instance().activityConfigDict)
        if (!entry.ActivityJoinDialog().empty() && !engine::Template::IsRegistered("Dialog/" + entry.ActivityJoinDialog()))
            ActivityJoinDialog::RegisterTemplate(entry.ActivityJoinDialog());
}

void ActivityRoomRoad::Print(const std::string& line) const {
    if (print_) print_(line);
}

void ActivityRoomRoad::Frames(double seconds, const std::function<bool()>& until) { RunFramesUntil(frame_, seconds, until); }

ActivityRoomRoad::Report ActivityRoomRoad::Play(const std::string& actId, GameServer* server, game::ActivityRoomScenario* rooms, int32_t user,
                                double seconds) {
    Report report;
    // Returns the report as filled so far, so a failed run still shows the steps that worked.
    auto fail = [&](std::string why) {
        report.error = std::move(why);
        Print("room " + actId + ": " + report.error);
        return report;
    };
    Register();
    auto record = ActivityMgr::GetActivityDataById(actId);
    if (!record || !record->BasicData || !record->RoomData) return fail("no such room activity");
    const int32_t type = record->BasicData->TemplateType;
    const auto* entry = ActivitiesDialogConfig::Instance().activityConfigDict.Find(static_cast<ActivityMgr::ActivityType>(type));
    if (!entry || entry->ActivityRankDialog().empty()) return fail("no rank dialog configured");

    // The rank pages asked and answered while the road plays.
    struct Ranks {
        int sent = 0, answered = 0;
        uint64_t subscription = 0;
        // Unsubscribes on every return path, as the handler refers to this local object.
        ~Ranks() { ActivityMsgHandler::UnregisterHandler("activity.rank", subscription); }
    } ranks;
    // Subscribed before the sender is wrapped, so an answer to a counted request cannot be missed.
    ranks.subscription =
        ActivityMsgHandler::RegisterHandler("activity.rank", [&ranks](const ws_proto::GeneralMsgData&) { ++ranks.answered; });
    auto sender = ActivityMsgHandler::Sender;
    std::string* sentLine = nullptr;
    // Passes messages on unchanged to the former sender. Rank requests are counted at any time,
    // but join and claim are written down only while sentLine points at a report field, that is
    // during the clicks below.
    ActivityMsgHandler::Sender = [&sentLine, &ranks, sender](ws_proto::Req r) {
        const auto& ev = r.sendmsgreq().event();
        if (ev == "activity.rank") ++ranks.sent;
        if (sentLine && ev == "activity.join") {
            request::ActivityJoinReq j;
            if (j.ParseFromString(r.sendmsgreq().data()))
                *sentLine = engine::Format("activity.join {{actId {0}, templateType {1}}}", j.actid(), j.templatetype());
        } else if (sentLine && ev == "activity.claim") {
            request::ActivityClaimParamReq c;
            if (c.ParseFromString(r.sendmsgreq().data()))
                *sentLine = engine::Format("activity.claim {{claimType {0}, actId {1}, pid {2}}}", static_cast<int32_t>(c.claimtype()),
                                           c.actid(), c.pid());
        }
        if (sender) sender(std::move(r));
    };
    // Destroyed before ranks, being declared later, so the wrapper is gone before the counters it
    // refers to.
    struct Restore {
        std::function<void(ws_proto::Req)> s;
        ~Restore() { ActivityMsgHandler::Sender = s; }
    } restore{sender};

    // The entrance on the main screen, tapped: the join dialog (joined: the rank dialog at once).
    const int32_t before = record->RoomData->ActivityRoomState;
    auto* entrance = ActivityEntranceView::Build(nullptr);
    entrance->Init(static_cast<ActivityMgr::ActivityType>(type), record);
    entrance->RefreshState();
    std::string line = "room " + actId + ": state " + StateName(before) + ", entrance '" + entrance->activityStateText->text + "'";
    sentLine = &report.join;
    entrance->button->Click();
    // If the join dialog opened, its button sends the join; if the rank dialog opened at once,
    // nothing matches here and no join is sent by this loop.
    for (DialogBase* d : DialogUtil::Stack())
        if (auto* join = dynamic_cast<ActivityJoinDialog*>(d); join && join->joinBtn) join->joinBtn->Click();
    sentLine = nullptr;
    engine::Destroy(entrance->GetGameObject());
    if (!report.join.empty()) line += "; join sent: " + report.join;
    Print(line);
    ActivityRankDialog* shown = nullptr;
    for (DialogBase* d : DialogUtil::Stack())
        if (auto* r = dynamic_cast<ActivityRankDialog*>(d)) shown = r;
    if (!shown) return fail("the rank dialog " + entry->ActivityRankDialog() + " did not open");
    // Held as a Ref because the dialog may go away while frames run; the claim part tests it
    // again.
    engine::Ref<ActivityRankDialog> dialog(shown);
    Frames(seconds, [&] { return record->RoomData->ActivityRoomState == public_::RoomState_Join; });
    report.state = record->RoomData->ActivityRoomState;
    report.rank = record->RoomData->Rank.Value();
    Print(engine::Format("room {0}: state {1}, rank {2}", actId, StateName(report.state), report.rank));
    if (report.state != public_::RoomState_Join) return fail("the server did not put the player into the room");

    // The dialog asked before the join was answered: a pull at the top asks again.
    auto* list = dialog->rankList.Get();
    if (!list) return fail("the rank dialog has no list");
    list->scrollPosition = 1;
    list->EndDrag();
    // Every page asked is answered before the period ends below: an answer after it finds the
    // player out of the room and clears the dialog's reward.
    Frames(seconds, [&] {
        // With the first request and the pull both sent, one answer is not enough: 1 >= 2 fails
        // and the frames go on. The own row must be visible as well, because it is read next.
        return ranks.answered >= ranks.sent && list->GetCount() > 0 &&
               list->selfActivityRankInfoItem->GetGameObject()->ActiveSelf();
    });
    report.rows = list->GetCount();
    // Only the first three rows go into the text; with 5 rows the line built below ends the list
    // with dots.
    for (int i = 0; i < std::min(3, report.rows); ++i) {
        const auto* r = list->GetItem(i);
        report.page += engine::Format("{0}#{1} {2} {3}", i ? ", " : "", r->Rank, r->Nickname, r->Score);
    }
    const auto& own = list->selfActivityRankInfoItem->Record();
    report.page = engine::Format("{0} row(s): {1}{2}; own #{3} {4}", report.rows, report.page, report.rows > 3 ? ", ..." : "",
                                 own.Rank, list->selfActivityRankInfoItem->nameText->text);
    Print("rank page: " + report.page);
    if (report.rows == 0) return fail("the rank page is empty");

    // Without a server or a scenario the run ends as ok after the rank page.
    if (server && rooms) {
        // Taken before the period ends, so the comparison after the claim starts from the
        // untouched bag.
        report.coinsBefore = TasksRoad::Coins();
        server->PushSequenced(user, rooms->EndPeriod(actId));
        Frames(seconds, [&] { return dialog && dialog->claimBtn && dialog->claimBtn->GetGameObject()->ActiveSelf(); });
        if (!dialog || !dialog->claimBtn || !dialog->claimBtn->GetGameObject()->ActiveSelf()) return fail("no reward waits after the period");
        sentLine = &report.claim;
        dialog->claimBtn->Click();
        sentLine = nullptr;
        Print("claim sent: " + report.claim);
        // Any change of the coin count ends the wait; an equal count afterwards is reported as a
        // failure.
        Frames(seconds, [&] { return TasksRoad::Coins() != report.coinsBefore; });
        report.coinsAfter = TasksRoad::Coins();
        Print(engine::Format("claim: bag: coins {0} -> {1}", report.coinsBefore, report.coinsAfter));
        if (report.coinsAfter == report.coinsBefore) return fail("the claim granted nothing");
    }
    if (dialog) dialog->Close();
    report.ok = true;
    return report;
}

}  // namespace sandbox
