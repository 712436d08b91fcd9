#include "game/harvestbattle/HarvestBattleRules.h"

#include "engine/core/Log.h"
#include "game/harvestbattle/HarvestBuff.h"
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/kit/Haptics.h"
#include "game/app/GameOptions.h"

namespace {
HarvestBattleData* Data() { return HarvestBattleQueries::BattleData(); }
HarvesterEntity* Entity(int32_t id) { return HarvestBattleQueries::GetEntity(Data(), id); }
}  // namespace

void HarvestBattleRules::GearHitsHead(int32_t gearOwner, int32_t headOwner) {
    auto* owner = Entity(gearOwner);
    if (owner && !owner->HasFlag(HarvestAttribute::Disarmed)) Kill(headOwner, gearOwner);
}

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
    if (auto* core = HarvestCoreMgr::Instance()) core->Field().DropPiles(bodyOwner, static_cast<size_t>(segmentIndex), cut);
}

void HarvestBattleRules::HeadOn(int32_t a, int32_t b) {
    auto* data = Data();
    const bool aWins = HarvestBattleQueries::Percent(data, a) > HarvestBattleQueries::Percent(data, b);
    const int32_t winner = aWins ? a : b, loser = aWins ? b : a;
    auto* w = Entity(winner);
    if (w && !w->HasFlag(HarvestAttribute::Disarmed)) Kill(loser, winner);
}

void HarvestBattleRules::HeadHitsBody(int32_t headOwner, int32_t bodyOwner, int32_t /*segmentIndex*/) {
    auto* owner = Entity(bodyOwner);
    if (owner && !owner->HasFlag(HarvestAttribute::Disarmed)) Kill(headOwner, bodyOwner);
}

void HarvestBattleRules::Kill(int32_t victim, int32_t killer) {
    auto* core = HarvestCoreMgr::Instance();
    auto* data = Data();
    auto* v = Entity(victim);
    if (!core || !v || !core->Field().View(victim)) return;
    if (v->HasFlag(HarvestAttribute::Unharmed) || v->HasFlag(HarvestAttribute::Uncheckable)) return;
    if (OnKill) OnKill(victim, killer);
    if (HarvestBattleQueries::IsPlayer(data, killer) && GameOptions::Instance().vibrateOn) Haptics::Vibrate(kVibrateMs);
    if (HarvestBattleQueries::IsPlayer(data, victim)) {
        const auto settlement = HarvestBattleQueries::BuildSettlement(data, HarvestResult::Lose);
        core->StateMachine().Change(HarvestGameState::Settlement, &settlement);
    } else if (core->StateMachine().Current() == HarvestGameState::Battle) {
        const float delay = static_cast<float>(kRespawnMin + core->Random().NextDouble() * (kRespawnMax - kRespawnMin));
        core->Delay(
            delay,
            [] {
                auto* c = HarvestCoreMgr::Instance();
                if (!c) return;
                auto* entity = c->BattleData().AddAi();
                if (!c->Field().SpawnAi(*entity, true)) {
                    entity->Release();
                    HarvestBattleQueries::RemoveEntity(&c->BattleData(), entity->Id());
                }
            },
            true);
    }
    const std::vector<PlantBundle> bundles = v->Bundles();
    core->Field().ViewDies(victim, bundles);
    data->AddTotalPlants(-v->Release());
    HarvestBattleQueries::RemoveEntity(data, victim);
    core->Field().ForgetView(victim);
}

void HarvestBattleRules::ApplyBuff(int32_t id, HarvestBuffType type, const void* source) {
    if (HarvestBattleQueries::CurrentState() != HarvestGameState::Battle) return;
    if (auto* e = Entity(id)) HarvestBuffService::Add(e, type, source);
}

void HarvestBattleRules::RemoveBuff(int32_t id, HarvestBuffType type) {
    if (auto* e = Entity(id)) HarvestBuffService::Remove(e, type);
}

void HarvestBattleRules::AddPlants(int32_t id, int32_t type, int32_t count) {
    if (auto* e = Entity(id)) e->AddPlants(type, count);
}

void HarvestBattleRules::CancelRespawns() {
    if (auto* core = HarvestCoreMgr::Instance()) core->CancelRespawns();
}
