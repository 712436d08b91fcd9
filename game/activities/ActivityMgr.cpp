/*
 * Merges activity messages into the records of ActivityMgr::Data() and publishes what changed.
 * MergeActivityCenterBytes decodes a message and picks a handler for each entry by the configured
 * template type. The handler then runs fixed steps: basic data, room, tasks, pay data and
 * completion. Derived handlers extend single steps to keep red dots and battle pass state current.
 * Apart from this, HandleActivityRewardData answers item changes that come from an activity by
 * opening its award dialog.
 */
#include "game/activities/ActivityMgr.h"

#include <utility>

#include "engine/core/Log.h"
#include "foundation/eventbus/EventBus.h"
#include "game/items/ItemChangeHandler.h"
#include "game/items/RewardDialogContext.h"
#include "game/app/RedDotService.h"
#include "game/kit/StackDecoded.h"
#include "game/activities/ActivityBpUtils.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityDialogs.h"
#include "protocol/model/ItemKey.h"
#include "proto/game/response.pb.h"
#include "proto/general_proto_msg.pb.h"

using namespace Core::Model::Activity;

namespace {

template <class T>
void Publish(const T& event) {
    // Without a bus the event is dropped; it is not queued for later.
    if (EventBus* bus = ActivityEvents::Bus()) bus->Publish<T>(event);
}

using Registry = engine::Dictionary<ActivityType, std::unique_ptr<ActivityDataHandlerBase>>;

// Built on first use. One handler serves all activities of its type, so state of a single activity
// belongs in its record, not in the handler. Types without an entry here are skipped by the merge.
const Registry& Handlers() {
    static const Registry registry = [] {
        Registry r;
        r.Add(ActivityType::ActiveTaskAct, std::make_unique<ActiveRedDotHandler>(PhoneRedDotPath(9)));
        r.Add(ActivityType::LadybugBlitz, std::make_unique<ActivityDataHandlerBase>());
        r.Add(ActivityType::WarehouseFind, std::make_unique<ActivityDataHandlerBase>());
        r.Add(ActivityType::BellRoundup, std::make_unique<ActivityDataHandlerBase>());
        r.Add(ActivityType::LuckyDuck, std::make_unique<ActivityDataHandlerBase>());
        r.Add(ActivityType::FeatherShot, std::make_unique<ActivityDataHandlerBase>());
        r.Add(ActivityType::ArenaBp, std::make_unique<ActivityBpDataHandler>());
        r.Add(ActivityType::Prosperity, std::make_unique<ActiveRedDotHandler>(PhoneRedDotPath(15)));
        r.Add(ActivityType::SocialOrderMemberRank, std::make_unique<ActiveRedDotHandler>(RedDotPaths::ClanOrderMemberRankReward));
        r.Add(ActivityType::SocialOrder, std::make_unique<ActiveRedDotHandler>(RedDotPaths::ClanOrderTaskReward));
        r.Add(ActivityType::ActivityLandRank, std::make_unique<ActivityDataHandlerBase>());
        r.Add(ActivityType::ActivityLandBp, std::make_unique<ActivityBpDataHandler>());
        return r;
    }();
    return registry;
}

void WriteBasicData(const response::ActivityBasicData& m, LocalActivityBasicData& b) {
    if (b.ActId != m.actid()) b.ActId = m.actid();
    b.TemplateType = m.templatetype();
    b.Pid.SetValue(m.pid());
    b.StartTs.SetValue(m.startts());
    b.EndTs.SetValue(m.endts());
    b.LockTime.SetValue(m.locktime());
    b.PreviewStartTime.SetValue(m.previewstarttime());
}

// Empties the stages of the message, so it may run only once for each task of a message.
void TakeStages(response::ActivityTaskData& m, LocalActivityTaskData& task) {
    auto& from = *m.mutable_stageinfo();
    task.StageInfo.resize(static_cast<size_t>(from.size()));
    // A move: the parts change hands within one arena and are copied (into the kept parts) across.
    for (int i = 0; i < from.size(); ++i) task.StageInfo[static_cast<size_t>(i)] = std::move(*from.Mutable(i));
}

// Registers the reward callback during static initialization; the comma expression only supplies a
// value for the constant.
const bool activityRewardsInstalled = (ItemChangeHandler::SetActivityRewards(&ActivityMgr::HandleActivityRewardData), true);

}  // namespace

