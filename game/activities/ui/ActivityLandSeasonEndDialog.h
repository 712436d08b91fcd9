#pragma once
// The island's season end: the final rank of the period with its badge and suffix, animated in;
// the continue button is usable once the animation has ended, and closing shows the rewards of
// the claim's reply.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"
#include "game/activities/ui/ActivitySeasonEndContext.h"
#include "proto/game/response.pb.h"
#include "ui/dialogs/Dialog.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

class ActivityLandStageItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Image> stageIcon;
    engine::Ref<engine::ui::Text> scoreText;
    engine::Ref<engine::ui::CanvasGroup> stageIconCanvasGroup;
    std::vector<std::string> rankSuffix;
    std::string rankNormalSuffix;

    // The badge "ActivityLand_Rank_{r}" (r 1..3, else 0) and the rank with its suffix; a rank
    // below 1 has no suffix.
    void ShowRank(int32_t rank);
};

class ActivityLandSeasonEndDialog : public Dialog<ActivitySeasonEndContext> {
public:
    engine::Ref<engine::ui::CanvasGroup> bgCanvasGroup;
    engine::Ref<engine::Transform> titleText;
    engine::Ref<ActivityLandStageItem> stageItem;
    engine::Ref<engine::GameObject> uiParticle, continueObj;
    engine::Ref<engine::ui::Button> continueButton;
    float colorToWhite = 0;  // the badge's glow ("_ColorToWhite")
    bool glowOn = false;     // the badge wears its glow material

    void Close() override;
    void OnDestroy() override;
    static void Build(engine::GameObject& root);

protected:
    void Show() override;

private:
    void Play();
    engine::tween::SequencePtr sequence_;
    engine::tween::TweenPtr fade_, title_;
};
