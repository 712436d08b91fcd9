/*
 * Creates the characters of both teams and switches their behaviour trees on and off together.
 * Each athlete gets a key made from the animal element type and a running spawn number, and that
 * key is how the other arena code names it. The side and shown-score lists grow together, one
 * entry per athlete, so a single index serves both. Characters are created idle by Init, set going
 * by EnableAll, halted by StopAll and destroyed by Release.
 */
#include "game/arena/ArenaNpcRoster.h"

#include "engine/ai/BehaviourTree.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/render/RecordedEffects.h"
#include "game/survival/RoleQuery.h"
#include "proto/game/response.pb.h"

ArenaNpcRoster::~ArenaNpcRoster() { Release(); }

// The characters held so far are destroyed first, since overwriting the entries would leave them
// in the scene.
ArenaNpcRoster& ArenaNpcRoster::operator=(ArenaNpcRoster&& other) {
    if (this != &other) {
        Release();
        npcs_ = std::move(other.npcs_);
        sideByIndex_ = std::move(other.sideByIndex_);
        shownScores_ = std::move(other.shownScores_);
        athletes_ = std::move(other.athletes_);
        spawnCounter_ = other.spawnCounter_;
        athleteTemplate_ = std::move(other.athleteTemplate_);
        selfPriority_ = other.selfPriority_;
        otherPriority_ = other.otherPriority_;
        // Emptied explicitly because the other roster's destructor calls Release, which would
        // destroy any character still listed there, and those now belong to this roster.
        other.npcs_.Clear();
        other.athletes_.Clear();
        other.sideByIndex_.clear();
        other.shownScores_.clear();
        other.spawnCounter_ = 0;
    }
    return *this;
}

// The player's side is spawned first: on a new roster with two athletes a side, the player's get
// spawn numbers 1 and 2 and the opponent's 3 and 4.
void ArenaNpcRoster::Init(const response::ArenaBattleStartResp& resp) {
    const float scale = resp.mapdata().scalefactor();
    SpawnSide(resp.self(), 0, scale);
    SpawnSide(resp.other(), 1, scale);
}

void ArenaNpcRoster::SpawnSide(const response::MatchPlayer& player, int32_t side, float scale) {
    for (int32_t i = 0; i < player.athletelist_size(); ++i) {
        const auto& athlete = player.athletelist(i);
        ++spawnCounter_;
        Npc npc;
        npc.Side = side;
        npc.AthleteId = athlete.id();
        npc.RoleId = athlete.modelid();
        npc.AvoidancePriority = side == 1 ? NextOtherPriority() : NextSelfPriority();
        npc.ModelKey = RoleQuery::GetNpcAssetName(athlete.modelid());
        // Start positions are matched to athletes by list index. One with fewer than three
        // coordinates leaves the default position but still supplies the yaw.
        if (i < player.initposlist_size()) {
            const auto& pos = player.initposlist(i);
            if (pos.worldpos_size() >= 3)
                npc.Position = engine::Vector3(pos.worldpos(0) * scale, pos.worldpos(1) * scale, pos.worldpos(2) * scale);
            npc.Yaw = float(pos.worldrotate());
        } else {
            engine::Log::Warning("arena athlete " + std::to_string(athlete.id()) + " of side " + std::to_string(side) +
                                 " has no start position: it stands at the origin");
        }
        const int32_t key = ElementIdOf(kAnimalElementType, spawnCounter_);
        // Without a template the object is created from the model key alone. The outline and tree
        // are therefore looked up first and added when missing, which keeps those a template
        // brings along.
        auto* character = athleteTemplate_.empty() ? engine::GameObject::Create(npc.ModelKey) : engine::Instantiate(athleteTemplate_);
        character->SetName(npc.ModelKey);
        character->GetTransform()->SetPositionAndRotation(npc.Position, engine::Quaternion::Euler(0, npc.Yaw, 0));
        auto* outline = character->GetComponent<engine::Outline>();
        if (!outline) outline = character->AddComponent<engine::Outline>();
        outline->SetProfile(kHighlightProfiles[side == 1 ? 1 : 0]);  // blue for the player, red for the opponent
        outline->Refresh();
        outline->SetHighlighted(true);
        auto* tree = character->GetComponent<engine::BehaviourTree>();
        if (!tree) tree = character->AddComponent<engine::BehaviourTree>();
        if (tree->externalBehaviour.empty()) tree->externalBehaviour = kBehaviorTree;
        tree->DisableBehavior();  // the athletes stand still until the battle begins
        npc.Character = engine::Ref<engine::GameObject>(character);
        npc.Behaviour = engine::Ref<engine::BehaviourTree>(tree);
        if (auto* old = npcs_.Find(key); old && old->Character) engine::DestroyImmediate(old->Character.Get());
        npcs_[key] = npc;
        sideByIndex_.push_back(side);
        shownScores_.push_back(0);
        athletes_[key] = Athlete{athlete.id(), side};
    }
}

// Steps by two and wraps to 1, whereas the opponent's counter wraps to 2. After a wrap the
// player's side thus runs through odd values and the opponent's through even ones. With a maximum
// of 99, for example, 97 and 99 are followed by 1.
int32_t ArenaNpcRoster::NextSelfPriority() {
    const int32_t priority = selfPriority_;
    selfPriority_ += 2;
    if (selfPriority_ > ModelConstants::MaxAvoidancePriority) selfPriority_ = 1;
    return priority;
}

int32_t ArenaNpcRoster::NextOtherPriority() {
    const int32_t priority = otherPriority_;
    otherPriority_ += 2;
    if (otherPriority_ > ModelConstants::MaxAvoidancePriority) otherPriority_ = 2;
    return priority;
}

// The entries stay in the map with their references emptied, so a second call, such as the
// destructor's after an explicit release, finds nothing left to destroy.
void ArenaNpcRoster::Release() {
    for (auto& [key, npc] : npcs_) {
        npc.BehaviourEnabled = false;
        npc.Acting = false;
        if (npc.Character) engine::DestroyImmediate(npc.Character.Get());
        npc.Character = {};
        npc.Behaviour = {};
    }
}

void ArenaNpcRoster::EnableAll() {
    for (auto& [key, npc] : npcs_) {
        npc.BehaviourEnabled = true;
        npc.Acting = true;
        if (npc.Behaviour) npc.Behaviour->EnableBehavior();
    }
}

void ArenaNpcRoster::StopAll() {
    for (auto& [key, npc] : npcs_) {
        npc.BehaviourEnabled = false;
        npc.Acting = false;
        if (npc.Behaviour) npc.Behaviour->DisableBehavior();  // its runner ends the current harvest and walk
    }
}

int32_t ArenaNpcRoster::ShownScore(int32_t npcKey) const {
    const int32_t index = IndexOf(npcKey);
    return index < 0 ? 0 : shownScores_[size_t(index)];
}

// An unknown key gives -1, because 0 is a real side, the player's.
int32_t ArenaNpcRoster::SideOf(int32_t npcKey) const {
    const int32_t index = IndexOf(npcKey);
    return index < 0 ? -1 : sideByIndex_[size_t(index)];
}
