#pragma once
// The page-turn button of a list: shown or hidden at once, or faded in or out over a second
// (hidden once its background has faded). A new request stops the fades of the previous one.
#include <memory>

#include "engine/core/GameObject.h"

namespace engine {
namespace tween {
class Tween;
}
namespace ui {
class Image;
class Text;
}  // namespace ui
}  // namespace engine

class PageTurnButtonView : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 1.0f;
    engine::ui::Image* bg = nullptr;
    engine::ui::Text* text = nullptr;

    // Unset fields take the image on this object and the first text label at or below it.
    void Awake() override;
    void SetVisible(bool visible, bool animate);
    void OnDestroy() override { StopFades(); }

private:
    void StopFades();
    std::shared_ptr<engine::tween::Tween> bgFade_, textFade_;
};
