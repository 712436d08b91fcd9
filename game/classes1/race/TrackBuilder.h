#pragma once
// Builds a race's field: one of the three tracks (data: path points, start slots, cow, hen and
// bird points, gold paths, road tiles, a bucket zone, static road blocks and the finish), the
// race spline, the player's racer and three AI racers on random start slots, and the road blocks.
// The track components it places are here too.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/spline/Spline.h"

struct RaceContext;
struct CharacterFightData;

class PathPoint : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> Points;
};
// Marker lists: every direct child is a point, in child order.
class PointsConfig : public engine::Behaviour {
public:
    std::vector<engine::Ref<engine::Transform>> Points;
    void Collect();
};
class BirdsConfig : public PointsConfig {};
class CowsConfig : public PointsConfig {};
class HensConfig : public PointsConfig {};
// A spline placed in the scene (gold paths).
class SplineComputer : public engine::Behaviour {
public:
    engine::CatmullRomSpline spline;
};

// Road tiles on a grid of `cell` units; each side without a neighbouring tile gets a wall.
class EdgeWallsCtrl : public engine::Behaviour {
public:
    static constexpr float cell = 4;
    std::vector<std::string> keys;
    int32_t duplicates = 0;
    // Builds the walls for the tiles (grid cells); two tiles on one cell: one error, first kept.
    void Build(const std::vector<std::pair<int32_t, int32_t>>& tiles);
    static std::string GridKey(int32_t x, int32_t z);
    int32_t walls = 0;
};

// Buckets beside the track roll onto it when the first racer reaches their zone and burst on
// what they hit.
class TriggeredRoadBlock : public engine::Behaviour {
public:
    virtual void Activate() {}
};
class BucketRoadBlock : public TriggeredRoadBlock, public engine::TriggerHandler {
public:
    bool rolling = false;
    engine::Vector3 rollDirection;
    void Awake() override;
    void Activate() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    bool burst = false;
};
class RoadBlockTriggerZone : public engine::Behaviour, public engine::TriggerHandler {
public:
    bool triggered = false;
    void OnTriggerEnter(engine::Collider* other) override;
};

// A hen: a racer coming near scares it aside with a hop.
class HenView : public engine::Behaviour, public engine::TriggerHandler {
public:
    int32_t hops = 0;
    bool inAir = false;
    void OnTriggerEnter(engine::Collider* other) override;
};
// A bird beside the track flies off along a curve away from a racer, once.
class TurboBirdView : public engine::Behaviour, public engine::TriggerHandler {
public:
    bool flown = false;
    int32_t chirps = 0;
    void OnTriggerEnter(engine::Collider* other) override;
};

class TrackBuilder {
public:
    static constexpr const char* kTracks[3] = {"Map/MapRoot_1002", "Map/MapRoot_1003", "Map/MapRoot_1004"};
    explicit TrackBuilder(RaceContext& context);

    // A track to build instead of a random one (tests, scripted runs).
    std::optional<std::string> trackOverride;
    std::string error;  // why the last step failed

    bool BuildTrack();
    bool SpawnPlayer();
    bool SpawnAIRacers();
    void SpawnBirds();
    void SpawnCows();
    void SpawnHens();
    void SpawnGold();
    void SpawnBlocks();  // buckets, their zone, static road blocks

    std::shared_ptr<CharacterFightData> MakeRacerData(int32_t modelId) const;
    // The nearest road point within `radius` (the walkable area of the track), or none.
    std::optional<engine::Vector3> SnapToNavMesh(const engine::Vector3& p, float radius) const;
    const std::string& TrackName() const { return trackName_; }

private:
    bool Fail(std::string why);
    engine::Transform* TakeSlot();
    RaceContext& context_;
    int32_t nextId_ = 0;
    std::string trackName_;
    struct Data;
    std::shared_ptr<Data> data_;
};
