#pragma once
// The arena scene's game: builds the field from the stored start response, installs it as the
// current land with its own rule engine and operation dispatcher, spawns both teams with their
// packaged "ArenaNpcBehavior" trees (each harvest a local crop update of that athlete), and runs the
// match; every operation applied to the arena land is scored first and then checked for the
// field's exhaustion (in that order, so the finish carries the last operation's points). Stop
// undoes it in the reverse order and drops the arena's land, entity store, dispatcher, rule
// engine, roster and battle references. The field's views (island, tiles, elements, groups with
// their land icons hidden) are built by the scene's map creator, follow each operation result
// through the element manager (before the score and the end check see it) and are cleared at the
// stop.
#include <memory>

#include "engine/core/Ref.h"
#include "game/arena/ArenaMatchFlow.h"
#include "game/arena/ArenaNpcRoster.h"
#include "game/arena/ArenaScoreKeeper.h"

namespace response {
class ArenaBattleStartResp;
class ElementOperateResp;
}  // namespace response
class ArenaLandData;
class ElementManager;
class ElementOperateDispatcher;
class EnvironmentManager;
class MapCreator;
class MapEntity;
class MapEntityStore;
struct MapAssetData;
class EventBus;
class HomelandLogic;
struct LocalOperateResultEvent;

class ArenaGame {
public:
    // The field's island; its tiles and elements are the templates named by their model ids.
    static constexpr const char* kIslandTemplate = "Arena/ArenaIsland";
    // An element group's view: the template of its group type ("Arena/ArenaGroup_<type>").
    static constexpr const char* kGroupTemplatePrefix = "Arena/ArenaGroup_";
    // A group view's custom land icon, hidden on the field.
    static constexpr const char* kGroupLandIcon = "LandIcon";

    // The scene's environment, applied from the field's land when the game starts.
    engine::Ref<EnvironmentManager> envManager;
    // The scene's map and the creator of the field's views (none: the field has no views).
    engine::Ref<MapEntity> mapEntity;
    engine::Ref<MapCreator> mapCreator;
    // The field's element views: initialised over the built field and told of every operation
    // result, so that a harvested crop's view follows it (none: the views stay as built).
    engine::Ref<ElementManager> eleManager;

    ~ArenaGame();
    // False (logged) without a playable start response.
    bool StartGame();
    void StopGame();
    // An element operation result applied to the arena land.
    void OnOperateResp(const response::ElementOperateResp& resp);
    // The crop update of one athlete on one crop (the athletes' behaviour calls it).
    void HarvestAs(int32_t npcKey, int32_t cropId);

    ArenaNpcRoster& Roster() { return roster_; }
    ArenaScoreKeeper& ScoreKeeper() { return scoreKeeper_; }
    ArenaMatchFlow& MatchFlow() { return matchFlow_; }
    std::shared_ptr<ArenaLandData> Land() const { return land_; }

    // The registered templates of the field's island, tiles, elements and groups.
    static MapAssetData MapAssets(const ArenaLandData& land);
    // Builds the field's views with `creator` on `map` and hides the groups' land icons.
    static void BuildMapViews(MapCreator& creator, MapEntity* map, MapEntityStore* store, ArenaLandData& land);

private:
    void OnLocalResult(const LocalOperateResultEvent& e);

    std::shared_ptr<const response::ArenaBattleStartResp> resp_;
    std::shared_ptr<ArenaLandData> land_;
    ArenaNpcRoster roster_;
    ArenaScoreKeeper scoreKeeper_;
    ArenaMatchFlow matchFlow_;
    std::shared_ptr<HomelandLogic> logic_;
    std::shared_ptr<ElementOperateDispatcher> dispatcher_;
    EventBus* bus_ = nullptr;
    bool running_ = false;
};
