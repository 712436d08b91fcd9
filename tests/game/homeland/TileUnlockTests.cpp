/*
 * Exercises opening land tiles by investing items. The fixture builds three linked tiles and two
 * elements that wait on them, then wires the unlock logic's callbacks to a real storage object, so
 * each payment can be read back as a held count. A call to TryUnlockTile changes several things
 * together: the payer's stock, the offer map, the tile's invested amounts and state, and the
 * response. The tests therefore compare these after one call, or after two when a later tile
 * completes an element's list.
 */
#include <gtest/gtest.h>

#include "game/homeland/ElementStorageLogic.h"
#include "game/homeland/LandDetailIndexer.h"
#include "game/homeland/TileUnlockLogic.h"
#include "game/homeland/HomelandFixture.h"
#include "proto/game/response.pb.h"
#include "protocol/model/ItemKey.h"

namespace homeland_test {
namespace {

constexpr int32_t kCoin = 101;
constexpr int32_t kWood = 201;
constexpr int32_t kStone = 301;
constexpr int32_t kGem = 501;

class TileUnlockTest : public HomelandFixture {
protected:
    void SetUp() override {
        HomelandFixture::SetUp();
        // Tile 1 costs 10 wood, touches tiles 2 and 3 and pays 5 coins. Tile 2 has no cost and
        // tile 3 costs 5 wood, so opening tile 1 meets both kinds of neighbour.
        Tile(1, {{kWood, 10}}, {2, 3}, {{kCoin, 5}});
        Tile(2, {}, {}, {{kStone, 3}});
        Tile(3, {{kWood, 5}}, {1}, {});
        auto a = AddProfile(701, 7, 1);
        // Element 701 needs tiles 1 and 3 while 702 needs tile 2 alone, so the two appear at
        // different moments.
        a->basic->unlock->ids = {1, 3};
        auto b = AddProfile(702, 3, 2);
        b->basic->unlock->ids = {2};
        b->attr->init = std::make_shared<::Core::Model::WorldV2::ElementConfig::ElementInitInfo>();
        b->attr->init->initLv = 1;
        LandDetailIndexer::BuildElementIndices(*detail_);
        // Tile 1 is the one tile given live data here. Tiles 2 and 3 exist just as profiles until
        // a neighbour opens.
        auto t1 = std::make_shared<TileData>();
        t1->id = 1;
        detail_->Data->tileMap.SetItem(1, t1);
        tiles.Access.GetHeld = [this](int32_t o, int32_t k) { return storages.GetHeld(o, k); };
        tiles.Access.Add = [this](int32_t o, int32_t k, int64_t n) { storages.Add(o, k, n); };
        tiles.Access.Remove = [this](int32_t o, int32_t k, int64_t n) { storages.Remove(o, k, n); };
        tiles.Access.OnElementUnlocked = [this](int32_t id) { unlocked.push_back(id); };
        resp.set_operatefromid(kPlayer);
    }
    void Tile(int32_t id, std::vector<std::pair<int32_t, int64_t>> required, std::vector<int32_t> near,
              std::vector<std::pair<int32_t, int64_t>> rewards) {
        auto p = AddTileProfile(id, 1);
        p->basic->nearIds = std::move(near);
        p->basic->unlockCfg = std::make_shared<::Core::Model::Component::Unlock::UnlockCfg>();
        for (auto [k, n] : required) p->basic->unlockCfg->requiredItems.Set(k, n);
        for (auto [k, n] : rewards) {
            auto item = std::make_shared<::Core::Model::Component::Item::Item>();
            // A key packs two numbers: 301 splits into id 3 and type 1, and id * 100 + type gives
            // the key back.
            item->id = k / 100;
            item->type = k % 100;
            item->count = n;
            p->basic->unlockCfg->unlockRewards.push_back(item);
        }
    }
    // Gives null for a tile without live data, so callers that dereference the result rely on the
    // tile having been created.
    std::shared_ptr<TileData> TileAt(int32_t id) { return detail_->Data->tileMap.GetValueOrDefault(id, nullptr); }
    std::vector<int32_t> UnlockedIds() const {
        std::vector<int32_t> ids;
        for (const auto& u : resp.unlockelementlist()) ids.push_back(u.id());
        return ids;
    }

