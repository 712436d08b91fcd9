/*
 * Keeps the participants of a harvest battle, counts the battle down and answers questions about
 * standings. HarvestBattleData owns the entities in a map by id and recycles the map nodes of
 * retired AI harvesters. Reset puts the counters back, RegisterParticipants then fills the map,
 * and Tick drives the entities and the clock until it asks the current battle to settle.
 * HarvestBattleQueries holds no state: its functions work on the data passed in or on the current
 * battle, and accept that either is absent.
 */
#include "game/harvestbattle/HarvestBattleData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/RandomSource.h"
#include "game/harvestbattle/HarvestBuff.h"
#include "game/harvestbattle/HarvestConstants.h"
#include "game/harvestbattle/IHarvestBattle.h"

void HarvestBattleData::RegisterParticipants() {
    // Ids are handed out by increasing counter_, so after a Reset the player gets 1 and the AI
    // harvesters 2, 3 and so on.
    playerId_ = ++counter_;
    retired_.reserve(static_cast<size_t>(HarvestConstants::kAiCount));
    if (!participants_.count(playerId_)) participants_[playerId_] = CreateEntity(playerId_, false);
    for (int32_t i = 0; i < HarvestConstants::kAiCount; ++i) AddAi();
}

HarvesterEntity* HarvestBattleData::AddAi() {
    const int32_t id = ++counter_;
    // The id must be free before a node is reused: inserting a node under a taken key fails and
    // would hand back the entity already there.
    if (!retired_.empty() && !participants_.count(id)) {
        auto node = std::move(retired_.back());
        retired_.pop_back();
        // A map key can be changed only while its node is outside the map. The entity keeps its
        // address, so a pointer held since before Retire now refers to a harvester with a new id.
        node.key() = id;
        Prepare(*node.mapped(), id, true);
        return participants_.insert(std::move(node)).position->second.get();
    }
    auto& slot = participants_[id];
    slot = CreateEntity(id, true);
    return slot.get();
}

std::unique_ptr<HarvesterEntity> HarvestBattleData::CreateEntity(int32_t id, bool isAi) {
    auto entity = std::make_unique<HarvesterEntity>();
    Prepare(*entity, id, isAi);
    return entity;
}

// Runs for new and recycled entities alike, so whatever a harvester needs at its start belongs
// here and not in CreateEntity.
void HarvestBattleData::Prepare(HarvesterEntity& entity, int32_t id, bool isAi) {
    // The player, and an AI when no random source is set, gets profile 0.
    const int32_t profile = isAi && random_ ? random_->Next(0, 5) : 0;
    entity.Init(id, isAi, profile);
    entity.AddComponent<HarvestBuffComponent>();
    auto* attributes = entity.AddComponent<AttributeComponent>();
    attributes->Add(HarvestAttribute::BaseMoveSpeed, FixedPoint64(HarvestConstants::kStartMoveSpeed));
    // The three flags start at zero, which means off, since a flag is on while its count is above
    // zero.
    attributes->Add(HarvestAttribute::Disarmed, FixedPoint64{});
    attributes->Add(HarvestAttribute::Unharmed, FixedPoint64{});
    attributes->Add(HarvestAttribute::Uncheckable, FixedPoint64{});
}

void HarvestBattleData::Retire(int32_t id) {
    auto it = participants_.find(id);
    if (it == participants_.end()) return;
    auto node = participants_.extract(it);
    // Only AI nodes are kept for AddAi. A player's node is destroyed with its entity when this
    // method returns.
    if (node.mapped() && node.mapped()->IsAi()) retired_.push_back(std::move(node));
}

void HarvestBattleData::Tick(float frameTime) {
    for (auto it = participants_.begin(); it != participants_.end();) {
        auto* entity = it->second.get();
        ++it;  // a frame action may not remove its own entity, but keep the walk safe
        entity->FrameTick();
    }
    // At most one second is taken off per call and the rest is dropped: 0.9 plus a frame of 0.3
    // makes 1.2, which counts as one second and restarts from 0.
    accumulator_ += frameTime;
    if (accumulator_ >= 1.0f) {
        accumulator_ = 0;
        --remaining_;
        if (remaining_ <= 0) {
            auto* battle = IHarvestBattle::Current();
            // Only the data of the running battle may end it; another instance that is ticked just
            // counts down.
            if (battle && &battle->BattleData() == this) {
                const auto settlement = HarvestBattleQueries::BuildSettlement(this, HarvestResult::Win);
                // The settlement is a local passed by pointer, so it is gone once this block ends
                // and the receiver must copy what it wants to keep.
                battle->ChangeState(HarvestGameState::Settlement, &settlement);
            }
        }
    }
    // Elapsed time grows only in the Battle state, whereas the countdown above runs whenever Tick
    // is called.
    if (HarvestBattleQueries::CurrentState() == HarvestGameState::Battle) elapsed_ += frameTime;
}

