#pragma once
// Builds a race's field: one of the three tracks (data: path points, start slots, cow, hen and
// bird points, gold paths, road tiles, a bucket zone, static road blocks and the finish), the
// race spline, the player's racer and three AI racers on random start slots, and the road blocks.
// The track components it places are here too.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "engine/physics/Physics.h"
#include "engine/spline/Spline.h"

namespace engine::tween {
class Sequence;
}  // namespace engine::tween
class AnimalAnim;
class CharacterPathfind;
class CropMovableAgent;
namespace engine {
class Animator;
class ParticleSystem;
}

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
// A bucket beside the track: still, its collider off, until its zone fires; then it rolls along
// its forward at 5 units a second, its model spinning 450 degrees a second, trailing smoke. It
// bursts on the first racer, animal or road block it touches: the bucket goes, its burst effect
// plays where it was and is hidden 1 s later.
class BucketRoadBlock : public TriggeredRoadBlock, public engine::TriggerHandler {
public:
    static constexpr const char* kBurstTemplate = "RoadBlock/Bucket_Explode";
    bool rolling = false;
    engine::Vector3 rollDirection, rollAxis;
    // Found below the bucket when not set: "Model" spins, "Smoke" carries the smoke particles.
    engine::Ref<engine::Transform> model;
    engine::Ref<engine::ParticleSystem> smokeEffect;
    void Awake() override;
    void Activate() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider* other) override;
    void OnDestroy() override;
    bool burst = false;
    // The burst effect, made from kBurstTemplate with the bucket (none when it is not registered).
    engine::GameObject* BurstEffect() const { return burstEffect_.Get(); }

private:
    engine::Ref<engine::GameObject> burstEffect_;
    std::vector<engine::Ref<engine::ParticleSystem>> burstParticles_;
};
class RoadBlockTriggerZone : public engine::Behaviour, public engine::TriggerHandler {
public:
    bool triggered = false;
    void Start() override;
    void OnTriggerEnter(engine::Collider* other) override;

private:
    // The blocks found when the zone fires, into a vector given its room at the start, so that
    // the race's frame allocates nothing for them.
    void CollectBlocks();
    std::vector<TriggeredRoadBlock*> blocks_;
};

enum class HenMode : int32_t { Fly = 0, Wait = 1, Normal = 2 };

// A hen's second, wider trigger: hands each collider entering it to a callback.
class StartleRangeDetection : public engine::Behaviour, public engine::TriggerHandler {
public:
    void Init(std::function<void(engine::Collider*)> callback) { callback_ = std::move(callback); }
    void OnTriggerEnter(engine::Collider* other) override {
        if (callback_) callback_(other);
    }

private:
    std::function<void(engine::Collider*)> callback_;
};

// A hen: a racer touching it makes it hop 5 away from the racer (onto the road near there, else
// in place): across in 0.6 s while it rises 2 and falls back, a stun effect at the top, then
// 1.2 s of waiting. Touches in the air are ignored; touched while waiting it hops again.
class HenView : public engine::Behaviour, public engine::TriggerHandler {
public:
    HenMode mode = HenMode::Normal;
    int32_t hops = 0;
    int32_t stuns = 0;   // "HCFX_Stun" shown
    int32_t clucks = 0;  // "SFX_Chicken" played
    bool inAir() const { return mode == HenMode::Fly; }
    // The road's nearest point within a radius (none: off the road); set by the track builder.
    std::function<std::optional<engine::Vector3>(const engine::Vector3&, float)> snapToRoad;
    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    // A racer entering the wider range: the hen flees from it and clucks (no hop).
    void OnStartleRange(engine::Collider* other);
    void StartWandering();
    void Hop(const engine::Vector3& racer);
    void OnDestroy() override;
    CropMovableAgent* Agent() const { return agent_.Get(); }

private:
    engine::Vector3 HopTarget(const engine::Vector3& racer) const;
    void Cluck();
    std::shared_ptr<engine::tween::Sequence> move_, fall_;
    engine::Ref<CropMovableAgent> agent_;
    engine::Ref<CharacterPathfind> pathfind_;
    engine::Ref<AnimalAnim> anim_;
};
enum class TurboBirdAnimState : int32_t { Idle_A = 0, Idle_B = 1, Eat = 2, Clicked = 3, Spin = 4, Jump = 5, Fly = 6 };

// A bird beside the track idles at its point and flies off along a curve away from a racer, once.
class TurboBirdView : public engine::Behaviour, public engine::TriggerHandler {
public:
    bool flown = false;
    int32_t chirps = 0;
    engine::Animator* anim = nullptr;  // found below the bird when not set; triggers named by state
    TurboBirdAnimState animState = TurboBirdAnimState::Idle_A, lastAnimState = TurboBirdAnimState::Idle_A;
    float animatorSpeed = 1;
    void Awake() override;
    std::vector<std::string> audioFly, audioChirps;  // sound names (template)
    // Its spawn point: the bird moves there and picks an idle.
    void Init(const engine::Vector3& point);
    // A random idle (not Jump or Fly); the animator runs at 1 around a spin, else at 0.15.
    void PickIdle();
    // One of its chirps at random (none without chirps).
    void PlayChirp();
    void OnTriggerEnter(engine::Collider* other) override;

private:
    void SetState(TurboBirdAnimState state, float speed);
};

class TrackBuilder {
public:
    static constexpr const char* kTracks[3] = {"Map/MapRoot_1002", "Map/MapRoot_1003", "Map/MapRoot_1004"};
    explicit TrackBuilder(RaceContext& context);
    // Clears the walkable mesh it baked for the hens, unless another has replaced it since.
    ~TrackBuilder();
    TrackBuilder(const TrackBuilder&) = delete;
    TrackBuilder& operator=(const TrackBuilder&) = delete;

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
    void BakeWalkable();
    uint32_t bakedVersion_ = 0;
    engine::Transform* TakeSlot();
    RaceContext& context_;
    int32_t nextId_ = 0;
    std::string trackName_;
    struct Data;
    static std::optional<engine::Vector3> SnapToTiles(const Data* data, const engine::Vector3& p, float radius);
    std::shared_ptr<Data> data_;
};