    ElementStorageLogic storages;
    TileUnlockLogic tiles;
    response::ElementOperateResp resp;
    google::protobuf::Map<int32_t, int64_t> invest;
    std::vector<int32_t> unlocked;
};

TEST_F(TileUnlockTest, OfferingMoreThanNeededInvestsOnlyTheMissingPart) {
    Give(kWood, 50);
    invest[kWood] = 30;
    // Of 30 offered, 10 are missing, so 10 leave the stock of 50. The offer map is rewritten to
    // the amount really taken, and the invested amounts are emptied once the tile opens.
    ASSERT_TRUE(tiles.TryUnlockTile(kPlayer, 1, &invest, resp, false));
    EXPECT_EQ(Held(kWood), 40);
    ASSERT_EQ(resp.resplist_size(), 1);
    ASSERT_EQ(resp.resplist(0).costs_size(), 1);
    EXPECT_EQ(resp.resplist(0).costs(0).count(), 10);
    EXPECT_EQ(invest.at(kWood), 10);
    EXPECT_EQ(TileAt(1)->state, 1);
    EXPECT_EQ(TileAt(1)->investedResMap.Count(), 0);
    EXPECT_EQ(Held(kCoin), 5);
}

TEST_F(TileUnlockTest, TooLittleWithoutFillKeepsTheInvestment) {
    Give(kWood, 4);
    invest[kWood] = 4;
    // A false result does not mean that nothing happened: the 4 wood are taken, stored on the tile
    // and reported, and 6 remain to be paid by later calls.
    EXPECT_FALSE(tiles.TryUnlockTile(kPlayer, 1, &invest, resp, false));
    EXPECT_EQ(TileAt(1)->state, 0);
    EXPECT_EQ(TileAt(1)->investedResMap.GetValueOrDefault(kWood, 0), 4);
    EXPECT_EQ(Held(kWood), 0);
    EXPECT_EQ(resp.resplist_size(), 1);
}

TEST_F(TileUnlockTest, OfferNotHeldIsNotInvested) {
    // The local model must not unlock for free: only what the payer holds is taken.
    Give(kWood, 3);
    invest[kWood] = 10;
    invest[kStone] = 7;  // not required
    // The amount taken is the smallest of offered 10, held 3 and missing 10, hence 3. The stone
    // entry is dropped from the offer map.
    EXPECT_FALSE(tiles.TryUnlockTile(kPlayer, 1, &invest, resp, false));
    EXPECT_EQ(TileAt(1)->investedResMap.GetValueOrDefault(kWood, 0), 3);
    EXPECT_EQ(Held(kWood), 0);
    EXPECT_EQ(invest.size(), 1u);
    EXPECT_EQ(invest.at(kWood), 3);
    EXPECT_EQ(resp.resplist(0).costs(0).count(), 3);
}

TEST_F(TileUnlockTest, FillConvertsTheRest) {
    AddFormula(kWood, kGem, {{0, 100, 0, 10}});
    Give(kWood, 4);
    Give(kGem, 1);
    invest[kWood] = 4;
    // Four wood go in first, leaving 6 to convert. At 10 gems per 100 wood that is 0.6, charged as
    // 1 gem and reported as a second cost after the wood.
    ASSERT_TRUE(tiles.TryUnlockTile(kPlayer, 1, &invest, resp, true));
    EXPECT_EQ(Held(kGem), 0);
    ASSERT_EQ(resp.resplist(0).costs_size(), 2);
    EXPECT_EQ(protocol::ItemKeyOf(resp.resplist(0).costs(1)), kGem);
    EXPECT_EQ(resp.resplist(0).costs(1).count(), 1);
    EXPECT_EQ(invest.at(kGem), 1);
}

TEST_F(TileUnlockTest, FillWithoutCurrencyFails) {
    AddFormula(kWood, kGem, {{0, 100, 0, 10}});
    // With an empty offer all 10 wood must be converted, which needs 1 gem that the player lacks.
    EXPECT_FALSE(tiles.TryUnlockTile(kPlayer, 1, &invest, resp, true));
    EXPECT_EQ(TileAt(1)->state, 0);
}

TEST_F(TileUnlockTest, NeighboursOpenOrAreCreatedLockedAndElementsWaitForEveryTile) {
    Give(kWood, 100);
    invest[kWood] = 10;
    ASSERT_TRUE(tiles.TryUnlockTile(kPlayer, 1, &invest, resp, false));
    EXPECT_EQ(TileAt(2)->state, 1);  // no required items: open, rewards paid
    EXPECT_EQ(Held(kStone), 3);
    EXPECT_EQ(TileAt(3)->state, 0);
    // Tile 3 is listed although it is still locked, because it was newly created. Element 702
    // follows the tiles.
    EXPECT_EQ(UnlockedIds(), (std::vector<int32_t>{1, 2, 3, 702}));
    EXPECT_EQ(unlocked, std::vector<int32_t>{702});
    EXPECT_EQ(detail_->Data->elementMap.Item(702)->levelStage->lv.Value(), 1);
    EXPECT_FALSE(detail_->Data->elementMap.ContainsKey(701));

    response::ElementOperateResp second;
    second.set_operatefromid(kPlayer);
    google::protobuf::Map<int32_t, int64_t> more;
    more[kWood] = 5;
    // Paying tile 3 completes the pair that 701 waits for. A fresh response and offer keep this
    // call's results apart from the first.
    ASSERT_TRUE(tiles.TryUnlockTile(kPlayer, 3, &more, second, false));
    EXPECT_TRUE(detail_->Data->elementMap.ContainsKey(701));
    EXPECT_EQ(unlocked, (std::vector<int32_t>{702, 701}));
}

TEST_F(TileUnlockTest, RefusalsTouchNothing) {
    Give(kWood, 100);
    invest[kWood] = 10;
    ASSERT_TRUE(tiles.TryUnlockTile(kPlayer, 1, &invest, resp, false));
    response::ElementOperateResp again;
    EXPECT_FALSE(tiles.TryUnlockTile(kPlayer, 1, &invest, again, false));   // already open
    EXPECT_FALSE(tiles.TryUnlockTile(kPlayer, 77, &invest, again, false));  // unknown
    EXPECT_FALSE(tiles.TryUnlockTile(kPlayer, 1, nullptr, again, true));
    EXPECT_EQ(again.resplist_size(), 0);
    EXPECT_EQ(again.unlockelementlist_size(), 0);
}

TEST_F(TileUnlockTest, NegativeOfferTakesNothing) {
    Give(kWood, 10);
    invest[kWood] = -5;
    // Subtracting a negative amount would raise the stock, so the held count must stay at exactly
    // 10.
    EXPECT_FALSE(tiles.TryUnlockTile(kPlayer, 1, &invest, resp, false));
    EXPECT_EQ(Held(kWood), 10);
    EXPECT_EQ(TileAt(1)->investedResMap.Count(), 0);
}

}  // namespace
}  // namespace homeland_test
