/*
 * Runs one summoned creature on a survival road from activation to dismissal and describes the
 * outcome in a line of text. It relies on the road for the live game, the passing of frames and
 * the report of plots and bag, so the road must have entered survival first.
 */
#include "sandbox/game/StormRoad.h"

#include <cstdio>

#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "game/homeland/SummonedHarvest.h"
#include "game/app/ConfigTables.h"
#include "game/survival/CoreGame.h"
#include "game/survival/SummonedManager.h"
#include "model/RoleBird.h"
#include "protocol/model/json/DocumentJson.h"
#include "sandbox/game/SurvivalRoad.h"

namespace sandbox::StormRoad {

std::string Summon(SurvivalRoad& road, int32_t creatureId, float seconds) {
    const std::string head = "storm " + std::to_string(creatureId) + ": ";
    CoreGame* game = road.Game();
    if (!game || !game->Live() || !game->summonedManager) return head + "not in survival";
    // The packaged role table where the connection installed none.
    const std::string packaged = engine::Paths::ResolveUnder(engine::Paths::ResourcesPath(), "localConfig_role_config.json");
    // A role table already installed is kept; the packaged file only fills an empty one, and stays
    // loaded for later calls.
    if (!ConfigTables::Roles && engine::File::Exists(packaged))
        ConfigTables::Roles = protocol::LoadDocument<::Core::Model::WorldV2::RoleConfig::RoleCfgBundle>(
            "role_config", engine::File::ReadAllText(packaged));
    const auto& roles = ConfigTables::Roles;
    if (!roles || !roles->summonedCreature.Find(creatureId)) return head + "no configuration";
    SummonedHarvest::SetSummonedActive(creatureId, true);
    if (!game->summonedManager->summonedEntities.count(creatureId)) {
        // The creature was marked active just above, so the mark is taken back before reporting
        // failure.
        SummonedHarvest::SetSummonedActive(creatureId, false);
        return head + "no unit";
    }
    // Frames must pass while the creature is active, as this is when it works; 2 seconds run 120
    // frames.
    road.Wait(seconds);
    SummonedHarvest::SetSummonedActive(creatureId, false);
    char time[32];
    std::snprintf(time, sizeof time, "%.1f", seconds);
    return head + "worked " + time + " s; stages " + road.PlotStages() + "; bag " + road.Bag();
}

}  // namespace sandbox::StormRoad
