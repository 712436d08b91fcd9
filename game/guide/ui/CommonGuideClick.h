#pragma once
// A control made findable as a guide target: registered under its guide type and step while its
// object lives; it gives the guide its transform, its button, the sorting to lift it with
// (order 100 and layer "UI" when unset) and the hand's offset.
#include <cstdint>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/guide/ui/GuideTargets.h"
#include "game/guide/GuideManager.h"

namespace engine::ui {
class Button;
}

class CommonGuideClick : public engine::Behaviour, public GuideClickTarget {
public:
    GuideType type = GuideType::None;
    int32_t step = 1;
    int32_t layer = -1;
    std::string layerName;
    engine::Vector2 offset;
    engine::Ref<engine::ui::Button> clickButton;

    void Awake() override { GuideClickRegistry::Register(this); }
    void OnDestroy() override { GuideClickRegistry::Unregister(this); }

    GuideType GetGuideType() const override { return type; }
    int32_t StepId() const override { return step; }
    int32_t SortingOrder() const override { return layer == -1 ? 100 : layer; }
    std::string SortingLayer() const override { return layerName.empty() ? "UI" : layerName; }
    engine::Vector2 Offset() const override { return offset; }
    engine::Transform* TargetTransform() override { return GetTransform(); }
    engine::ui::Button* TargetButton() override;
};

// The targets of single-step guides (their step enumeration has the one value Start = 1).
class RoomMainEntryClick : public CommonGuideClick {};
class EvolutionClick : public CommonGuideClick {};
class DrawCardClick : public CommonGuideClick {};
class AnimalEntryClick : public CommonGuideClick {};
