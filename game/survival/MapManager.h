#pragma once
// The tiles of a land scene: initialises and registers them, raises an edge wall on each side that
// borders land not unlocked, bakes the walkable surface, and applies tile-unlock answers (the
// surface is rebuilt 0.3 s after each, on game time).
#include <vector>

#include "engine/core/GameObject.h"

namespace response {
class ElementOperateResp;
}
class TileEntity;

class MapManager : public engine::Behaviour {
public:
    static constexpr double kRebuildDelay = 0.3;

    virtual void Init();
    virtual void BuildNavigation();
    virtual void HandleOperateResp(const response::ElementOperateResp& resp);
    virtual void Shutdown();
    void Update() override;

    void InitTile(TileEntity* tile);
    void RefreshAllTileEdges();
    void RefreshTileEdges(TileEntity* tile);
    int navigationBuilds() const { return builds_; }
    size_t pendingRebuilds() const { return due_.size(); }

private:
    std::vector<double> due_;  // game times of pending rebuilds
    int builds_ = 0;
};
