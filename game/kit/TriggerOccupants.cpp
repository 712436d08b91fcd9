/*
 * Keeps occupants in order of arrival without duplicates. items_ holds the refs that tell whether
 * an occupant still exists, keys_ the raw pointers at the same indexes and set_ the same pointers
 * for lookup, so the three must change together.
 */
#include "game/kit/TriggerOccupants.h"

#include <algorithm>

bool TriggerOccupants::Contains(const ITriggerOccupant* occupant) const {
    if (!occupant || set_.count(occupant) == 0) return false;
    const auto at = std::find(keys_.begin(), keys_.end(), occupant) - keys_.begin();
    return items_[static_cast<size_t>(at)].Get() != nullptr;
}

void TriggerOccupants::Clear() {
    items_.clear();
    keys_.clear();
    set_.clear();
}

bool TriggerOccupants::Add(ITriggerOccupant* occupant) {
    engine::Ref<ITriggerOccupant> ref(occupant);
    if (!ref.Get() || !set_.insert(occupant).second) return false;
    items_.push_back(std::move(ref));
    keys_.push_back(occupant);
    return true;
}

bool TriggerOccupants::Remove(const ITriggerOccupant* occupant) {
    if (!occupant || set_.erase(occupant) == 0) return false;
    const auto at = std::find(keys_.begin(), keys_.end(), occupant) - keys_.begin();
    items_.erase(items_.begin() + at);
    keys_.erase(keys_.begin() + at);
    return true;
}

void TriggerOccupants::DropGone() {
    // Going backwards, an erase does not shift the entries still to visit; keys_ supplies the
    // pointer an empty ref no longer gives.
    for (size_t i = items_.size(); i-- > 0;) {
        if (items_[i].Get()) continue;
        set_.erase(keys_[i]);
        items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
        keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}
