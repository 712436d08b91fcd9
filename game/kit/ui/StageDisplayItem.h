#pragma once
// The stage icon of a stage configuration (the picture "{iconAsset}_{normal|outline}", the
// default picture when there is none), with its mark text and colour when the stage has a mark
// and the item shows marks.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/kit/ui/StageDisplay.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

using StageDisplayMode = StageIconVariant;

class StageDisplayItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> stageIcon;
    StageDisplayMode displayMode = StageDisplayMode::normal;
    bool showStageMark = true;
    engine::Ref<engine::ui::Text> stageMarkText;

    void SetStage(std::shared_ptr<const StageDisplay::StageCfg> stage);
    const std::shared_ptr<const StageDisplay::StageCfg>& Stage() const { return stage_; }
    const std::string& IconName() const { return iconName_; }  // empty: the default picture

private:
    std::shared_ptr<const StageDisplay::StageCfg> stage_;
    std::string iconName_;
};

// The game mode of a scene without gameplay.
class EmptyScene {
public:
    void Enter() {}
    void Exit() {}
};
