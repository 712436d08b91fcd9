#pragma once
// The harvest scene's view manager: owns the roster of harvester objects (current while it runs),
// spawns them on the loaded map, and turns the battle's buff events into the views' effects.
// With a battle, it loads that battle's map view itself and shows the field once a frame. Driving
// the battle, the harvesters' characters move them and the field takes their places, trailers,
// steering and transfers from the views, whose triggers report the contacts; following it, the
// views are set to what the field did and only read the battle.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/harvestbattle/HarvesterEntity.h"  // PlantBundle
#include "game/harvestbattle/ui/HarvestCoreMgr.h"
#include "game/harvestbattle/ui/HarvesterRoster.h"

struct EventHarvestAddBuff;
struct EventHarvestRemoveBuff;
struct FieldHarvester;
class HarvesterView;
class HarvestPlantView;
class PropView;
class HarvestCellView;
class RebornCanvas;

class HarvestViewMgr : public engine::Behaviour, public IHarvestBattleViews, public IHarvestFieldDriver {
public:
    // Spare trailers made with the map per harvester, so that trains grow during play without
    // building them.
    static constexpr int32_t kSpareTrailers = 16;
    HarvestViewMgr();
    ~HarvestViewMgr() override;
    // Someone watches: Init stacks the battle screen (when a dialog pipeline runs) and cut crops
    // play their effect and sound. A scripted road that computes its battle at once turns it off.
    bool watched = true;

    HarvesterRoster& Roster() { return roster_; }
    // The battle screen, then the roster becomes current; with a battle and a loaded map, every
    // harvester is spawned.
    void Init();
    void Release();
    void OnDestroy() override;
    void OnAddBuff(const EventHarvestAddBuff& e);
    void OnRemoveBuff(const EventHarvestRemoveBuff& e);

    // Becomes the view side of the battle `core` plays: from its Init on (at once when it runs),
    // the core's map controller loads the map view ("HarvestMap_{n}") and every harvester of the
    // field gets a view in the field's colour and name, the player's followed by the camera; its
    // Quit releases them. False while no map view follows (logged when it cannot be loaded; the
    // battle plays on without views).
    bool FollowBattle(HarvestCoreMgr& core);
    // As FollowBattle, but the views drive the battle (the scene's way).
    bool DriveBattle(HarvestCoreMgr& core);
    void StopFollowing();
    void OnBattleStarted() override { Init(); }
    void OnBattleQuit() override { Release(); }
    void OnCoreGone() override { StopFollowing(); }
    // The views as the field has them now: heads, trailers, name plates, deaths and respawns,
    // transfer points open or closed and their transits, props placed and picked up, crops cut and
    // regrown, the reborn areas' tips. Once a frame
    // after the battle's tick.
    void Sync();
    bool Following() const { return following_; }
    bool Driving() const { return following_ && drive_; }

    // IHarvestFieldDriver.
    bool Place(int32_t id, float& x, float& z, float& fx, float& fz) override;
    void Trailers(int32_t id, std::vector<std::pair<float, float>>& out) override;
    void MoveTo(int32_t id, float x, float z) override;
    bool GetInput(int32_t id, float& x, float& z) const override;
    void SetInput(int32_t id, float x, float z) override;
    void StartTransfer(int32_t id, float entryX, float entryZ, std::function<void()> onDone) override;
    void EndTransfer(int32_t id, float x, float z) override;
    // Transits the transfer points showed since FollowBattle.
    int32_t TransitsShown() const { return transits_; }
    // Dropped piles on the field, and those picked up since FollowBattle.
    size_t PilesShown() const { return piles_.size(); }
    int32_t PilesPicked() const { return pilesPicked_; }

private:
    bool Attach(HarvestCoreMgr& core, bool drive);
    HarvesterView* SpawnFollowing(const FieldHarvester& v);
    void Place(HarvesterView& view, const FieldHarvester& v);
    // Trailers, one per bundle: new ones come from the battle's bundle hook (or here, for a view
    // made late); cut ones drop their piles.
    void MatchTrailers(HarvesterView& view, int32_t id);
    void StartFollowing();
    void SyncTransferPoints();
    void SyncProps();
    void BindCells();
    void SyncCells();
    // A dropped pile shows the field's pack it fell as; the pack gone, the pile is picked.
    void BindPile(int32_t owner, size_t segment, const engine::Ref<HarvestPlantView>& pile);
    void SyncPiles();

    HarvesterRoster roster_;
    bool subscribed_ = false;
    HarvestCoreMgr* followed_ = nullptr;
    bool following_ = false;  // the map view is loaded and the views follow or drive
    bool drive_ = false;      // the views drive the battle
    std::vector<int32_t> unplaced_;  // field harvesters whose view could not be made
    std::vector<int32_t> gone_;      // reused per sync
    std::vector<int32_t> inTransit_;  // per field teleport: the harvester in transit from it, or 0
    int32_t transits_ = 0;
    int32_t pilesPicked_ = 0;
    std::vector<engine::Ref<PropView>> props_;  // per field prop point: the prop shown there
    std::vector<bool> hadProp_;                  // per field prop point, at the last sync
    std::vector<engine::Ref<engine::GameObject>> propObjects_;  // every prop made, gone at Release
    struct CellBinding {
        uint32_t area = 0, cell = 0;  // the field's
        engine::Ref<HarvestCellView> view;
        uint8_t state = 0;  // 0 bare, 1 planted, 2 regrowing, as last shown
    };
    std::vector<CellBinding> cells_;
    std::vector<engine::Ref<engine::GameObject>> made_;  // harvester objects and their train roots
    struct PileBinding {
        int32_t pack = 0;  // the field's pack id; 0: none
        engine::Ref<HarvestPlantView> view;
    };
    std::vector<PileBinding> piles_;
    std::vector<PlantBundle> dropping_;  // reused per drop and death
    // Following, a dead harvester's view is kept switched off; a respawn of its kind takes it.
    struct SpareView {
        bool player = false;
        engine::Ref<HarvesterView> view;
    };
    std::vector<SpareView> spareViews_;
    HarvesterView* TakeSpareView(bool player);
    std::vector<engine::Ref<RebornCanvas>> tips_;  // per field area; none but for reborn areas
    std::vector<bool> tipShown_;
};
