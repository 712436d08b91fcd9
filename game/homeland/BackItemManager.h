#pragma once
// The items a survival worker carries: counted per key, each shown as a small model stacked on the
// back in two columns, emptied when the load is stored.
#include <cstdint>
#include <map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"

class BackItemManager : public engine::Behaviour {
public:
    void Init(int32_t mxCapacity) { capacity_ = mxCapacity; }
    bool IsFull() const { return carried_ >= capacity_; }
    int32_t Capacity() const { return capacity_; }
    int32_t Carried() const { return carried_; }
    const std::map<int32_t, int64_t>& Counts() const { return counts_; }
    const std::vector<engine::Ref<engine::GameObject>>& BackModels() const { return backModels_; }
    engine::Vector3 NextSlotPosition() const;
    // Counts one item of the key and shows its "_back" model in the next slot, when there is one.
    void AddItem(int32_t key);
    void Clear();

    float SpacingX = 0.2f, SpacingY = 0.25f, SpacingZ = 0.1f;

private:
    void ApplySpacing(int32_t key);

    int32_t capacity_ = 0;
    int32_t carried_ = 0;
    std::map<int32_t, int64_t> counts_;
    std::vector<engine::Ref<engine::GameObject>> backModels_;
    int32_t row_ = 0, column_ = 0;
};
