#pragma once
// The occupants of a trigger area in order of entry, with a set of the same occupants for quick
// membership: adding one already inside or removing one not inside changes nothing. Occupants are
// held weakly; one whose object is gone is dropped by DropGone (its address may be reused).
#include <algorithm>
#include <cstddef>
#include <unordered_set>
#include <vector>

#include "engine/core/Ref.h"

template <class T>
class TriggerOccupants {
public:
    const std::vector<engine::Ref<T>>& Items() const { return items_; }
    size_t Count() const { return items_.size(); }
    bool Empty() const { return items_.empty(); }
    // Inside and its object still there.
    bool Contains(const T* occupant) const {
        if (!occupant || set_.count(occupant) == 0) return false;
        const auto at = std::find(keys_.begin(), keys_.end(), occupant) - keys_.begin();
        return items_[static_cast<size_t>(at)].Get() != nullptr;
    }

    void Clear() {
        items_.clear();
        keys_.clear();
        set_.clear();
    }
    // True when it was not inside.
    bool Add(T* occupant) {
        engine::Ref<T> ref(occupant);
        if (!ref.Get() || !set_.insert(occupant).second) return false;
        items_.push_back(std::move(ref));
        keys_.push_back(occupant);
        return true;
    }
    // True when it was inside.
    bool Remove(const T* occupant) {
        if (!occupant || set_.erase(occupant) == 0) return false;
        const auto at = std::find(keys_.begin(), keys_.end(), occupant) - keys_.begin();
        items_.erase(items_.begin() + at);
        keys_.erase(keys_.begin() + at);
        return true;
    }
    void DropGone() {
        for (size_t i = items_.size(); i-- > 0;) {
            if (items_[i].Get()) continue;
            set_.erase(keys_[i]);
            items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(i));
            keys_.erase(keys_.begin() + static_cast<std::ptrdiff_t>(i));
        }
    }

private:
    std::vector<engine::Ref<T>> items_;
    std::vector<const T*> keys_;  // items_'s occupants by address, kept after one is gone
    std::unordered_set<const T*> set_;
};
