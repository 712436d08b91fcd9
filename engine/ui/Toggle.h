#pragma once
// A switch with an on state, and the group that keeps at most one of its switches on (exactly
// one once any is on, unless switching off is allowed).
#include <vector>

#include "engine/base/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine::ui {

class ToggleGroup;

class Toggle : public Behaviour {
public:
    // Fired with the new state on every change (not by SetIsOnWithoutNotify).
    Event<bool> onValueChanged;

    ~Toggle() override;
    bool isOn() const { return on_; }
    void SetIsOn(bool on) { Set(on, true); }
    void SetIsOnWithoutNotify(bool on) { Set(on, false); }
    // Leaves the old group and joins `group` (null: none); an on toggle turns the group's others off.
    void SetGroup(ToggleGroup* group);
    ToggleGroup* Group() const { return group_.Get(); }
    // A press: on; an on toggle goes off only outside a group or where the group allows it.
    void OnClick();
    void OnDestroy() override;

private:
    friend class ToggleGroup;
    void Set(bool on, bool notify);
    bool on_ = false;
    Ref<ToggleGroup> group_;
};

class ToggleGroup : public Behaviour {
public:
    bool allowSwitchOff = false;

    // Turns every other toggle of the group off (each telling its listeners).
    void NotifyToggleOn(Toggle* toggle, bool notify = true);
    bool AnyTogglesOn() const;
    std::vector<Toggle*> ActiveToggles() const;
    const std::vector<Ref<Toggle>>& Toggles() const { return toggles_; }

private:
    friend class Toggle;
    void Register(Toggle* toggle);
    void Unregister(Toggle* toggle);
    std::vector<Ref<Toggle>> toggles_;
};

}  // namespace engine::ui
