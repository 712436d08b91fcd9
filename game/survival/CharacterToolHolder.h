#pragma once
// The tool models a character holds: "Tool_<item key>" templates made once under the right-hand
// bind point (the seed pack under the left hand) and switched on and off, the detector bind point
// shown with the field tools, effects played at a tool, and the attack animation's events relayed
// to the tool's controller and trail. A tool without a template is logged once and not shown.
#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

class Character;
class BaseEffect;

class CharacterToolHolder : public engine::Behaviour {
public:
    // The owner's bind points; a missing hand falls back to the other, then to the holder.
    engine::Transform* handLeft = nullptr;
    engine::Transform* handRight = nullptr;
    engine::GameObject* detectorPoint = nullptr;  // the Detector bind point's object, when any

    void Init(Character* owner) { owner_ = owner; }
    // Makes the tool on first use; other shown tools stay as they are.
    void ShowTool(int32_t itemKey);
    void HideTool(int32_t itemKey);
    void HideAllTools();
    // The last shown tool's item key (kept when tools are hidden), 0 before any.
    int32_t CurrentTool() const { return current_; }
    engine::GameObject* CurrentToolObject() const;
    // At the tool (attach: under it at its origin with its rotation; else at its place in the
    // world); none for a tool never made or an effect without a template.
    BaseEffect* PlayToolEffect(int32_t itemKey, const std::string& effectName, bool attach);
    // "beforeattack" / "afterattack": the tool's controller (for the player) and its trail.
    void OnAnimationEvent(const std::string& name);
    static bool ShowsDetector(int32_t itemKey);

private:
    engine::Transform* ParentFor(int32_t itemKey);
    void SetToolActive(engine::GameObject* tool, bool active, int32_t itemKey);
    Character* Owner();

    std::map<int32_t, engine::Ref<engine::GameObject>> tools_;
    std::set<int32_t> missing_;
    int32_t current_ = 0;
    Character* owner_ = nullptr;
};
