#pragma once
// The arena's packaged templates ("Arena/<name>", read from "Arena/<name>.json" under the
// resources when first needed) and the component types they name.
namespace ArenaTemplates {
inline constexpr const char* kHeadInfo = "Arena/ArenaNpcHeadInfo";
inline constexpr const char* kPromotionDialog = "Dialog/ArenaStagePromotionDialog";
inline constexpr const char* kGuideDialog = "Dialog/ArenaGuideDialog";
inline constexpr const char* kStageRewardDialog = "Dialog/ArenaStageRewardInfoDialog";
inline constexpr const char* kPromoRewardItem = "Arena/StagePromoRewardItem";  // in the dialog's file
// Whether the template is registered, reading its packaged file once; false with a log line
// when the file is missing or does not hold it.
bool Load(const char* name);
// The component types the arena's packaged templates name (once).
void RegisterTypes();
// The stage promotion dialog with its reward row.
bool LoadPromotion();
}  // namespace ArenaTemplates
