#pragma once
// The arena's packaged templates ("Arena/<name>" and the arena dialogs "Dialog/<name>", read from
// "<name>.json" under the resources when first needed) and the component types they name.
namespace ArenaTemplates {
inline constexpr const char* kHeadInfo = "Arena/ArenaNpcHeadInfo";
inline constexpr const char* kLayoutDialog = "Dialog/ArenaLayoutDialog";
inline constexpr const char* kMatchSelectionDialog = "Dialog/ArenaMatchSelectionDialog";
// The opponent card, packaged with the selection dialog.
inline constexpr const char* kCompetitorItem = "Arena/ArenaMatchCompetitorItem";
// The component types the arena's templates name; once (later calls do nothing).
void RegisterTypes();
inline constexpr const char* kPromotionDialog = "Dialog/ArenaStagePromotionDialog";
inline constexpr const char* kGuideDialog = "Dialog/ArenaGuideDialog";
inline constexpr const char* kStageRewardDialog = "Dialog/ArenaStageRewardInfoDialog";
inline constexpr const char* kPromoRewardItem = "Arena/StagePromoRewardItem";  // in the dialog's file
inline constexpr const char* kBeforeBattleDialog = "Dialog/BeforeBattleInfoShowDialog";
inline constexpr const char* kRankDialog = "Dialog/ArenaRankDialog";
inline constexpr const char* kSeasonEndDialog = "Dialog/ArenaSeasonEndDialog";
// Whether the template is registered, reading its packaged file once; false with a log line
// when the file is missing or does not hold it.
bool Load(const char* name);
// The stage promotion dialog with its reward row.
bool LoadPromotion();
}  // namespace ArenaTemplates
