#pragma once
// The items a worker carries on its back (least form): item key -> count up to a capacity.
#include <cstdint>
#include <map>

#include "engine/core/GameObject.h"

class BackItemManager : public engine::Behaviour {
public:
    void Init(int32_t capacity) { capacity_ = capacity; }
    bool AddItem(int32_t key, int32_t count = 1) {
        if (Count() + count > capacity_) return false;
        items_[key] += count;
        return true;
    }
    void Clear() { items_.clear(); }
    int32_t Count() const {
        int32_t n = 0;
        for (const auto& [k, c] : items_) n += c;
        return n;
    }
    int32_t Capacity() const { return capacity_; }
    bool IsFull() const { return Count() >= capacity_; }
    const std::map<int32_t, int32_t>& Items() const { return items_; }

private:
    int32_t capacity_ = 0;
    std::map<int32_t, int32_t> items_;
};
