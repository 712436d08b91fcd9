/*
 * Turns the stored battle log into display rows and computes the comparison bars. Open describes
 * each log entry and then marks the log as seen; the bar methods are pure calculations, with
 * AnimalBar taking the best score found by TopOwnScore.
 */
#include "game/arena/ArenaBattleReport.h"

#include <algorithm>

#include "game/app/ServerClock.h"
#include "game/arena/ArenaState.h"
#include "model/DrawArena.h"
#include "proto/game/response.pb.h"

std::vector<ArenaReportRow> ArenaBattleReport::Open(bool& noMember) {
    const auto& logs = ArenaState::BattleReport().LogList;
    noMember = logs.empty();
    std::vector<ArenaReportRow> rows;
    // Read once, so the ages of all rows refer to the same moment.
    const int64_t now = ServerClock::Now();
    for (const auto& log : logs) rows.push_back(Describe(log, now));
    ArenaState::MarkBattleLogsSeen();
    return rows;
}

std::string ArenaBattleReport::EscapeMarkup(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    EscapeMarkupInto(out, text);
    return out;
}

// Works in one pass, so the ampersands it writes aren't escaped again: a<b becomes a&lt;b. The
// text must not view into out, which is cleared first.
void ArenaBattleReport::EscapeMarkupInto(std::string& out, std::string_view text) {
    out.clear();
    for (char c : text) {
        if (c == '<') out += "&lt;";
        else if (c == '>') out += "&gt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
}

ArenaReportRow ArenaBattleReport::Describe(const response::BattleLogInfo& log, int64_t now) {
    ArenaReportRow row;
    row.OpponentName = EscapeMarkup(log.otherinfo().name());
    row.IsAttack = log.logtype() == 1;
    const int32_t change = log.selfinfo().scorechange();
    // Negative numbers bring their own sign: 12 gives +12, -5 gives -5 and 0 stays 0.
    row.ScoreChangeText = (change > 0 ? "+" : "") + std::to_string(change);
    row.OpponentScore = log.otherinfo().beforescore();
    row.AgeSeconds = now - log.ts();
    row.Victory = log.result() == 1;
    row.ResultKey = row.Victory ? kVictory : kFailure;
    return row;
}

float ArenaBattleReport::TotalsBar(int32_t own, int32_t other) {
    if (own != 0) {
        // Added as doubles, so two large totals can't overflow. 30 against 10 gives 0.75.
        const double sum = double(own) + double(other);
        return sum == 0 ? 0.5f : float(std::clamp(double(own) / sum, 0.0, 1.0));
    }
    return other != 0 ? 0.01f : 0.5f;
}

int32_t ArenaBattleReport::TopOwnScore(const response::BattleInfo& own) {
    // Starting at 0 makes an empty or all-negative side return 0, which AnimalBar shows as an
    // empty bar instead of dividing by it.
    int32_t top = 0;
    for (const auto& a : own.animal()) top = std::max(top, a.score());
    return top;
}

float ArenaBattleReport::AnimalBar(int32_t score, int32_t top) {
    if (top <= 0) return 0.f;
    return float(std::clamp(double(score) / double(top), 0.0, 1.0));
}