// ---- data handlers ----

void ActivityDataHandlerBase::HandleActivityDataSync(response::ActivityCenterGeneralData& data) {
    std::shared_ptr<LocalActivityData> record;
    bool seasonUpdate = false;
    // Must come first: it finds or creates the record that the later steps dereference, and makes
    // sure that BasicData and PayTaskData exist. Completion comes last so that its event and red
    // dot count see the merged values.
    HandleBasicData(data, record, seasonUpdate, *this);
    HandleRoomData(data, *record);
    HandleTaskData(data, *record);
    HandlePayTaskData(data, *record);
    HandleDataComplete(record, seasonUpdate);
}

void ActivityDataHandlerBase::HandleBasicData(response::ActivityCenterGeneralData& data, std::shared_ptr<LocalActivityData>& record,
                                              bool& seasonUpdate, ActivityDataHandlerBase& self) {
    const auto& basic = data.activitybasicdata();
    auto& dict = ActivityMgr::Data().ActDataDict;
    if (auto* found = dict.Find(basic.actid()); found && *found) {
        record = *found;
        if (!record->BasicData) record->BasicData = std::make_shared<LocalActivityBasicData>();
        // Compared before WriteBasicData overwrites the stored Pid. A stored 7 and an incoming 8
        // mean a new season; a record seen for the first time counts as one too.
        seasonUpdate = record->BasicData->Pid.Value() != basic.pid();
        WriteBasicData(basic, *record->BasicData);
    } else {
        seasonUpdate = true;
        record = std::make_shared<LocalActivityData>();
        WriteBasicData(basic, *record->BasicData);
        dict.Set(record->BasicData->ActId, record);
    }
    // HandlePayTaskData dereferences this without a check.
    if (!record->PayTaskData) record->PayTaskData = std::make_shared<LocalPayTaskData>();
    // Runs before the task step, so the old season's tasks are gone when the new ones are added.
    if (seasonUpdate) self.HandleSeasonChange(data, *record);
}

void ActivityDataHandlerBase::HandleRoomData(response::ActivityCenterGeneralData& data, LocalActivityData& record) {
    // A message without room data leaves the room values of earlier messages in place.
    if (!data.has_roomdata()) return;
    const auto& m = data.roomdata();
    if (!record.RoomData) record.RoomData = std::make_shared<LocalActivityRoomData>();
    auto& room = *record.RoomData;
    room.ActivityRoomState = m.state();
    room.NextChallengeReasonType = m.nextchallengereason();
    room.Rank.SetValue(m.rank());
    room.Score.SetValue(m.score());
    room.InsideFailCnt.SetValue(m.insidefailcnt());
    room.RemainCnt.SetValue(m.remaincnt());
    room.JoinTs.SetValue(m.joints());
    room.ClaimPid.SetValue(m.claimpid());
    room.RoomClaimPid.SetValue(m.roomclaimpid());
}

void ActivityDataHandlerBase::HandleTaskData(response::ActivityCenterGeneralData& data, LocalActivityData& record) {
    const std::string& actId = record.BasicData->ActId;
    // Tasks that the message doesn't mention keep their state. Known tasks are compared field by
    // field, and their stages are taken over only when the progress or the claim stage differs.
    for (auto& m : *data.mutable_task()) {
        auto* found = record.TaskDict.Find(m.taskid());
        if (found && *found) {
            auto& task = **found;
            const int64_t before = task.CurProg.Value();
            bool taken = false;
            if (before != m.curprog()) {
                TakeStages(m, task);
                taken = true;
                task.CurProg.SetValue(m.curprog());
                // Computed after CurProg is set, because the count reads it, and before
                // publishing, so that listeners find the new count. If the claim stage changes as
                // well, this count still uses the old one and the block below computes it again.
                task.ClaimableCount.SetValue(CalClaimableCount(actId, task));
                TaskProgChange e;
                e.Before = before;
                e.Now = m.curprog();
                e.ActID = actId;
                e.TaskID = m.taskid();
                Publish(e);
            }
            const int64_t claimedBefore = task.ClaimStage.Value();
            if (claimedBefore != m.claimprog()) {
                // If the progress changed too, the stages were already moved out above; taking
                // them again would replace them with moved-from ones.
                if (!taken) TakeStages(m, task);
                task.ClaimStage.SetValue(m.claimprog());
                task.ClaimableCount.SetValue(CalClaimableCount(actId, task));
                TaskRewardProgChange e;
                e.Before = claimedBefore;
                e.Now = m.claimprog();
                e.ActID = actId;
                e.TaskID = m.taskid();
                Publish(e);
            }
        } else {
            // A task seen for the first time publishes no task event; listeners learn of it
            // through the ActivityChange at the end.
            auto task = std::make_shared<LocalActivityTaskData>();
            task->TaskGroupId.SetValue(m.taskgroupid());
            task->TaskId.SetValue(m.taskid());
            task->CurProg.SetValue(m.curprog());
            task->ClaimStage.SetValue(m.claimprog());
            TakeStages(m, *task);
            task->ClaimableCount.SetValue(CalClaimableCount(actId, *task));
            record.TaskDict.Set(m.taskid(), std::move(task));
        }
    }
}

