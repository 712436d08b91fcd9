#pragma once
// The local list of arena battle reports, filled from the server's battle logs.
#include "model/DrawArena.h"

namespace Core::Model::Arena::ArenaBattleReportDataUtil {

// Replaces the list by the server's, in the order received, and takes its limit.
void Parse(BattleReportData& localData, const response::BattleLogInfoList& netData);
// Puts one report first; past a non-zero Limit the last report goes (one per call).
void ParseOne(BattleReportData& localData, const response::BattleLogInfo& netData);

}  // namespace Core::Model::Arena::ArenaBattleReportDataUtil
