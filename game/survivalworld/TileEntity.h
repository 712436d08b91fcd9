#pragma once
// A tile of the map: its id, its initialised state and its four edge walls (colliders on the
// tile's local sides Up, Right, Down, Left). A wall is set by world side: the tile's turn about y
// (quarter turns, rounded half to even: 45 degrees is no turn, 135 two) maps it to a local side.
#include <array>
#include <cstdint>

#include "engine/core/GameObject.h"
#include "game/classes2/homeland/LandDetail.h"

namespace engine {
class BoxCollider;
}

enum class TileDirection { Center, Up, Right, Down, Left, UpRight, DownRight, DownLeft, UpLeft };

class TileEntity : public engine::Behaviour {
public:
    int32_t id = 0;
    std::array<engine::BoxCollider*, 4> edgeWalls{};  // local Up, Right, Down, Left

    bool IsInitialised() const { return initialised_; }
    virtual void Init(const homeland_model::TileData& record, const homeland_model::TileInfoProfile* info);
    virtual void Release();
    // Quarter turns of the tile's yaw, 0..3.
    int Turns() const;
    // side: Up, Right, Down or Left of the world.
    void SetEdgeWall(TileDirection side, bool enabled);
    bool EdgeWallEnabled(TileDirection side) const;
    static int LocalIndex(TileDirection worldSide, int turns);

private:
    bool initialised_ = false;
};
