#pragma once
// The occupants of a trigger area in order of entry, with a set of the same occupants for quick
// membership: adding one already inside or removing one not inside changes nothing. Occupants are
// held weakly; one whose object is gone is dropped by DropGone (its address may be reused).
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"
#include "game/kit/ITriggerOccupant.h"

class TriggerOccupants {
public:
    const std::vector<engine::Ref<ITriggerOccupant>>& Items() const { return items_; }
    const std::unordered_set<const ITriggerOccupant*>& Set() const { return set_; }
    size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    // Inside and its object still there.
    bool Contains(const ITriggerOccupant* occupant) const;

    void Clear();
    // True when it was not inside.
    bool Add(ITriggerOccupant* occupant);
    // True when it was inside.
    bool Remove(const ITriggerOccupant* occupant);
    void DropGone();

private:
    std::vector<engine::Ref<ITriggerOccupant>> items_;
    std::vector<const ITriggerOccupant*> keys_;  // items_'s occupants by address, kept after one is gone
    std::unordered_set<const ITriggerOccupant*> set_;
};
