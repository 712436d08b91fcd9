#pragma once
// Both sides' athletes of an arena battle: each gets its NPC key (the element id 5 + 100 x its
// spawn count), a distinct avoidance priority (odd for the player's side, even for the
// opponent's, wrapping past 99), a character object at its start position and turn from the
// server, and a behaviour tree ("ArenaNpcBehavior") that stays off until the battle begins.
// Holds the lookups the scoring and the finish request read.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Dictionary.h"
#include "engine/core/Ref.h"
#include "engine/math/Vector3.h"
#include "protocol/model/ModelConstants.h"

namespace response {
class ArenaBattleStartResp;
class MatchPlayer;
class AthleteInfo;
}  // namespace response
namespace engine {
class BehaviourTree;
class GameObject;
}  // namespace engine

class ArenaNpcRoster {
public:
    static constexpr int32_t kAnimalElementType = 5;
    static constexpr const char* kBehaviorTree = "ArenaNpcBehavior";
    static constexpr const char* kHighlightProfiles[2] = {"highlight_blue", "highlight_red"};

    struct Npc {
        int32_t Side = 0;
        int32_t AthleteId = 0;
        int32_t RoleId = 0;
        int32_t AvoidancePriority = 0;
        std::string ModelKey;   // the role's model key followed by "_npc"
        engine::Vector3 Position{0, 0, 0};
        float Yaw = 0;          // degrees about the vertical axis
        bool BehaviourEnabled = false;
        bool Acting = false;
        engine::Ref<engine::GameObject> Character;  // until Release
        engine::Ref<engine::BehaviourTree> Behaviour;
    };
    struct Athlete {
        int32_t Id = 0;
        int32_t Side = 0;
    };

    ArenaNpcRoster() = default;
    ~ArenaNpcRoster();
    ArenaNpcRoster(const ArenaNpcRoster&) = delete;
    ArenaNpcRoster& operator=(const ArenaNpcRoster&) = delete;
    ArenaNpcRoster(ArenaNpcRoster&& other) { *this = std::move(other); }
    ArenaNpcRoster& operator=(ArenaNpcRoster&&);

    // Athletes are made from this template when it is set (its outline and behaviour tree are
    // used, added when missing), else as bare objects with both.
    void SetAthleteTemplate(std::string name) { athleteTemplate_ = std::move(name); }
    void Init(const response::ArenaBattleStartResp& resp);
    // Destroys the characters; the lookups stay until the roster goes.
    void Release();
    void EnableAll();
    void StopAll();
    // The head label of the scoring athlete shows its new total; unknown sides or keys change nothing.
    void OnScoreChange(int32_t side, int32_t npcKey, int32_t npcScore) {
        const int32_t index = IndexOf(npcKey);
        if (index >= 0 && sideByIndex_[size_t(index)] == side) shownScores_[size_t(index)] = npcScore;
    }
    // The number on an athlete's head label (0 for an unknown key).
    int32_t ShownScore(int32_t npcKey) const;

    const engine::Dictionary<int32_t, Npc>& Npcs() const { return npcs_; }
    const engine::Dictionary<int32_t, Athlete>& Athletes() const { return athletes_; }
    // The side of an athlete's NPC key, or -1 (ArenaSide None) for any other operator.
    int32_t SideOf(int32_t npcKey) const;
    // The spawn index (0-based) of an athlete's NPC key, or -1: a dense index for per-athlete tables.
    int32_t IndexOf(int32_t npcKey) const {
        // Keys below the first athlete's wrap to huge offsets and fail the bound.
        const uint32_t offset = uint32_t(npcKey) - uint32_t(ElementIdOf(kAnimalElementType, 1));
        const uint32_t index = offset / 100;
        return offset == index * 100 && index < sideByIndex_.size() ? int32_t(index) : -1;
    }
    // The side of a spawn index from IndexOf.
    int32_t SideAt(int32_t index) const { return sideByIndex_[size_t(index)]; }
    int32_t Count() const { return spawnCounter_; }

    static int32_t ElementIdOf(int32_t type, int32_t index) { return type + ModelConstants::Hundred * index; }

private:
    void SpawnSide(const response::MatchPlayer& player, int32_t side, float scale);
    int32_t NextSelfPriority();
    int32_t NextOtherPriority();

    engine::Dictionary<int32_t, Npc> npcs_;
    std::vector<int32_t> sideByIndex_;  // by spawn index
    std::vector<int32_t> shownScores_;  // by spawn index
    engine::Dictionary<int32_t, Athlete> athletes_;
    int32_t spawnCounter_ = 0;
    std::string athleteTemplate_;
    int32_t selfPriority_ = 1;
    int32_t otherPriority_ = 2;
};
