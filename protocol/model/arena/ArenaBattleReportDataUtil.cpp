/*
 * Keeps a local report list in step with the server's: Parse rebuilds it and sets Limit, which
 * ParseOne then uses for trimming.
 */
#include "protocol/model/arena/ArenaBattleReportDataUtil.h"

namespace Core::Model::Arena::ArenaBattleReportDataUtil {

void Parse(BattleReportData& localData, const response::BattleLogInfoList& netData) {
    localData.LogList.clear();
    localData.Limit = netData.limit();
    localData.LogList.assign(netData.loglist().begin(), netData.loglist().end());
}

void ParseOne(BattleReportData& localData, const response::BattleLogInfo& netData) {
    localData.LogList.insert(localData.LogList.begin(), netData);
    // With Limit 20 and 20 reports held, the insert makes 21 and the last goes.
    if (localData.Limit != 0 && static_cast<int64_t>(localData.LogList.size()) > localData.Limit) localData.LogList.pop_back();
}

}  // namespace Core::Model::Arena::ArenaBattleReportDataUtil
