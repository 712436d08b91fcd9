#pragma once
// The harvesters as the map reaches them (none by default): one's view by id, whether any stands
// near a point, and how far a point is from the local player's harvester (+infinity without it).
// The running scene's roster implements it and is Current().
#include <cstdint>
#include <limits>

#include "engine/math/Vector3.h"

class HarvesterView;

class IHarvestMapHarvesters {
public:
    static IHarvestMapHarvesters* Current() { return current_; }
    virtual HarvesterView* MapHarvesterView(int32_t /*id*/) const { return nullptr; }
    virtual bool AnyHarvesterNear(const engine::Vector3& /*point*/) const { return false; }
    virtual float DistanceToLocalHarvester(const engine::Vector3& /*point*/) const { return std::numeric_limits<float>::infinity(); }

protected:
    ~IHarvestMapHarvesters() = default;
    static inline IHarvestMapHarvesters* current_ = nullptr;
};
