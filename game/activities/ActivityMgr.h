#pragma once
// The player's activity records: the server's activity messages merged into them, the events and
// red dots that follow, and the rules read from them.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/Dictionary.h"
#include "game/activities/ActivityEvents.h"
#include "game/activities/ActivityRecords.h"
#include "model/Activity.h"
#include "protocol/model/activity/ActivityType.h"

namespace ws_proto {
class GeneralMsgData;
}
namespace response {
class ActivityCenterGeneralData;
class ItemChangeInfo;
}  // namespace response


// How one activity message is merged into the records of one activity.
class ActivityDataHandlerBase {
public:
    virtual ~ActivityDataHandlerBase() = default;

    virtual void HandleActivityDataSync(response::ActivityCenterGeneralData& data);
    virtual void HandleDataComplete(const std::shared_ptr<LocalActivityData>& record, bool seasonUpdate);
    virtual void HandlePayTaskData(response::ActivityCenterGeneralData& data, LocalActivityData& record);
    virtual void HandleSeasonChange(response::ActivityCenterGeneralData& data, LocalActivityData& record);

    // The number of reached, not yet claimed stages of a task.
    static int32_t CalClaimableCount(std::string_view actId, const Core::Model::Activity::LocalActivityTaskData& task);

protected:
    static void HandleBasicData(response::ActivityCenterGeneralData& data, std::shared_ptr<LocalActivityData>& record,
                                bool& seasonUpdate, ActivityDataHandlerBase& self);
    static void HandleRoomData(response::ActivityCenterGeneralData& data, LocalActivityData& record);
    static void HandleTaskData(response::ActivityCenterGeneralData& data, LocalActivityData& record);
};

class ActiveRedDotHandler : public ActivityDataHandlerBase {
public:
    explicit ActiveRedDotHandler(std::string key) : redDotKey(std::move(key)) {}
    void HandleDataComplete(const std::shared_ptr<LocalActivityData>& record, bool seasonUpdate) override;
    void HandleSeasonChange(response::ActivityCenterGeneralData& data, LocalActivityData& record) override;

    std::string redDotKey;
};

class ActivityBpDataHandler : public ActivityDataHandlerBase {
public:
    void HandlePayTaskData(response::ActivityCenterGeneralData& data, LocalActivityData& record) override;
};

class ActivityMgr {
public:
    using ActivityType = Core::Model::Activity::ActivityType;

    static const std::shared_ptr<Core::Model::Activity::ActivityCfgBundle>& Cfg();
    // The player's records (`UserData.activity`): bound by the owner of the player's data; an
    // unbound manager keeps a bundle of its own.
    static LocalActivityDataBundle& Data() { return ActivityRecords::Data(); }
    static void BindData(std::shared_ptr<LocalActivityDataBundle> bundle) { ActivityRecords::Bind(std::move(bundle)); }

    // Both merge the message's activities; an undecodable message is logged and changes nothing.
    static void HandleActivityCenterDataSync(const ws_proto::GeneralMsgData& message);
    static void HandleActivityCenterDataChange(const ws_proto::GeneralMsgData& message);
    // The merge of already decoded bytes (the fuzz target and benchmarks enter here).
    static bool MergeActivityCenterBytes(std::string_view bytes);
    static void HandleActivityRewardData(const response::ItemChangeInfo& info);

    // The first open record of the template in the order records were added, else the first one.
    static std::shared_ptr<LocalActivityData> GetActivityDataByTemple(int32_t templateType) {
        return ActivityRecords::ByTemplate(templateType);
    }
    static std::shared_ptr<LocalActivityData> GetActivityDataById(std::string_view actId) { return ActivityRecords::ById(actId); }

    static ActivityDataHandlerBase* HandlerOf(ActivityType type);
};

