#pragma once
// The record of one harvest battle (participants, ids, clock, totals) and the queries the rest of
// the mini-game reads it through.
#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "game/harvestbattle/HarvestSettlement.h"
#include "game/harvestbattle/HarvesterEntity.h"

namespace engine {
class IRandomSource;
}
class PropSpawnTimer;
enum class HarvestGameState : int32_t;

class HarvestBattleData {
public:
    explicit HarvestBattleData(engine::IRandomSource* random = nullptr) : random_(random) {}
    void SetRandom(engine::IRandomSource* random) { random_ = random; }

    void RegisterParticipants();
    // A new AI participant: a retired one made new again when there is one.
    HarvesterEntity* AddAi();
    std::unique_ptr<HarvesterEntity> CreateEntity(int32_t id, bool isAi);
    // Takes a released participant out of the battle; an AI's entity is kept for the next AddAi.
    void Retire(int32_t id);
    size_t RetiredCount() const { return retired_.size(); }
    // One frame of the battle state: harvesters, the clock (the battle is won at 0 s left) and
    // the elapsed battle time (the frame that ends the battle does not count).
    void Tick(float frameTime);
    void Reset();

    int32_t NextId() { return ++counter_; }
    int32_t Counter() const { return counter_; }
    int32_t PlayerId() const { return playerId_; }
    std::map<int32_t, std::unique_ptr<HarvesterEntity>>& Participants() { return participants_; }
    const std::map<int32_t, std::unique_ptr<HarvesterEntity>>& Participants() const { return participants_; }
    int32_t RemainingSeconds() const { return remaining_; }
    void SetRemainingSeconds(int32_t s) { remaining_ = s; }
    float Elapsed() const { return elapsed_; }
    void SetAccumulator(float a) { accumulator_ = a; }
    int32_t TotalPlants() const { return totalPlants_; }
    void AddTotalPlants(int32_t n) { totalPlants_ += n; }

private:
    using Participants_ = std::map<int32_t, std::unique_ptr<HarvesterEntity>>;
    void Prepare(HarvesterEntity& entity, int32_t id, bool isAi);

    engine::IRandomSource* random_;
    int32_t counter_ = 0;
    int32_t playerId_ = 0;
    Participants_ participants_;
    std::vector<Participants_::node_type> retired_;  // released AI entities with their map nodes
    int32_t remaining_ = 120;
    float elapsed_ = 0;
    float accumulator_ = 0;
    int32_t totalPlants_ = 0;
};

class HarvestBattleQueries {
public:
    static HarvestGameState CurrentState();
    static HarvestBattleData* BattleData();
    static PropSpawnTimer* PropTimer();
    static HarvesterEntity* GetEntity(const HarvestBattleData* data, int32_t id);
    static std::unique_ptr<HarvesterEntity> RemoveEntity(HarvestBattleData* data, int32_t id);
    static float Percent(const HarvestBattleData* data, int32_t id);
    static int32_t Rank(const HarvestBattleData* data, int32_t id);
    static HarvestSettlementData BuildSettlement(const HarvestBattleData* data, HarvestResult result);
    static bool IsPlayer(const HarvestBattleData* data, int32_t id);
    static void StopMovement(HarvestBattleData* data, int32_t id);
    // Ground-plane test against the rectangle of `width` along the frame's right and `length`
    // along its forward, centred on its position.
    struct Frame {
        float x = 0, z = 0;       // position
        float fx = 0, fz = 1;     // forward
        float rx = 1, rz = 0;     // right
    };
    static bool InRectangle(float px, float pz, const Frame& frame, float width, float length);
    // The battle's elapsed seconds (0 without a battle).
    static float Now();
};
