/*
 * Runs one claim through the real dialog, so the button, the request sender and the message router
 * all take part. Open stores the dialog in a file-wide handle; Play reads its list, settles on one
 * row, then swaps the static request sender and subscribes to the reply around a single click.
 * Between steps it runs frames until a condition holds or time runs out. Findings gather in one
 * Report, which goes back early with its error at the first step that fails.
 */
#include "sandbox/game/TasksRoad.h"

#include "engine/base/Format.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "game/activities/ui/TaskInfoItemAdapterView.h"
#include "game/app/GameMessageRouter.h"
#include "game/phone/PhoneService.h"
#include "game/app/GameData.h"
#include "game/activities/ui/ActiveTaskDialog.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityMsgHandler.h"
#include "model/UserData.h"
#include "proto/game/request.pb.h"
#include "proto/game/response.pb.h"
#include "sandbox/game/ActivityScenario.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/game/RoadFrames.h"
#include "ui/dialogs/DialogUtil.h"

namespace sandbox {

namespace {
// Shared by all TasksRoad objects: each Open overwrites it, and a null handle means that the last
// Open got no dialog of this type.
engine::Ref<ActiveTaskDialog> g_dialog;

// The doubled braces print as single ones, so the text reads {claimType 1, actId task1, ...}.
std::string Describe(const request::ActivityClaimParamReq& r) {
    return engine::Format("{{claimType {0}, actId {1}, pid {2}, taskId {3}, taskStage {4}}}", static_cast<int32_t>(r.claimtype()),
                          r.actid(), r.pid(), r.taskclaim().taskid(), r.taskclaim().taskstage());
}

std::string Rewards(const response::ActivityClaimResp& r) {
    std::string s;
    // The still empty string picks the format without a comma, so items 1 and 2 with counts 30 and
    // 5 give "1x30, 2x5".
    for (const auto& item : r.rewards()) s += engine::Format(s.empty() ? "{0}x{1}" : ", {0}x{1}", item.id(), item.count());
    return s.empty() ? "none" : s;
}
}  // namespace

TasksRoad::TasksRoad(std::function<void()> frame, std::function<void(const std::string&)> print)
    : frame_(std::move(frame)), print_(std::move(print)) {}
TasksRoad::~TasksRoad() = default;

void TasksRoad::Register() {
    // Open comes through here each time, so the check keeps a second call from registering the
    // template again.
    if (!engine::Template::IsRegistered(ActiveTaskDialog::kTemplate)) ActiveTaskDialog::RegisterTemplate();
}

void TasksRoad::Print(const std::string& line) const {
    if (print_) print_(line);
}

// Whether `until` came true is not returned, so callers test the state themselves after the wait.
void TasksRoad::Frames(double seconds, const std::function<bool()>& until) { RunFramesUntil(frame_, seconds, until); }

// A missing entry and an entry holding null both count as 0. The user's baseData must be loaded by
// then.
int64_t TasksRoad::Coins() {
    auto* held = GameData::User().baseData->items.Find(kCoinKey);
    return held && *held ? (*held)->count : 0;
}

bool TasksRoad::Open() {
    Register();
    auto& phone = PhoneService::Instance();
    DialogBase* dialog = nullptr;
    // An open phone stack gets the dialog by name; otherwise it is shown on its own, with a fresh
    // context.
    if (phone.dialogStack.open)
        dialog = phone.dialogStack.Show("ActiveTaskDialog", 0);
    else
        dialog = DialogUtil::ShowDialog<ActiveTaskDialog>(std::make_shared<ActiveTaskContext>());
    // The cast turns a dialog of another type into null, which makes Open return false.
    g_dialog = engine::Ref<ActiveTaskDialog>(dynamic_cast<ActiveTaskDialog*>(dialog));
    return static_cast<bool>(g_dialog);
}

TasksRoad::Report TasksRoad::Play(GameServer* server, game::ActivityScenario* activities, int32_t user, double seconds) {
    Fill fill;
    // With either pointer null, `fill` stays empty, and that is how the other Play knows that no
    // server can move progress.
    if (server && activities)
        fill = [server, activities, user](int32_t id, int64_t add) {
            // The progress change is pushed to the user before the new value is read back for the
            // trace.
            server->PushSequenced(user, activities->AddTaskProgress(id, add));
            return activities->TaskProgress(id);
        };
    return Play(fill, seconds);
}

TasksRoad::Report TasksRoad::Play(const Fill& fill, double seconds) {
    Report report;
    // Returns a copy of the report as it stands, so what earlier steps recorded survives the
    // failure.
    auto fail = [&](std::string why) {
        report.error = std::move(why);
        Print("tasks: " + report.error);
        return report;
    };
    if (!Open()) return fail("the tasks app could not be shown");
    frame_();
    // A frame has run since Open, so the handle is tested again before the list is taken from it.
    auto* list = g_dialog ? g_dialog->taskListView.Get() : nullptr;
    if (!list) return fail("the tasks app has no list");
    report.rows = list->GetCount();
    std::string rows;
    for (int i = 0; i < list->GetCount(); ++i) {
        const TaskRow* row = list->GetItem(i);
        if (!rows.empty()) rows += ", ";
        // This row is named and skipped before its TaskData or TaskConfig would be read.
        if (row->IsAllClaimedRow) {
            rows += "all claimed";
            continue;
        }
        rows += engine::Format("#{0} {1}/{2}", row->TaskData->TaskId.Value(), row->TaskData->CurProg.Value(),
                               TaskStages::MaxProgress(row->TaskConfig->stageRwd));
    }
    Print(engine::Format("tasks: {0} row(s): {1}", report.rows, rows));
    // The count is tested first, so GetItem(0) is not called on an empty list.
    report.allClaimed = report.rows == 1 && list->GetItem(0)->IsAllClaimedRow;

    // The first row that is claimable, or the first unfinished one the server can fill.
    auto claimable = [list]() -> int {
        for (int i = 0; i < list->GetCount(); ++i) {
            const TaskRow* row = list->GetItem(i);
            if (row->IsAllClaimedRow) continue;
            const int64_t max = TaskStages::MaxProgress(row->TaskConfig->stageRwd);
            const int32_t reached = TaskStages::Reached(row->TaskConfig->stageRwd, row->TaskData->CurProg.Value());
            // Both halves matter. With a maximum of 30 and three stages, 30/30 with stage 0
            // claimed qualifies; 20/30 does not, even if a lower stage is reached, and 30/30 with
            // stage 3 claimed is done.
            if (row->TaskData->CurProg.Value() >= max && row->TaskData->ClaimStage.Value() < reached) return i;
        }
        return -1;
    };
    int index = claimable();
    // Rows are tried in order until one turns claimable. Each try can use up the full `seconds`,
    // so the total wait grows with the number of unfinished rows.
    if (index < 0 && fill) {
        for (int i = 0; i < list->GetCount() && index < 0; ++i) {
            const TaskRow* row = list->GetItem(i);
            if (row->IsAllClaimedRow || ActivityConfigHandler::CheckSingleTaskClaimed(*row->TaskConfig, *row->TaskData)) continue;
            const int32_t id = row->TaskData->TaskId.Value();
            // Progress is asked for as a difference: a task at 10 of 30 needs 20 more.
            const int64_t need = TaskStages::MaxProgress(row->TaskConfig->stageRwd) - row->TaskData->CurProg.Value();
            // The call to `fill` sits in the print arguments, so this line is also what moves the
            // task.
            Print(engine::Format("tasks: the server moved task {0} to {1}", id, fill(id, need)));
            // The search runs over the whole list again on each check, so the index found may
            // belong to a row other than i.
            Frames(seconds, [&] { return (index = claimable()) >= 0; });
        }
    }
    if (index < 0) return fail("no filled task to claim");
    // A copy, so the reply handler and the closing lines do not depend on what the list later
    // holds at this index.
    const TaskRow row = *list->GetItem(index);
    report.taskId = row.TaskData->TaskId.Value();
    list->ScrollTo(index);
    TaskInfoItem* view = nullptr;
    // Only a missing view fails the next test; one that is present but not yet Claimable still
    // gets the click.
    Frames(seconds, [&] { return (view = list->VisibleRow(index)) != nullptr && view->Style() == TaskRowStyle::Claimable; });
    if (!view) return fail(engine::Format("the row of task {0} is not on screen", report.taskId));

    // The request as sent, and the server's answer.
    auto sender = ActivityMsgHandler::Sender;
    // Notes the claim, then passes every request on to the previous sender, so the server still
    // gets it.
    ActivityMsgHandler::Sender = [&report, sender](ws_proto::Req r) {
        request::ActivityClaimParamReq claim;
        if (r.sendmsgreq().event() == "activity.claim" && claim.ParseFromString(r.sendmsgreq().data()))
            report.request = "activity.claim " + Describe(claim);
        if (sender) sender(std::move(r));
    };
    bool answered = false;
    auto& router = GameMessageRouter::Instance();
    // Subscribed before the click, so an immediate reply is not missed. The handler refers to
    // locals of this call, so each return below must unsubscribe first.
    const uint64_t sub = router.Subscribe("game.activity.claim", [&](const ws_proto::GeneralMsgData& m) {
        response::ActivityClaimResp resp;
        // An error counts as the answer whatever its activity; a success must carry this row's
        // ActId, or it is ignored and the wait goes on.
        if (m.errcode() != 0) {
            report.errCode = m.errcode();
            report.reply = engine::Format("game.activity.claim error {0}", m.errcode());
        } else if (resp.ParseFromString(m.data()) && resp.actid() == row.BasicData->ActId) {
            report.reply = engine::Format("game.activity.claim claimType {0} rewards {1}", static_cast<int32_t>(resp.claimtype()),
                                          Rewards(resp));
        } else {
            return;
        }
        answered = true;
    });
    report.coinsBefore = Coins();
    if (view->claimButton) view->claimButton->Click();
    // Put back right after the click, so a request is recorded if Click sends it before returning.
    ActivityMsgHandler::Sender = sender;
    Print(report.request.empty() ? "request: none sent" : "request: " + report.request);
    if (report.request.empty()) {
        router.Unsubscribe("game.activity.claim", sub);
        return fail("the claim button sent nothing");
    }
    // An error ends the wait at once. A success also waits for the coins to change and the row to
    // restyle, as these may follow the reply in later frames.
    Frames(seconds, [&] {
        return answered && (report.errCode != 0 || (Coins() != report.coinsBefore && view->Style() == TaskRowStyle::Claimed));
    });
    router.Unsubscribe("game.activity.claim", sub);
    report.coinsAfter = Coins();
    report.claimedStage = row.TaskData->ClaimStage.Value();
    Print(answered ? "reply: " + report.reply : "reply: none");
    Print(engine::Format("bag: coins {0} -> {1} (+{2}); task {3} claimed {4} of {5}", report.coinsBefore, report.coinsAfter,
                         report.coinsAfter - report.coinsBefore, report.taskId, report.claimedStage,
                         row.TaskConfig->stageRwd.size()));
    if (!answered) return fail("the server did not answer the claim");
    if (report.errCode != 0) return fail(engine::Format("the server refused the claim ({0})", report.errCode));
    // Coins alone decide: 0 -> 30 passes, while an answered claim that leaves the coin count as it
    // was ends with the error below.
    report.ok = report.coinsAfter > report.coinsBefore;
    if (!report.ok) report.error = "the bag did not grow";
    return report;
}

std::string TasksRoad::Format(const Report& r) {
    if (!r.ok) return "tasks: failed: " + r.error;
    return engine::Format("tasks: task {0} claimed to stage {1}, coins {2} -> {3}", r.taskId, r.claimedStage, r.coinsBefore,
                          r.coinsAfter);
}

}  // namespace sandbox
