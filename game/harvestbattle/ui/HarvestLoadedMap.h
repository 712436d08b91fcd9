#pragma once
// The loaded harvest map as the harvester views reach it (nothing by default): whether they only
// follow a battle the field plays or drive it, the transform their effects go under, and a dropped
// pile joining the area it lies in. The map loader implements it and is Current() while it has a map.
namespace engine {
class Transform;
}
class HarvesterBodyView;

class IHarvestLoadedMap {
public:
    static IHarvestLoadedMap* Current() { return current_; }
    // Whether the loaded map's views only follow the battle (false without a map).
    static bool ViewsOnlyFollow() { return current_ && current_->FollowingBattle(); }
    // Whether the field keeps the map's transfers, props and deaths: the views follow it or drive
    // its harvesters (false without a map).
    static bool FieldKeepsMap() { return current_ && (current_->FollowingBattle() || current_->DrivingBattle()); }

    virtual bool FollowingBattle() const { return false; }
    virtual bool DrivingBattle() const { return false; }
    virtual engine::Transform* EffectRoot() const { return nullptr; }
    virtual void JoinDroppedPile(HarvesterBodyView* /*trailer*/) {}

protected:
    ~IHarvestLoadedMap() = default;
    static inline IHarvestLoadedMap* current_ = nullptr;
};
