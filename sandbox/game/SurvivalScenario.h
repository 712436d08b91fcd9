#pragma once
// The survival fixture land of land type 1 (id 7), read from the "Survival/fixture_land" data:
// two islands of six 6 x 6 tiles each (cells x 1..3 and x 5..7, z 1..2), six tiles unlocked, the
// tile of cell (2, 2) turned 90 degrees; each tile has ground and four edge walls; elements in two
// plain groups, a crop field of ten plots (group 101) and two resource nodes (a broken-look tree,
// a drop-look bush) with their configuration. Build makes the scene objects under a map entity;
// the land data and the server's answers come from the same description.
//
// An instance is the server's side of the land: Serve hooks it onto a GameServer, records the
// scene enter and leave reports and answers each "element.operate.batch.v2" batch with one
// ElementOperateBatchResp. Crop updates are checked against the server's own product stages:
// the stage must be the element's current one and each influence at most what is left of that
// product; an inflated amount is clamped, anything malformed (unknown element or product,
// negative or huge amount, wrong stage) is refused and nothing of it applied. Granted items go
// into the user's record and out as "baseData.items.<key>" changes. An answer with refusals or
// clamps carries error code 3 and says which in its message. A warehouse's idle claim grants what
// the server's own stock holds (stored plus its revenue since the last claim on the scenario's
// clock, at most the level's capacity), whatever the client computed; the grant goes out as one
// numbered "game.item.change" with the server's balances before the batch's answer.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

class MapEntity;
class LandDetail;
namespace Core::Model::Base {
class UserData;
}

namespace sandbox {

class GameServer;

class SurvivalScenario {
public:
    static constexpr int32_t kLandType = 1;
    static constexpr int32_t kLandId = 7;
    static constexpr int32_t kFieldGroup = 101;
    static constexpr int32_t kTree = 400;  // broken look
    static constexpr int32_t kBush = 401;  // drop look
    static constexpr int32_t kWarehouse = 500;
    static constexpr int32_t kErrRefused = 3;
    struct TileSpec {
        int32_t id;
        int32_t cellX, cellZ;
        float yaw;
        bool unlocked;
    };
    struct FixtureElement {
        int32_t id;
        int32_t group;
        int32_t attr;      // 0: none
        std::string kind;  // "plot", "node_broken", "node_drop" or "" (a plain element)
        float x, y, z;
        bool data;  // has element data (unlocked)
    };
    // A warehouse as the server holds it (the fixture's start).
    struct Warehouse {
        int32_t id = 0;
        int32_t level = 1;
        int64_t capacity = 0;
        int64_t stored = 0;
        int64_t revenuePerHour = 0;
        int64_t calTime = 0;          // the scenario clock's second of the last count
        std::vector<int32_t> items;  // stored item keys; the first takes the stock
    };
    static const std::vector<TileSpec>& Tiles();
    static const std::vector<Warehouse>& Warehouses();
    static const std::vector<FixtureElement>& Elements();
    // The ids of the crop field's plots, in order.
    static std::vector<int32_t> Plots();
    // The scene objects (tiles with ground and walls, elements, groups, a walkable surface).
    static MapEntity* Build();
    static void FillLand(LandDetail& land);
    // The land in a new player's record, as the server holds it: its meta data (type 1, the
    // current land of its type) and its data (the open tiles, the elements built, the warehouses'
    // levels and bags). Its layout is the packaged configuration "land_7".
    static void Seed(::Core::Model::Base::UserData& user);
    // The island of the activity land (land type 3, id 3001) in the same layout and start, read
    // from the same configuration: the land in the record's land pool and its activity land
    // record (IslandProgress), open from the start with no end.
    static constexpr int32_t kActivityLandType = 3;
    static constexpr int32_t kActivityLandId = 3001;
    static void SeedActivityLand(::Core::Model::Base::UserData& user);
    // Land data records of a tile (its grid cell, shown while locked) and of an element.
    static void SetTileState(LandDetail& land, int32_t id, int32_t state);
    static void SetTileCell(LandDetail& land, int32_t id, int32_t cellX, int32_t cellZ, bool visibleWhenLocked);
    static void SetElementGroup(LandDetail& land, int32_t id, int32_t groupId, int32_t attrId = 0);
    static void SetElementData(LandDetail& land, int32_t id);
    // The server's answer to unlocking a tile: serialised ElementOperateResp (behaviour UnlockTile).
    static std::string AnswerUnlockTile(int32_t tileId, int32_t landId = kLandId);

    struct Report {
        std::string event;
        int32_t landType = 0, landId = 0;
    };
    // One product of an element as the server holds it.
    struct Product {
        int32_t resId = 0, preResCnt = 0, taken = 0, all = 0;
    };
    struct Stage {
        int32_t stage = 0;
        std::map<int32_t, Product> products;  // by product key (slot)
    };
    // What one batch gave: the encoded ElementOperateBatchResp, its error code and message, and
    // the items granted (key -> count).
    struct BatchAnswer {
        std::string data;
        int32_t errCode = 1;
        std::string errMsg;
        std::map<int32_t, int64_t> granted;
        std::map<int32_t, int64_t> claimed;  // warehouse claims, granted through "game.item.change"
    };

    SurvivalScenario();
    // The answer to one encoded ElementOperateBatchReq: one ElementOperateResp per entry of this
    // land, in order; entries of other lands are skipped. Bytes that do not decode give nothing.
    BatchAnswer AnswerBatch(const std::string& data);
    // Reports and batches of `userId` in; answers out as one "element.operate.batch.v2" push per
    // batch, after the user's record took the granted items (pushed as changes).
    void Serve(GameServer& server, int32_t userId);

    std::vector<Report> Reports() const;
    size_t Batches() const;
    bool Unlocked(int32_t tileId) const;
    // The server's product stage of an element (stage 0 for none).
    Stage StageOf(int32_t elementId) const;
    // Every batch answer given so far, in order.
    std::vector<BatchAnswer> Answers() const;
    // The scenario's clock (seconds, 0 at the start) and a warehouse's stock on it.
    int64_t Now() const;
    void SetNow(int64_t seconds);
    int64_t StockOf(int32_t warehouseId) const;

private:
    void AnswerCropUpdate(const void* req, void* resp, BatchAnswer& out);
    void AnswerClaimIdle(const void* req, void* resp, BatchAnswer& out);
    int64_t StockLocked(const Warehouse& w) const;
    mutable std::mutex mutex_;
    std::map<int32_t, bool> unlocked_;  // by tile id
    std::map<int32_t, Stage> stages_;   // by element id
    std::map<int32_t, Warehouse> warehouses_;
    int64_t now_ = 0;
    std::vector<Report> reports_;
    std::vector<BatchAnswer> answers_;
    size_t batches_ = 0;
};

}  // namespace sandbox
