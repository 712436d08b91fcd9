#pragma once
// The survival fixture land of land type 1 (id 7): two islands of six 6 x 6 tiles each (cells x 1..3
// and x 5..7, z 1..2), six tiles unlocked, the tile of cell (2, 2) turned 90 degrees; each tile has
// ground and four edge walls; four elements in two groups. Build makes the scene objects under a
// map entity; the land data and the server's UnlockTile answer come from the same description.
// An instance is the server's side of the land: Serve hooks it onto a GameServer, records the
// scene enter and leave reports and answers each "element.operate.batch.v2" entry.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class MapEntity;
class LandDetail;

namespace sandbox {

class GameServer;

class SurvivalScenario {
public:
    static constexpr int32_t kLandType = 1;
    static constexpr int32_t kLandId = 7;
    struct TileSpec {
        int32_t id;
        int32_t cellX, cellZ;
        float yaw;
        bool unlocked;
    };
    static const std::vector<TileSpec>& Tiles();
    // The scene objects (tiles with ground and walls, elements, groups, a walkable surface).
    static MapEntity* Build();
    static void FillLand(LandDetail& land);
    // Land data records of a tile (its grid cell, shown while locked) and of an element.
    static void SetTileState(LandDetail& land, int32_t id, int32_t state);
    static void SetTileCell(LandDetail& land, int32_t id, int32_t cellX, int32_t cellZ, bool visibleWhenLocked);
    static void SetElementGroup(LandDetail& land, int32_t id, int32_t groupId);
    static void SetElementData(LandDetail& land, int32_t id);
    // The server's answer to unlocking a tile: serialised ElementOperateResp (behaviour UnlockTile).
    static std::string AnswerUnlockTile(int32_t tileId, int32_t landId = kLandId);

    // A scene report as the server saw it: "report.enter.main.scene" {land type, land id} or
    // "report.leave.main.scene" (no body).
    struct Report {
        std::string event;
        int32_t landType = 0, landId = 0;
    };

    SurvivalScenario();
    // The answers (serialised ElementOperateResp) to one encoded ElementOperateBatchReq, one per
    // entry of this land, in order; entries of other lands are skipped. An UnlockTile answer lists
    // the locked fixture tiles it unlocks, each once: unknown, already unlocked and repeated ids
    // are left out. Bytes that do not decode give nothing.
    std::vector<std::string> AnswerBatch(const std::string& data);
    // Reports and batches of `userId` in, answers out as "element.operate.batch.v2" pushes.
    void Serve(GameServer& server, int32_t userId);

    std::vector<Report> Reports() const;
    size_t Batches() const;
    bool Unlocked(int32_t tileId) const;

private:
    mutable std::mutex mutex_;
    std::map<int32_t, bool> unlocked_;  // by tile id
    std::vector<Report> reports_;
    size_t batches_ = 0;
};

}  // namespace sandbox
