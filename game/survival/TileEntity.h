#pragma once
// A tile of the map: its id, its initialised state and its four edge walls (colliders on the
// tile's local sides Up, Right, Down, Left). A wall is set by world side: the tile's turn about y
// (quarter turns, rounded half to even: 45 degrees is no turn, 135 two) maps it to a local side.
//
// A locked tile shows its unlock frame (made from tileUpgradePre over the model) and keeps its
// model hidden unless it is "visible_when_locked"; the answer that unlocks it pops the tile,
// dismisses the frame and shows the model.
#include <array>
#include <cstdint>
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Template.h"
#include "game/homeland/EntityCapabilities.h"
#include "game/homeland/LandDetail.h"

namespace engine {
class BoxCollider;
}
class TileEntityUpgrade;

enum class TileDirection { Center, Up, Right, Down, Left, UpRight, DownRight, DownLeft, UpLeft };

class TileEntity : public engine::Behaviour, public IOperateRespHandler {
public:
    static constexpr const char* kUnlockSound = "ParcelUnlock";
    static constexpr const char* kVisibleWhenLocked = "visible_when_locked";

    int32_t id = 0;
    std::array<engine::BoxCollider*, 4> edgeWalls{};  // local Up, Right, Down, Left
    engine::Transform* root = nullptr;                // the tile's model
    engine::Template tileUpgradePre;                  // the unlock frame

    bool IsInitialised() const { return initialised_; }
    virtual void Init(const homeland_model::TileData& record, const homeland_model::TileInfoProfile* info);
    virtual void Release();
    // Quarter turns of the tile's yaw, 0..3.
    int Turns() const;
    // side: Up, Right, Down or Left of the world.
    void SetEdgeWall(TileDirection side, bool enabled);
    bool EdgeWallEnabled(TileDirection side) const;
    static int LocalIndex(TileDirection worldSide, int turns);

    // The live unlock frame; none while the tile is unlocked.
    TileEntityUpgrade* Upgrade() const { return upgrade_.Get(); }
    // The tile's state in the current land (the record it was initialised with when that land
    // has no such tile).
    bool IsUnlocked() const;
    // Locked: makes or refreshes the frame. Unlocked: pops the tile and dismisses the frame.
    void RefreshLock();
    // Tile-unlock answers refresh the lock; the one that unlocks it plays the unlock sound.
    void OnOperateResp(const response::ElementOperateResp& resp, const response::OperateDetailResp& detail) override;
    void OnDestroy() override;

private:
    bool initialised_ = false;
    bool visibleWhenLocked_ = false;
    int32_t recordState_ = 0;
    // The configured unlock, copied at Init (the profile belongs to a land that may be replaced).
    std::shared_ptr<const ::Core::Model::Component::Unlock::UnlockCfg> unlock_;
    engine::Ref<TileEntityUpgrade> upgrade_;
};
