#pragma once
// Optional capabilities of map entities: the interfaces an entity's components may carry, each
// reached by the map's dispatch when the entity has it, and the harvest and construction roles.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace response {
class ElementOperateResp;
class OperateDetailResp;
class UnlockElementData;
}  // namespace response

class IOperateRespHandler {
public:
    virtual ~IOperateRespHandler() = default;
    virtual void OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) = 0;
};
class IUnlockEffect {
public:
    virtual ~IUnlockEffect() = default;
    virtual void PlayUnlock() = 0;
};
class ILockedDisplay {
public:
    virtual ~ILockedDisplay() = default;
    virtual void ShowLocked() = 0;
};
class IGroupUnlockHandler {
public:
    virtual ~IGroupUnlockHandler() = default;
    virtual void OnElementsUnlocked(const std::vector<const response::UnlockElementData*>& bucket) = 0;
};

namespace engine {
class Transform;
}
namespace engine::tween {
class Sequence;
}

// Reward flights of unlocks (recorded as the element id and the item count) and the pop-in of
// unlocked objects.
class PopAnimation {
public:
    struct Played {
        int id;
        int items;
    };
    static inline std::vector<Played> played;
    // The unlock's items fly from the entity (ItemRevealAnim::FlyRewards).
    static void PlayUnlockItems(engine::Transform* entity, const response::UnlockElementData& unlock);
    // Hides the objects, then shows them one after another over `totalSeconds`, each with a short
    // punch of scale and position. Null for no objects.
    static std::shared_ptr<engine::tween::Sequence> PopInSequence(const std::vector<engine::Transform*>& objects,
                                                                  float totalSeconds);
};

// What characters harvest: whether it can be harvested now, the hit feedback, and the report of a
// harvest (resource key -> amount) by a character.
class Character;
class IHarvestable {
public:
    virtual ~IHarvestable() = default;
    virtual bool CanHarvest() const = 0;
    virtual void PlayHitEffect() = 0;
    virtual void Harvest(Character* character, const std::vector<std::pair<int32_t, int32_t>>& yield) = 0;
};
// The next units a hit takes (resource key -> amount); empty when everything is taken.
class IHarvestYield {
public:
    virtual ~IHarvestYield() = default;
    virtual std::vector<std::pair<int32_t, int32_t>> NextYield() const = 0;
};

// A building under construction: the work place its workers work on.
class Workable;
class IConstructionSite {
public:
    virtual ~IConstructionSite() = default;
    virtual Workable* ConstructionWorkable() = 0;
};

// What a ridden board can bump into: it reacts and answers whether it took the bump.
class IVehicleBumpable {
public:
    virtual ~IVehicleBumpable() = default;
    virtual bool OnVehicleBump(Character* rider) = 0;
};
