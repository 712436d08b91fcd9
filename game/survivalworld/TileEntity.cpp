/*
 * Holds a tile's initialised flag and switches its edge walls by world side. Setting and reading a
 * wall both go through Turns and LocalIndex, so they agree while the tile's turn is unchanged.
 */
#include "game/survivalworld/TileEntity.h"

#include <cmath>

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

void TileEntity::Init(const homeland_model::TileData&, const homeland_model::TileInfoProfile*) { initialised_ = true; }

void TileEntity::Release() { initialised_ = false; }

int TileEntity::Turns() const {
    const float yaw = GetTransform()->Rotation().eulerAngles().y;
    if (!std::isfinite(yaw)) return 0;
    const double q = std::nearbyint(static_cast<double>(yaw) / 90.0);  // rounds half to even
    // fmod comes before the cast to keep the value small enough for an int. A yaw of -90 gives -1,
    // which becomes 3.
    int t = static_cast<int>(std::fmod(q, 4.0));
    return t < 0 ? t + 4 : t;
}

int TileEntity::LocalIndex(TileDirection worldSide, int turns) {
    const int w = static_cast<int>(worldSide) - static_cast<int>(TileDirection::Up);
    // Right on a tile turned twice: w is 1, 1 - 2 is -1, and adding 4 gives 3, the local Left
    // wall.
    return ((w - turns) % 4 + 4) % 4;
}

void TileEntity::SetEdgeWall(TileDirection side, bool enabled) {
    if (side < TileDirection::Up || side > TileDirection::Left) return;
    engine::BoxCollider* wall = edgeWalls[LocalIndex(side, Turns())];
    if (wall) wall->GetGameObject()->SetActive(enabled);
}

bool TileEntity::EdgeWallEnabled(TileDirection side) const {
    if (side < TileDirection::Up || side > TileDirection::Left) return false;
    engine::BoxCollider* wall = edgeWalls[LocalIndex(side, Turns())];
    return wall && wall->GetGameObject()->ActiveSelf();
}
