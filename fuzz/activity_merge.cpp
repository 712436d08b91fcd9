// Bytes into the activity merge on a fixture configuration, and text into the display-record
// reader: a message is merged or rejected, a record read or replaced; nothing escapes.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/Log.h"
#include "game/activities/ActivitiesDialogConfig.h"
#include "game/activities/ActivityConfigHandler.h"
#include "game/activities/ActivityMgr.h"
#include "protocol/model/json/DocumentJson.h"

namespace {
// Four activities with different template types. The first has task 1 with stage rewards and task
// 2, which points to rule 3, so merges can meet both kinds of reward.
const char* kConfig = R"({"activityList": [
  {"baseConfig": {"templateType": 1, "actId": "a", "condList": [{"key": "player_lv", "expr": ">=", "Val": 1}]},
   "taskInfo": {"allTaskMap": {"1": {"id": 1, "stageRwd": [{"prog": 1}, {"prog": 2}]}, "2": {"id": 2, "rwdRuleId": 3}},
     "allRwdRuleMap": {"3": {"id": 3, "ruleType": 1, "rangeStepRwdRuleList": [
       {"start": 0, "end": -1, "itemCnt": 8, "startScore": 1, "rwdInterval": 2, "offset": 1, "rwdTemplate": [{"rewards": []}]}]}}}},
  {"baseConfig": {"templateType": 7, "actId": "b"}},
  {"baseConfig": {"templateType": 13, "actId": "c"}},
  {"baseConfig": {"templateType": 4, "actId": "d"}}]})";
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initialiser runs once per process, so the tables are loaded for the first input
    // only.
    static bool ready = [] {
        engine::Log::SetConsole(false);
        ActivityConfigHandler::SetTables(
            protocol::LoadDocument<Core::Model::Activity::ActivityCfgBundle>("common_activity_config", kConfig),
            std::make_shared<Core::Model::Activity::ActivityDetailCfgBundle>());
        return true;
    }();
    (void)ready;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    // The first byte picks the path: an opening brace goes to the record reader, anything else,
    // empty input included, to the merge.
    if (size > 0 && data[0] == '{') {
        const auto record = ActivitiesDialogDisplayRecord::FromJson(bytes);
        // Writing, reading and writing again must give the same text; a difference traps, which
        // the fuzzer reports as a crash.
        const auto again = ActivitiesDialogDisplayRecord::FromJson(record.ToJson());
        if (again.ToJson() != record.ToJson()) __builtin_trap();
        return 0;
    }
    // Merged data carries over between inputs, so a failure may depend on earlier ones.
    if (ActivityMgr::Data().ActDataDict.Count() > 64) ActivityMgr::BindData(nullptr);
    ActivityMgr::MergeActivityCenterBytes(bytes);
    // Each entry must hold a record with basic data whose ActId equals its key.
    for (const auto& [id, record] : ActivityMgr::Data().ActDataDict)
        if (!record || !record->BasicData || record->BasicData->ActId != id) __builtin_trap();
    return 0;
}
