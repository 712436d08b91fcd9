#pragma once
// The stage rules every arena view applies: the icon name of a stage, its display name, and the
// progress within it. A stage with end < 1 is the top stage: its bar is full and its texts show
// the bare score. A score that no stage holds shows the default icon, an empty bar and the bare
// score. Bars are always within [0, 1].
#include <cstdint>
#include <string>

namespace Core::Model::Component::Stage {
struct StageCfg;
}

enum class StageIconVariant : int32_t { normal = 0, outline = 1 };

struct StageDisplay {
    using StageCfg = ::Core::Model::Component::Stage::StageCfg;

    // iconAsset + "_" + the variant's name; empty without a stage or an icon.
    static std::string IconName(const StageCfg* stage, StageIconVariant variant = StageIconVariant::normal);
    // The same name written into `out`, keeping its buffer.
    static void AssignIconName(std::string& out, const StageCfg* stage, StageIconVariant variant = StageIconVariant::normal);
    // The localised nameAsset, then a blank and iconMarkTxt when that is set.
    static std::string DisplayName(const StageCfg& stage);
    // The slider value of a score measured in a stage (null: no stage holds it).
    static float Progress(const StageCfg* stage, int32_t score);
    // "{score}/{end}", or the bare score in the top stage or without a stage.
    static std::string ProgressText(const StageCfg* stage, int32_t score);
    // "{start}+" for the top stage, else "{start}-{end}".
    static std::string ScoreRange(const StageCfg& stage);
    static bool IsTop(const StageCfg& stage);
};

// The rank badge: ranks 1 to 3 show a medal (sprite index rank - 1), other ranks a text, the
// unranked label below 1.
struct RankBadge {
    static constexpr const char* kUnranked = "label_ui_unranked";
    struct View {
        bool showImage = false;
        int32_t spriteIndex = -1;  // -1: no sprite
        bool showText = false;
        std::string text;
    };
    static View Apply(int32_t rank, int32_t spriteCount);
};
