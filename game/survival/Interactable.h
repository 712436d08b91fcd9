#pragma once
// A thing characters work on: the actions it offers in order of preference, its stand slots (the
// explicit points or a circle of use_max slots at use_range, put on the ground), its fullness and
// its events.
#include <cstdint>
#include <vector>

#include "engine/base/Event.h"
#include "engine/math/Vector3.h"
#include "foundation/kit/WrappedEngineBehaviour.h"

class ActionBasic;
class Character;

class Interactable : public WrappedEngineBehaviour {
public:
    float use_range = 5;
    int32_t use_max = 8;
    std::vector<ActionBasic*> actions;
    std::vector<engine::Transform*> interact_points;
    engine::Event<Character*> onTarget;
    engine::Event<Character*> onInteract;  // null character: the interaction ended

    void NotifyInteract(Character* c) { onInteract.Invoke(c); }
    void NotifyTargeted(Character* c) { onTarget.Invoke(c); }
    bool InUseRange(const engine::Vector3& p) const { return InRange(p, use_range); }
    bool InRange(const engine::Vector3& p, float range) const;
    // The occupancy (IsFull, IsFullSettled, ChooseSlot) is defined in Character.cpp, beside the
    // users it counts.
    bool IsFull() const;
    bool IsFullSettled() const;
    engine::Vector3 GetInteractPosition() const;
    engine::Vector3 GetSlotPosition(int32_t layerMask, int32_t slot) const;
    std::vector<engine::Vector3> GetSlotPositions(int32_t layerMask) const;
    int32_t ChooseSlot(Character* character, int32_t layerMask) const;

    // Characters whose current request targets this, in registration order (kept by Character).
    const std::vector<Character*>& Users() const { return users_; }

private:
    friend class Character;
    std::vector<Character*> users_;
};

// A work place: exposes the Interactable on its object, taken when the component awakes.
class Workable : public engine::Behaviour {
public:
    ::Interactable* Interactable = nullptr;
    void Awake() override { Interactable = GetGameObject()->GetComponent<::Interactable>(); }
};

// A character's view sector.
class Detector : public WrappedEngineBehaviour {
public:
    float sectorRadius = 1.5f;
    float sectorAngle = 90;  // degrees
    float Scale = 1;
    bool Contains(const engine::Vector3& point) const;
};
