#pragma once
// Bird crops and their perches. `CropBirdEntity`: a crop whose ripe product shows as a bird; it
// reports its product stage changes. `DropPoint`: one perch. `DropPointRoot`: a cluster of perches
// with a trigger sphere; the player entering it while `CanAccept` answers true publishes
// `CameraSpotEvent{true}`, leaving always publishes false. `CropBirdPointGroupEntity`: the bird
// crops of a region; seats a bird for every ripe crop on a free perch (at most `minFill` of a
// cluster, larger clusters first), flies birds in when crops ripen, and when a bird takes fright
// collects its crop, lets it fly 100 units off and lets a waiting bird take the perch.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "game/survival/TriggerRelay.h"
#include "game/homeland/ElementGroupEntity.h"
#include "game/survival/ui/CropEntity.h"

class HomelandBird;
namespace Core::Model::WorldV2::Element {
struct ProductStageData;
}
namespace engine {
class SphereCollider;
}

class CropBirdEntity : public CropEntity {
public:
    std::function<void(CropBirdEntity*)> Unlocked, StageChanged;
    void PlayUnlock() {
        if (Unlocked) Unlocked(this);
    }
    // Harvestable: a product stage with units left.
    bool Ripe() const;

protected:
    void OnInit() override;
    void OnRelease() override;

private:
    void OnStageChanged(int32_t stage);
    std::shared_ptr<::Core::Model::WorldV2::Element::ProductStageData> subscribed_;  // the stage record listened to
};

class DropPoint : public engine::Behaviour {
public:
    int32_t InstanceId() const { return GetGameObject()->GetInstanceID(); }
};

class DropPointRoot : public engine::Behaviour, public ITriggerListener {
public:
    std::vector<DropPoint*> entities;
    engine::SphereCollider* trigger = nullptr;
    float radius = 6;
    std::function<bool(const std::vector<DropPoint*>&)> CanAccept;

    // The live clusters, in the order they were created.
    static const std::vector<DropPointRoot*>& Registry();
    // The cluster stands on a tile of the region and has a perch.
    bool BelongsToRegion(int32_t regionId) const;
    // Makes the trigger sphere (radius `radius`) when there is none.
    void Reset();

    void Awake() override;
    void OnDestroy() override;
    void OnActorEnter(Character* actor) override;
    void OnActorExit(Character* actor) override;
};

class CropBirdPointGroupEntity : public ElementGroupEntity {
public:
    CropBirdPointGroupEntity();
    ~CropBirdPointGroupEntity() override;
    int32_t GroupKind() const override { return 2; }

    int32_t RegionId();
    void CollectBirds();
    void CollectRoots();
    void SeatAll();
    void FlyInAll();
    bool CanSeat(CropBirdEntity* crop) const;
    DropPoint* FindPoint() const;
    void SeatBird(CropBirdEntity* crop);
    void FlyInBird(CropBirdEntity* crop);
    bool AnyOccupied(const std::vector<DropPoint*>& perches) const;

    // Observations.
    const std::vector<DropPointRoot*>& Roots() const { return roots_; }
    HomelandBird* Seated(int32_t cropId) const;
    size_t SeatedCount() const { return seated_.size(); }
    bool Occupied(const DropPoint* p) const { return p && occupied_.count(p->InstanceId()) != 0; }

protected:
    void OnGroupInit() override;
    void OnGroupRelease() override;

private:
    std::unique_ptr<HomelandBird> CreateBird(CropBirdEntity* crop);
    void OnBirdFlee(HomelandBird* bird);
    void OnBirdGone(HomelandBird* bird);
    void DestroyAll();

    std::map<int32_t, CropBirdEntity*> birds_;  // by element id
    std::vector<int32_t> birdOrder_;           // the members' order
    std::map<int32_t, std::unique_ptr<HomelandBird>> seated_;
    std::map<HomelandBird*, DropPoint*> perchOf_;
    std::vector<std::unique_ptr<HomelandBird>> leaving_;  // fled, flying off
    std::vector<DropPointRoot*> roots_;
    std::set<int32_t> occupied_;
    int32_t regionId_ = 0;
};
