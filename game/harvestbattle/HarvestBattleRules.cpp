/*
 * Turns contacts between harvesters into cuts and deaths, going by id and looking the entities up
 * afresh on each call. The contact methods pick the winner from attribute flags or plant shares
 * and hand victim and killer to Kill, which settles the battle when the player dies and otherwise
 * books an AI's delayed return. Views and piles are reached through IHarvestRulesField, so battle
 * data and field change together.
 */
#include "game/harvestbattle/HarvestBattleRules.h"

#include "engine/core/Log.h"
#include "engine/core/RandomSource.h"
#include "game/harvestbattle/HarvestBuff.h"
#include "game/harvestbattle/HarvestBattleData.h"
#include "game/harvestbattle/IHarvestBattle.h"
#include "game/kit/Haptics.h"
#include "game/app/GameOptions.h"

namespace {
HarvestBattleData* Data() { return HarvestBattleQueries::BattleData(); }
IHarvestRulesField* FieldOf(IHarvestBattle* battle) { return battle ? battle->RulesField() : nullptr; }
HarvesterEntity* Entity(int32_t id) { return HarvestBattleQueries::GetEntity(Data(), id); }
}  // namespace

void HarvestBattleRules::GearHitsHead(int32_t gearOwner, int32_t headOwner) {
    auto* owner = Entity(gearOwner);
    if (owner && !owner->HasFlag(HarvestAttribute::Disarmed)) Kill(headOwner, gearOwner);
}

// Takes the bundles from segmentIndex to the end off the body: with 6 bundles and index 4, bundles
// 4 and 5 fall as piles and 4 stay. A gear that meets its own harvester's body cuts nothing and
// kills its owner, unless that one is Unharmed.
void HarvestBattleRules::GearHitsBody(int32_t cutter, int32_t bodyOwner, int32_t segmentIndex) {
    auto* c = Entity(cutter);
    auto* owner = Entity(bodyOwner);
    if (!c || c->HasFlag(HarvestAttribute::Disarmed) || !owner || owner->HasFlag(HarvestAttribute::Uncheckable)) return;
    if (segmentIndex < 0 || static_cast<size_t>(segmentIndex) >= owner->Bundles().size()) return;
    if (cutter == bodyOwner) {
        if (!owner->HasFlag(HarvestAttribute::Unharmed)) Kill(bodyOwner, bodyOwner);
        return;
    }
    auto& bundles = owner->Bundles();
    std::vector<PlantBundle> cut(bundles.begin() + segmentIndex, bundles.end());
    bundles.erase(bundles.begin() + segmentIndex, bundles.end());
    if (auto* field = FieldOf(IHarvestBattle::Current())) field->DropCutPiles(bodyOwner, static_cast<size_t>(segmentIndex), cut);
}

// At equal shares the comparison is false and b wins. HarvestField::Contacts calls this twice with
// the ids swapped, so when a flag refuses the first kill, a tie goes the other way on the second
// call.
void HarvestBattleRules::HeadOn(int32_t a, int32_t b) {
    auto* data = Data();
    const bool aWins = HarvestBattleQueries::Percent(data, a) > HarvestBattleQueries::Percent(data, b);
    const int32_t winner = aWins ? a : b, loser = aWins ? b : a;
    auto* w = Entity(winner);
    if (w && !w->HasFlag(HarvestAttribute::Disarmed)) Kill(loser, winner);
}

// The harvester whose head ran into the body is the victim; the body's owner is the killer.
void HarvestBattleRules::HeadHitsBody(int32_t headOwner, int32_t bodyOwner, int32_t /*segmentIndex*/) {
    auto* owner = Entity(bodyOwner);
    if (owner && !owner->HasFlag(HarvestAttribute::Disarmed)) Kill(headOwner, bodyOwner);
}

void HarvestBattleRules::Kill(int32_t victim, int32_t killer) {
    auto* battle = IHarvestBattle::Current();
    auto* data = Data();
    auto* v = Entity(victim);
    auto* field = FieldOf(battle);
    if (!field || !v || !field->HasHarvesterView(victim)) return;
    if (v->HasFlag(HarvestAttribute::Unharmed) || v->HasFlag(HarvestAttribute::Uncheckable)) return;
    if (OnKill) OnKill(victim, killer);
    if (HarvestBattleQueries::IsPlayer(data, killer) && GameOptions::Instance().vibrateOn) Haptics::Vibrate(kVibrateMs);
    if (HarvestBattleQueries::IsPlayer(data, victim)) {
        // Built before the release and retirement below, while the data still holds the player.
        const auto settlement = HarvestBattleQueries::BuildSettlement(data, HarvestResult::Lose);
        battle->ChangeState(HarvestGameState::Settlement, &settlement);
    } else if (battle->State() == HarvestGameState::Battle) {
        // A draw of 0.25 gives 2.5 s.
        const float delay = static_cast<float>(kRespawnMin + battle->Random().NextDouble() * (kRespawnMax - kRespawnMin));
        battle->Delay(
            delay,
            [] {
                // Looked up when the delay ends, as the battle may be gone by then. An entity that
                // finds no place is released and removed again, so it does not stay a participant
                // without a view.
                auto* c = IHarvestBattle::Current();
                if (!c) return;
                auto* entity = c->BattleData().AddAi();
                auto* field = c->RulesField();
                if (!field || !field->RespawnKilledAi(*entity)) {
                    entity->Release();
                    HarvestBattleQueries::RemoveEntity(&c->BattleData(), entity->Id());
                }
            },
            true);
    }
    const std::vector<PlantBundle> bundles = v->Bundles();
    field->ScatterKilledView(victim, bundles);
    // Release comes before Retire, which expects a released participant; the view is forgotten
    // last because the scattering needs it.
    data->AddTotalPlants(-v->Release());
    data->Retire(victim);
    field->ForgetKilledView(victim);
}

void HarvestBattleRules::ApplyBuff(int32_t id, HarvestBuffType type, const void* source) {
    if (HarvestBattleQueries::CurrentState() != HarvestGameState::Battle) return;
    if (auto* e = Entity(id)) HarvestBuffService::Add(e, type, source);
}

// Works in every state, unlike ApplyBuff, so a buff can still be taken off after the battle has
// ended.
void HarvestBattleRules::RemoveBuff(int32_t id, HarvestBuffType type) {
    if (auto* e = Entity(id)) HarvestBuffService::Remove(e, type);
}

void HarvestBattleRules::AddPlants(int32_t id, int32_t type, int32_t count) {
    if (auto* e = Entity(id)) e->AddPlants(type, count);
}

void HarvestBattleRules::CancelRespawns() {
    if (auto* battle = IHarvestBattle::Current()) battle->CancelRespawns();
}
