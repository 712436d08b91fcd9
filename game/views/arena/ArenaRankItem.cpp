/*
 * Binds one player's rank record to the row's widgets. The first bind looks the widgets up by
 * object name and later binds reuse them, so a recycled row only rewrites text. A widget that was
 * not found is skipped.
 */
#include "game/views/arena/ArenaRankItem.h"

#include <charconv>

#include "engine/l10n/Localization.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/classes2/views/StageDisplay.h"
#include "game/views/arena/ArenaBattleReport.h"

namespace {
// The number's digits into the label's own storage.
void WriteNumber(std::string& out, int64_t value) {
    // The longest int64_t, with its sign, takes 20 characters. to_chars writes no terminator, so
    // the text is assigned by range.
    char buf[24];
    auto end = std::to_chars(buf, buf + sizeof buf, value).ptr;
    out.assign(buf, end);
}
}  // namespace

void ArenaRankItem::CollectLabels() {
    for (auto* text : GetComponentsInChildren<engine::ui::Text>(true)) {
        if (text->Name() == "rankText") rankText = engine::Ref<engine::ui::Text>(text);
        else if (text->Name() == "playerName") playerName = engine::Ref<engine::ui::Text>(text);
        else if (text->Name() == "scoreText") scoreText = engine::Ref<engine::ui::Text>(text);
    }
    for (auto* image : GetComponentsInChildren<engine::ui::Image>(true))
        if (image->Name() == "rankIcon") rankIcon = engine::Ref<engine::ui::Image>(image);
}

void ArenaRankItem::SetData(const response::RankUserInfo& info) {
    if (!collected_) {
        collected_ = true;
        CollectLabels();
    }
    userId.assign(info.userid());
    const int32_t rank = info.rank();
    // Ranks 1 to 3 become sprite indexes 0 to 2; rank 4 or rank 0 gives -1. Icon and rank text are
    // switched oppositely on each bind, so a reused row keeps no earlier medal.
    medal = rank >= 1 && rank <= kMedals ? rank - 1 : -1;
    if (auto* icon = rankIcon.Get()) icon->SetEnabled(medal >= 0);
    if (auto* text = rankText.Get()) {
        text->SetEnabled(medal < 0);
        if (medal < 0) {
            if (rank < 1) text->text.assign(engine::Localization::Get(RankBadge::kUnranked));
            else WriteNumber(text->text, rank);
        }
    }
    if (auto* name = playerName.Get()) ArenaBattleReport::EscapeMarkupInto(name->text, info.nickname());
    if (auto* score = scoreText.Get()) WriteNumber(score->text, info.score());
}
