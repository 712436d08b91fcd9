/*
 * Changes toggle states and keeps the other toggles of a group off. Toggle::Set stores the new
 * state, lets the group switch the others off, and only then tells its own listeners. The group
 * writes the others' state directly, without going back through Set.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

namespace engine::ui {

Toggle::~Toggle() = default;

void Toggle::OnDestroy() { SetGroup(nullptr); }

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = group_.Get()) old->Unregister(this);
    group_ = Ref<ToggleGroup>(group);
    if (!group) return;
    group->Register(this);
    // A toggle that joins while on wins over the group's current one, whose listeners are told.
    if (on_) group->NotifyToggleOn(this);
}

void Toggle::Set(bool on, bool notify) {
    if (on == on_) return;
    // This toggle is on here, so a count of 1 means it is the only one.
    ToggleGroup* group = group_.Get();
    // The last toggle on in a group that does not allow switching off stays on.
    if (!on && group && !group->allowSwitchOff && group->ActiveToggles().size() == 1) return;
    on_ = on;
    if (on && group) group->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(on_);
}

void Toggle::OnClick() { SetIsOn(!on_); }

void ToggleGroup::Register(Toggle* toggle) {
    for (const auto& t : toggles_)
        if (t.Get() == toggle) return;
    toggles_.emplace_back(toggle);
}

void ToggleGroup::Unregister(Toggle* toggle) {
    // Also drops references whose toggles are gone.
    std::erase_if(toggles_, [toggle](const Ref<Toggle>& t) { return !t || t.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool notify) {
    const std::vector<Ref<Toggle>> toggles = toggles_;  // listeners may change the group
    for (const auto& t : toggles) {
        Toggle* other = t.Get();
        if (!other || other == toggle || !other->on_) continue;
        other->on_ = false;
        if (notify) other->onValueChanged.Invoke(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const { return !ActiveToggles().empty(); }

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& t : toggles_)
        if (Toggle* toggle = t.Get(); toggle && toggle->on_) out.push_back(toggle);
    return out;
}

}  // namespace engine::ui