// Counts stages that are reached but not yet claimed. ClaimStage acts as the number of leading
// stages already claimed: with thresholds 10, 20, 30, progress 25 and ClaimStage 1, only index 1
// counts, so the result is 1. Missing configuration gives 0.
int32_t ActivityDataHandlerBase::CalClaimableCount(std::string_view actId, const LocalActivityTaskData& task) {
    std::shared_ptr<ActivityConfig> config;
    if (!ActivityConfigHandler::TryGetConfigById(actId, config) || !config->taskInfo) return 0;
    const auto* single = config->taskInfo->allTaskMap.Find(task.TaskId.Value());
    if (!single || !*single) return 0;
    // Declared outside the if because stages may point to it until the loop ends.
    ActivityConfigHandler::RangeList parsed;
    const ActivityConfigHandler::RangeList* stages = &(*single)->stageRwd;
    // A rule that is found replaces the task's own stages; otherwise those stay in use.
    if (const auto* rule = config->taskInfo->allRwdRuleMap.Find((*single)->rwdRuleId); rule && *rule) {
        parsed = ActivityConfigHandler::ParseRwdRule(**rule);
        stages = &parsed;
    }
    int32_t count = 0;
    for (size_t i = 0; i < stages->size(); ++i) {
        const auto& stage = (*stages)[i];
        if (stage && task.CurProg.Value() >= stage->prog && static_cast<int64_t>(i) >= task.ClaimStage.Value()) ++count;
    }
    return count;
}

void ActivityDataHandlerBase::HandlePayTaskData(response::ActivityCenterGeneralData& data, LocalActivityData& record) {
    if (!data.has_paytaskdata()) return;
    auto& m = *data.mutable_paytaskdata();
    auto& pay = *record.PayTaskData;
    // The details are moved out of the message, so later steps must read them from the record.
    pay.freeDetail = std::move(*m.mutable_freedetail());
    pay.paidDetail = std::move(*m.mutable_paiddetail());
    pay.payState.SetValue(m.paystate());
    pay.curProg.SetValue(m.curprog());
    pay.payGoodId = m.paygoodid();
}

void ActivityDataHandlerBase::HandleDataComplete(const std::shared_ptr<LocalActivityData>& record, bool seasonUpdate) {
    ActivityChange e;
    e.Type = static_cast<ActivityType>(record->BasicData->TemplateType);
    e.SeasonUpdate = seasonUpdate;
    e.EntranceState = ActivityHandler::CalActivityEntranceState(*record);
    e.LocalActivityData = record;
    Publish(e);
}

void ActivityDataHandlerBase::HandleSeasonChange(response::ActivityCenterGeneralData&, LocalActivityData& record) {
    // Only the tasks are dropped; room and pay data stay until a message brings new ones.
    record.TaskDict.Clear();
}

void ActiveRedDotHandler::HandleDataComplete(const std::shared_ptr<LocalActivityData>& record, bool seasonUpdate) {
    // The base publishes ActivityChange first, so its listeners run before the red dot is updated.
    ActivityDataHandlerBase::HandleDataComplete(record, seasonUpdate);
    int32_t count = 0;
    for (const auto& [id, task] : record->TaskDict)
        if (task) count += task->ClaimableCount.Value();
    // A positive RoomClaimPid adds one to the tasks' sum: counts of 2 and 0 then show 3.
    if (record->RoomData && record->RoomData->RoomClaimPid.Value() > 0) ++count;
    RedDotService::Instance().SetCount(redDotKey, count, false);
}

