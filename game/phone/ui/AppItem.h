#pragma once
// One app icon on the phone's home screen: its name, the unlock animation of a newly opened
// feature (the phone locked while the mask fills, then the guide over the icon) and the click
// that ends the guide and starts the app.
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/tween/Tween.h"

namespace engine::ui {
class Button;
class Text;
}  // namespace engine::ui

struct PhoneAppEntry;

class AppItem : public engine::Behaviour {
public:
    engine::Ref<engine::ui::Button> icon;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::GameObject> maskPanel;
    float maskFill = 1.0f;  // the unlock animation's fill, 0..1
    PhoneAppEntry* app = nullptr;  // held by the phone service while the phone lives

    void Init(PhoneAppEntry* entry);
    void RefreshName();
    void SetupGuide();
    void PlayUnlock();
    void OnClick();

private:
    engine::tween::TweenPtr fill_;
    bool listening_ = false;
};