void HarvestBattleData::Reset() {
    accumulator_ = 0;
    remaining_ = HarvestConstants::kBattleSeconds;
    counter_ = 0;
    playerId_ = 0;
    elapsed_ = 0;
    totalPlants_ = 0;
    // Destroys the active entities, so pointers to them end here. The nodes in retired_ stay and
    // can serve AddAi in the next round.
    participants_.clear();
}

HarvestGameState HarvestBattleQueries::CurrentState() {
    auto* battle = IHarvestBattle::Current();
    return battle ? battle->State() : HarvestGameState::None;
}

HarvestBattleData* HarvestBattleQueries::BattleData() {
    auto* battle = IHarvestBattle::Current();
    return battle ? &battle->BattleData() : nullptr;
}

PropSpawnTimer* HarvestBattleQueries::PropTimer() {
    auto* battle = IHarvestBattle::Current();
    return battle ? &battle->PropTimer() : nullptr;
}

float HarvestBattleQueries::Now() {
    auto* data = BattleData();
    return data ? data->Elapsed() : 0.0f;
}

HarvesterEntity* HarvestBattleQueries::GetEntity(const HarvestBattleData* data, int32_t id) {
    if (!data) return nullptr;
    auto it = data->Participants().find(id);
    return it == data->Participants().end() ? nullptr : it->second.get();
}

// Ownership passes to the caller, and ignoring the result destroys the entity. Unlike Retire, this
// does not keep an AI for reuse.
std::unique_ptr<HarvesterEntity> HarvestBattleQueries::RemoveEntity(HarvestBattleData* data, int32_t id) {
    if (!data) return nullptr;
    auto it = data->Participants().find(id);
    if (it == data->Participants().end()) return nullptr;
    auto entity = std::move(it->second);
    data->Participants().erase(it);
    return entity;
}

// The result is a fraction, not a number out of 100: a score of 30 with 120 plants gives 0.25. An
// unknown id or a total of zero gives 0.
float HarvestBattleQueries::Percent(const HarvestBattleData* data, int32_t id) {
    const auto* entity = GetEntity(data, id);
    if (!entity || data->TotalPlants() <= 0) return 0.0f;
    return static_cast<float>(entity->Score()) / static_cast<float>(data->TotalPlants());
}

int32_t HarvestBattleQueries::Rank(const HarvestBattleData* data, int32_t id) {
    if (!data || id < 0 || !data->Participants().count(id)) return -1;
    const int32_t score = data->Participants().at(id)->Score();
    // The rank is one plus the number of participants ahead, and equal scores go to the lower id,
    // so no two share a rank. With scores 50, 50 and 70 for ids 1, 2 and 3, id 3 is first, id 1
    // second and id 2 third.
    int32_t rank = 1;
    for (const auto& [other, entity] : data->Participants())
        if (other != id && (entity->Score() > score || (entity->Score() == score && other < id))) ++rank;
    return rank;
}

HarvestSettlementData HarvestBattleQueries::BuildSettlement(const HarvestBattleData* data, HarvestResult result) {
    HarvestSettlementData s;
    s.result = result;
    if (!data) return s;
    s.secondsLeft = data->RemainingSeconds();
    s.rankData.uid = std::to_string(data->PlayerId());
    // If the player has already been removed, the rank is -1 and the percent 0.
    s.rankData.rank = Rank(data, data->PlayerId());
    s.rankData.percent = Percent(data, data->PlayerId());
    return s;
}

bool HarvestBattleQueries::IsPlayer(const HarvestBattleData* data, int32_t id) { return data && data->PlayerId() == id; }

// Zeroes the base speed without remembering the old value, so moving again requires setting
// BaseMoveSpeed anew.
void HarvestBattleQueries::StopMovement(HarvestBattleData* data, int32_t id) {
    if (auto* entity = GetEntity(data, id))
        if (auto* attributes = entity->GetComponent<AttributeComponent>()) attributes->Set(HarvestAttribute::BaseMoveSpeed, FixedPoint64{});
}

bool HarvestBattleQueries::InRectangle(float px, float pz, const Frame& frame, float width, float length) {
    auto flat = [](float x, float z, float& ox, float& oz) {
        // Dropping the height shortens a tilted axis, so it is scaled back to length 1; otherwise
        // offsets would project too small and the rectangle would grow. An axis with almost no
        // horizontal part becomes zero, which avoids dividing by zero and leaves that direction
        // unlimited.
        const float len = std::sqrt(x * x + z * z);
        if (len <= 1e-5f) {
            ox = oz = 0;
        } else {
            ox = x / len;
            oz = z / len;
        }
    };
    float fx, fz, rx, rz;
    flat(frame.fx, frame.fz, fx, fz);
    flat(frame.rx, frame.rz, rx, rz);
    const float dx = px - frame.x, dz = pz - frame.z;
    // The frame is the centre and the edges count as inside. With width 2 and length 4, forward
    // along z and right along x, an offset of (1, -2) is inside and (1.1, 0) is not.
    return std::fabs(dx * rx + dz * rz) <= width / 2 && std::fabs(dx * fx + dz * fz) <= length / 2;
}