void ActiveRedDotHandler::HandleSeasonChange(response::ActivityCenterGeneralData& data, LocalActivityData& record) {
    ActivityDataHandlerBase::HandleSeasonChange(data, record);
    // Clears the old season's count at once; HandleDataComplete sets the new one at the end of the
    // same merge.
    RedDotService::Instance().SetCount(redDotKey, 0, false);
}

void ActivityBpDataHandler::HandlePayTaskData(response::ActivityCenterGeneralData& data, LocalActivityData& record) {
    ActivityDataHandlerBase::HandlePayTaskData(data, record);
    const std::string& actId = record.BasicData->ActId;
    auto& pay = *record.PayTaskData;
    // -1 marks a pass whose displayed level isn't set yet. Only then are the displayed values
    // filled in, after the base call has stored the new progress; later merges leave them alone,
    // so a view can still tell the shown level from the current one.
    if (pay.DisplayedLv == -1) {
        pay.DisplayedLv = ActivityBpUtils::GetBpLevel(actId) - 1;
        pay.DisplayedLvProExp = ActivityBpUtils::GetLevelInfo(actId, pay.curProg.Value()).first;
    }
    // This and the event below also run when the message carries no pay data.
    ActivityBpUtils::SetRedDotStatus(record.BasicData->TemplateType);
    Publish(EventBattlePassUpdate{});
}

// ---- ActivityMgr ----

const std::shared_ptr<ActivityCfgBundle>& ActivityMgr::Cfg() { return ActivityConfigHandler::Cfg(); }

ActivityDataHandlerBase* ActivityMgr::HandlerOf(ActivityType type) {
    const auto* found = Handlers().Find(type);
    return found ? found->get() : nullptr;
}

// Returns false only when decoding fails, and then no record has changed. Skipped entries don't
// affect the result.
bool ActivityMgr::MergeActivityCenterBytes(std::string_view bytes) {
    StackDecoded<response::ActivityCenterSyncData, 8192> decoded;
    auto& sync = *decoded;
    if (!decoded.Parse(bytes)) {
        engine::Log::Error("activity center: undecodable message of " + std::to_string(bytes.size()) + " bytes");
        return false;
    }
    for (auto& entry : *sync.mutable_actdatalist()) {
        std::shared_ptr<ActivityConfig> config;
        // An entry without configuration is skipped before any record is made for it.
        if (!ActivityConfigHandler::TryGetConfigById(entry.activitybasicdata().actid(), config) || !config->baseConfig) continue;
        ActivityDataHandlerBase* handler = HandlerOf(static_cast<ActivityType>(config->baseConfig->templateType));
        if (!handler) continue;
        handler->HandleActivityDataSync(entry);
    }
    return true;
}

void ActivityMgr::HandleActivityCenterDataSync(const ws_proto::GeneralMsgData& message) { MergeActivityCenterBytes(message.data()); }

void ActivityMgr::HandleActivityCenterDataChange(const ws_proto::GeneralMsgData& message) { MergeActivityCenterBytes(message.data()); }

void ActivityMgr::HandleActivityRewardData(const response::ItemChangeInfo& info) {
    // These two change types never open the award dialog.
    if (info.changetype() == response::NoShow || info.changetype() == response::DelayShow) return;
    // The source of the item change identifies the activity; changes from other sources end here.
    const auto* config = Cfg()->activitySourceMap.Find(info.source());
    if (!config || !*config || !(*config)->baseConfig) return;
    const std::string actId = (*config)->baseConfig->actId.value_or(std::string());
    auto record = GetActivityDataById(actId);
    if (!record || !record->RoomData) return;
    // Uses the rank stored by the last merge, so the room data must have arrived before the reward
    // does.
    auto rewards = ActivityConfigHandler::GetActRewardByActId(actId, record->RoomData->Rank.Value());
    if (rewards.empty()) return;
    auto context = std::make_shared<RewardDialogContext>();
    // Read before the move on the next line empties the list; the check above guarantees a first
    // reward.
    context->ItemKey = protocol::ItemKeyOf(rewards.front());
    context->Rewards = std::move(rewards);
    ShowActivityDialog(static_cast<ActivityType>(record->BasicData->TemplateType), ActivityDialogType::ActivityAwardDialog,
                       context, DialogShowOption::kStack);
}
