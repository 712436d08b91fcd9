#pragma once
// The battle log and one battle's comparison, as what the rows show. Opening the log marks it
// seen (the report's red dot clears, also for an empty log). Bars: own total / both totals, 0.01
// when only the opponent scored, 0.5 when nobody did; an animal's bar is its score over the own
// side's best, 0 when that best is 0, always within [0, 1].
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace response {
class BattleLogInfo;
class BattleInfo;
}  // namespace response

struct ArenaReportRow {
    std::string OpponentName;  // markup escaped: peers' names go into rich text
    bool IsAttack = false;
    std::string ScoreChangeText;
    int32_t OpponentScore = 0;  // the opponent's stage is shown from it
    int64_t AgeSeconds = 0;
    bool Victory = false;
    std::string ResultKey;
};

class ArenaBattleReport {
public:
    static constexpr const char* kVictory = "label_ui_battle_result_victory";
    static constexpr const char* kFailure = "label_ui_battle_result_failure";

    // The rows of the current log (newest first) and whether the empty marker shows; marks the
    // log seen.
    static std::vector<ArenaReportRow> Open(bool& noMember);
    static ArenaReportRow Describe(const response::BattleLogInfo& log, int64_t now);
    static std::string EscapeMarkup(const std::string& text);
    // The same into `out`, reusing its storage.
    static void EscapeMarkupInto(std::string& out, std::string_view text);

    static float TotalsBar(int32_t own, int32_t other);
    static int32_t TopOwnScore(const response::BattleInfo& own);
    static float AnimalBar(int32_t score, int32_t top);
};
