/*
 * Shows one stage's icon and, when enabled, its mark. The icon name is rebuilt in a member string
 * whose buffer is reused across calls.
 */
#include "game/kit/ui/StageDisplayItem.h"

#include "engine/math/ColorUtility.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/kit/AssetShortcuts.h"
#include "model/Component.h"

void StageDisplayItem::SetStage(std::shared_ptr<const StageDisplay::StageCfg> stage) {
    stage_ = std::move(stage);
    StageDisplay::AssignIconName(iconName_, stage_.get(), displayMode);
    if (auto* icon = stageIcon.Get()) icon->sprite = AssetShortcuts::LoadSprite(iconName_);
    // The icon is already updated here, so items without marks leave early.
    if (!showStageMark || !stageMarkText) return;
    const std::string_view mark = stage_ && stage_->iconMarkTxt ? std::string_view(*stage_->iconMarkTxt) : std::string_view();
    auto* label = stageMarkText.Get();
    // Hiding the label keeps a reused item from showing the previous stage's mark.
    label->GetGameObject()->SetActive(!mark.empty());
    if (mark.empty()) return;
    engine::Color color;
    // stage_ cannot be null here, since a non-empty mark comes only from it.
    if (stage_->iconMarkColor && engine::ColorUtility::TryParseHtmlString(*stage_->iconMarkColor, color)) label->color = color;
    label->text = mark;
}
