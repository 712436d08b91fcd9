#pragma once
// The guide hand on the phone's home screen: a pressing hand over the target with the screen
// dimmed around it and an optional tip.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

namespace engine::ui {
class RectTransform;
class Text;
}  // namespace engine::ui

class HandClickAnim;

class PhoneGuide : public engine::Behaviour {
public:
    engine::Ref<engine::ui::RectTransform> rect;
    engine::Ref<HandClickAnim> handler;
    engine::Ref<engine::ui::Text> tips;
    engine::Ref<engine::GameObject> tipsPanel;
    engine::Ref<engine::GameObject> maskObj;
    engine::Ref<engine::GameObject> raycastObj;

    // Points the hand at the world `position`; an empty tip shows no tip panel.
    void Init(const engine::Vector3& position, const std::string& tipsText);
    void Close();
};
