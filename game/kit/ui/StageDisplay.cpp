/*
 * Turns a stage configuration and a score into icon names, labels and a bar value, and a rank into
 * a medal or a text. The functions keep no state and touch no widgets, so callers apply the
 * results themselves. Missing stages and empty assets are handled here and yield empty names or
 * plain scores.
 */
#include "game/kit/ui/StageDisplay.h"

#include <algorithm>

#include "engine/l10n/Localization.h"
#include "model/Component.h"

std::string StageDisplay::IconName(const StageCfg* stage, StageIconVariant variant) {
    std::string name;
    AssignIconName(name, stage, variant);
    return name;
}

void StageDisplay::AssignIconName(std::string& out, const StageCfg* stage, StageIconVariant variant) {
    out.clear();
    if (!stage || !stage->iconAsset || stage->iconAsset->empty()) return;
    // An iconAsset of "gold" gives "gold_outline" for the outline variant and "gold_normal" for
    // any other value.
    out.append(*stage->iconAsset).append(variant == StageIconVariant::outline ? "_outline" : "_normal");
}

std::string StageDisplay::DisplayName(const StageCfg& stage) {
    std::string name = stage.nameAsset && !stage.nameAsset->empty() ? engine::Localization::Get(*stage.nameAsset) : "";
    if (stage.iconMarkTxt && !stage.iconMarkTxt->empty()) name += " " + *stage.iconMarkTxt;
    return name;
}

bool StageDisplay::IsTop(const StageCfg& stage) { return stage.end < 1; }

float StageDisplay::Progress(const StageCfg* stage, int32_t score) {
    if (!stage) return 0.f;
    if (IsTop(*stage)) return 1.f;
    // Subtracting as doubles avoids integer overflow. With start 100, end 300 and score 150 the
    // result is 50 / 200 = 0.25.
    const double span = double(stage->end) - double(stage->start);
    // An empty or reversed range counts as full, which also keeps the division below from dividing
    // by zero.
    if (span <= 0) return 1.f;
    return float(std::clamp((double(score) - double(stage->start)) / span, 0.0, 1.0));
}

std::string StageDisplay::ProgressText(const StageCfg* stage, int32_t score) {
    if (!stage || IsTop(*stage)) return std::to_string(score);
    return std::to_string(score) + "/" + std::to_string(stage->end);
}

std::string StageDisplay::ScoreRange(const StageCfg& stage) {
    if (stage.end == -1) return std::to_string(stage.start) + "+";
    return std::to_string(stage.start) + "-" + std::to_string(stage.end);
}

RankBadge::View RankBadge::Apply(int32_t rank, int32_t spriteCount) {
    View view;
    if (rank >= 1 && rank <= 3) {
        view.showImage = true;
        // With only 2 sprites, rank 3 gets -1 because index 2 is out of range; showImage stays
        // true and no text is set.
        view.spriteIndex = rank - 1 < spriteCount ? rank - 1 : -1;
        return view;
    }
    view.showText = true;
    view.text = rank < 1 ? engine::Localization::Get(kUnranked) : std::to_string(rank);
    return view;
}
