#pragma once
// A rank list's jump button (to the top or the bottom), shown or hidden at once or with a 1 s fade.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

class PageTurnButtonView : public engine::Behaviour {
public:
    static constexpr float kFadeSeconds = 1.0f;
    engine::Ref<engine::ui::Image> bg;   // defaults to the image on the object
    engine::Ref<engine::ui::Text> text;  // defaults to the first text among the children

    void SetVisible(bool visible, bool animate);

    void Awake() override;
    void OnDestroy() override;

private:
    void SetAlpha(float a);
    engine::tween::SequencePtr fade_;
};
