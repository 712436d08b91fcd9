/*
 * Pins down the answers of the land's lookup helpers: grid arithmetic on its own, then queries
 * over land data, configuration and buffs held by the fixture. Those tests write their input
 * straight into detail_ or ConfigTables and then call static functions. The prop effect part works
 * both ways, since applying an effect changes the buff and summon state that the next expectation
 * reads.
 */
#include <gtest/gtest.h>

#include "game/homeland/ElementQuery.h"
#include "game/homeland/MapGrid.h"
#include "game/homeland/PropEffects.h"
#include "game/homeland/HomelandFixture.h"
#include "model/Effect.h"
#include "model/Shop.h"

namespace homeland_test {
namespace {

using namespace ::Core::Model::WorldV2::ElementConfig;
using namespace ::Core::Model::WorldV2::Effect;

// A positive angle turns Up, Left, Down, Right and back to Up, in quarter turns rounded to the
// nearest. Exact halves go to the even count: 45 (0.5) gives 0, while 135 (1.5) and 225 (2.5) both
// give 2. Whole circles drop out: -450 acts as one quarter backwards, Down to Left.
TEST(MapGridTest, RotateDirection) {
    struct Case {
        GridDirection from;
        float angle;
        GridDirection to;
    } cases[] = {{GridDirection::Up, 45, GridDirection::Up},       {GridDirection::Up, 135, GridDirection::Down},
                 {GridDirection::Up, -90, GridDirection::Right},   {GridDirection::Up, 90, GridDirection::Left},
                 {GridDirection::Left, 90, GridDirection::Down},   {GridDirection::Down, 90, GridDirection::Right},
                 {GridDirection::Right, 90, GridDirection::Up},    {GridDirection::Right, 720, GridDirection::Right},
                 {GridDirection::Down, -450, GridDirection::Left}, {GridDirection::Up, 225, GridDirection::Down}};
    for (const auto& c : cases)
        EXPECT_EQ(MapGrid::RotateDirection(static_cast<int32_t>(c.from), c.angle), static_cast<int32_t>(c.to))
            << static_cast<int>(c.from) << " by " << c.angle;
}

TEST(MapGridTest, VectorsAndCells) {
    // Cell coordinates have no 0, so a step of one from 1 lands on -1 and the other way round.
    EXPECT_EQ(MapGrid::StepCoord(1, -1), -1);
    EXPECT_EQ(MapGrid::StepCoord(-1, 1), 1);
    EXPECT_EQ(MapGrid::StepCoord(4, 0), 4);
    EXPECT_EQ(MapGrid::CellKey(3, -2), "3_0_-2");
    EXPECT_EQ(MapGrid::NeighbourCell(engine::Vector3{-3, 0, 3}, static_cast<int32_t>(GridDirection::Right)),
              (GridCellXZ{1, 1}));
    const auto v = MapGrid::ToVectorFromInts({2, 4, -6}, 0.5f);
    EXPECT_FLOAT_EQ(v.x, 1);
    EXPECT_FLOAT_EQ(v.z, -3);
    // A list too short for a vector gives zero, not a partly filled one: 2 * 0.5 would have made x
    // 1.
    const auto zero = MapGrid::ToVectorFromInts({2}, 0.5f);
    EXPECT_FLOAT_EQ(zero.x, 0);
}

class QueryTest : public HomelandFixture {};

TEST_F(QueryTest, KeysOfTheCurrentLand) {
    auto tile = std::make_shared<TileData>();
    tile->id = 7;
    tile->state = 1;
    detail_->Data->tileMap.SetItem(7, tile);
    auto locked = std::make_shared<TileData>();
    locked->id = 8;
    detail_->Data->tileMap.SetItem(8, locked);
    detail_->TileByGridKey["1_0_1"] = 7;
    detail_->TileByGridKey["2_0_1"] = 8;
    EXPECT_TRUE(MapGrid::IsKeyUnlocked("1_0_1"));
    EXPECT_FALSE(MapGrid::IsKeyUnlocked("2_0_1"));
    EXPECT_FALSE(MapGrid::IsKeyUnlocked("9_0_9"));  // names no tile
    // x 9 lies in cell 2, so the neighbour to the left has the key 1_0_1, which belongs to the
    // unlocked tile 7.
    EXPECT_TRUE(MapGrid::IsNeighbourUnlocked(static_cast<int32_t>(GridDirection::Left), {9, 0, 3}));
    auto profile = AddTileProfile(8);
    profile->attr = std::make_shared<::Core::Model::WorldV2::LandTile::TileAttrInfo>();
    profile->attr->tags.Add(std::string("visible_when_locked"));
    EXPECT_TRUE(MapGrid::IsTileVisibleWhenLocked(8));
    EXPECT_FALSE(MapGrid::IsTileVisibleWhenLocked(7));
}

TEST_F(QueryTest, MaxLevel) {
    LevelInfo level;
    EXPECT_EQ(ElementQuery::GetMaxLevelOf(&level), 0);  // no configured levels
    EXPECT_EQ(ElementQuery::GetMaxLevelOf(nullptr), 0);
    for (int32_t lv = 1; lv <= 5; ++lv) {
        auto cfg = std::make_shared<ElementLevelCfg>();
        cfg->lv = lv;
        level.levelV2.push_back(cfg);
    }
    EXPECT_EQ(ElementQuery::GetMaxLevelOf(&level), 5);
    // An explicit maxLevel wins over the configured list, here 3 over five entries; while it is
    // unset the list decides.
    level.maxLevel = 3;
    EXPECT_EQ(ElementQuery::GetMaxLevelOf(&level), 3);
}

TEST_F(QueryTest, FreeSlots) {
    auto occupied = [](int32_t who) {
        auto s = std::make_shared<::Core::Model::WorldV2::Element::ElementSlotDetailData>();
        s->occupant.SetValueWithoutEvent(who);
        return s;
    };
    // Free slots are the unlocked ones without an occupant, whether or not they have an entry yet:
    // 3 unlocked with 2 entries leaves one free.
    ElementSlotData slots;
    slots.unlockSlotCnt.SetValueWithoutEvent(3);
    slots.slotInfoMap.Add(occupied(5));
    slots.slotInfoMap.Add(occupied(6));
    EXPECT_TRUE(ElementQuery::HasFreeSlot(slots));
    slots.slotInfoMap.Add(occupied(7));
    EXPECT_FALSE(ElementQuery::HasFreeSlot(slots));
    // Occupant 0 means empty, so the entry may stay in the map when a slot is vacated.
    slots.slotInfoMap[1]->occupant.SetValueWithoutEvent(0);
    EXPECT_TRUE(ElementQuery::HasFreeSlot(slots));
}

TEST_F(QueryTest, ElementFacts) {
    EXPECT_EQ(ElementQuery::ComposeKey(5, 7), 705);
    // Only the low five bits of the bit index count, as in a 32-bit shift: 34 reads bit 2 and -1
    // reads bit 31, the sign bit that INT32_MIN has set.
    struct Bit {
        int32_t value, bit;
        bool set;
    } bits[] = {{0b100, 2, true}, {0b100, 1, false}, {0b100, 34, true}, {INT32_MIN, 31, true}, {INT32_MIN, -1, true}};
    for (const auto& b : bits) EXPECT_EQ(ElementQuery::HasBit(b.value, b.bit), b.set) << b.value << "/" << b.bit;

    AddProfile(20, 1, 4);
    auto e = AddElement(20, 0);
    int32_t tile = -1;
    EXPECT_TRUE(ElementQuery::TryGetTileOf(20, tile));
    EXPECT_EQ(tile, 4);  // configured
    e->tileId = 9;
    EXPECT_TRUE(ElementQuery::TryGetTileOf(20, tile));
    EXPECT_EQ(tile, 9);  // runtime first
    AddProfile(21, 1, 0);
    AddElement(21, 1);
    EXPECT_FALSE(ElementQuery::TryGetTileOf(21, tile));  // 0 is none
    EXPECT_EQ(tile, 0);

    EXPECT_FALSE(ElementQuery::IsBuilt(20));
    EXPECT_TRUE(ElementQuery::IsBuilt(21));
    EXPECT_EQ(ElementQuery::GetElementProfile(99), nullptr);
    auto bag = std::make_shared<ElementBagData>();
    // A profile gathers the element's parts; one without data, like the slot and crafting here,
    // stays null and does not fail the lookup.
    detail_->Data->elementBagMap.SetItem(21, bag);
    auto profile = ElementQuery::GetElementProfile(21);
    ASSERT_NE(profile, nullptr);
    EXPECT_EQ(profile->elementBag, bag);
    EXPECT_EQ(profile->elementSlot, nullptr);
    EXPECT_EQ(profile->crafting, nullptr);

    detail_->Data->animalInElementMap.SetItem(3, 21);
    int32_t home = 0;
    EXPECT_TRUE(ElementQuery::TryGetAnimalElement(3, home));
    EXPECT_EQ(home, 21);
    EXPECT_FALSE(ElementQuery::TryGetAnimalElement(4, home));
}

TEST_F(QueryTest, ExchangeRewardWithSaleBonus) {
    ExchangeItemInfo info;
    info.exchangeId = 12;
    info.exchangeReward = public_::Item();
    info.exchangeReward->set_count(10);
    EXPECT_EQ(ElementQuery::GetExchangeRewardCount(info), 10);
    // The bonus is keyed by exchange id and cut to a whole number before it is added: 10 + 2 = 12.
    // With -1.5 the order shows: 10 - 1 is 9, while cutting the sum 8.5 would give 8.
    detail_->Buffs->sale->addPrice.SetItem(12, 2.9f);
    EXPECT_EQ(ElementQuery::GetExchangeRewardCount(info), 12);
    detail_->Buffs->sale->addPrice.SetItem(12, -1.5f);
    EXPECT_EQ(ElementQuery::GetExchangeRewardCount(info), 9);  // toward zero
}

class PropEffectsTest : public HomelandFixture {
protected:
    // ConfigTables::Props outlives a test, so a new bundle replaces it to keep effects registered
    // by an earlier test out.
    void SetUp() override {
        HomelandFixture::SetUp();
        ConfigTables::Props = std::make_shared<::Core::Model::WorldV2::Resource::PropCfgBundle>();
    }
    void AddEffect(int32_t id, std::vector<std::pair<BuffType, float>> buffs, int32_t summoned = 0) {
        auto cfg = std::make_shared<EffectCfg>();
        cfg->id = id;
        cfg->summonedCreatureId = summoned;
        for (auto [type, value] : buffs) {
            auto b = std::make_shared<BuffCfg>();
            b->buffType = type;
            b->target = kPlayer;
            b->effectValue = value;
            cfg->buffList.push_back(b);
        }
        ConfigTables::Props->effectValueInfoMap.Set(id, cfg);
    }
    // -99 stands for an absent player entry or attribute, which tells it apart from a factor that
    // has gone back to 0.
    float Factor(int32_t attr) const {
        auto d = detail_->Buffs->roleFactor->factorDetail.GetValueOrDefault(kPlayer, nullptr);
        return d ? d->attrFactor.GetValueOrDefault(attr, -99.0f) : -99.0f;
    }
};

// Undoing takes back just what the effect had added: 0.75, then 0.25, then 0. A buff type without
// a handler does not make the call fail; an unknown effect id does.
TEST_F(PropEffectsTest, SpeedEffectsAddUpAndOthersAreIgnored) {
    AddEffect(1, {{BuffType::RoleMovementSpeed, 0.5f}});
    AddEffect(2, {{BuffType::RoleMovementSpeed, 0.25f}, {BuffType::SaleVal, 3.0f}});
    EXPECT_TRUE(PropEffects::ApplyEffect(1, true));
    EXPECT_TRUE(PropEffects::ApplyEffect(2, true));
    EXPECT_FLOAT_EQ(Factor(101), 0.75f);
    EXPECT_FLOAT_EQ(Factor(static_cast<int32_t>(BuffType::SaleVal)), -99.0f);  // no handler
    EXPECT_TRUE(PropEffects::ApplyEffect(1, false));
    EXPECT_FLOAT_EQ(Factor(101), 0.25f);
    EXPECT_TRUE(PropEffects::ApplyEffect(2, false));
    EXPECT_FLOAT_EQ(Factor(101), 0.0f);  // the entry stays
    EXPECT_EQ(detail_->Summoned->ActiveSummoned.Count(), 0);  // creature 0 changes nothing
    EXPECT_FALSE(PropEffects::ApplyEffect(3, true));
}

TEST_F(PropEffectsTest, Lookups) {
    AddEffect(4, {}, 77);
    std::shared_ptr<EffectCfg> cfg;
    EXPECT_TRUE(PropEffects::TryGetEffectCfg(4, cfg));
    EXPECT_EQ(cfg->summonedCreatureId, 77);
    EXPECT_FALSE(PropEffects::TryGetEffectCfg(5, cfg));
    EXPECT_EQ(cfg, nullptr);
    std::shared_ptr<EffectData> data;
    // The configuration of an effect and its running data are separate: 4 is configured here but
    // not yet running.
    EXPECT_FALSE(PropEffects::TryGetEffectData(4, data));
    auto running = std::make_shared<EffectData>();
    running->effectId = 4;
    detail_->Effects->effectMap.SetItem(4, running);
    EXPECT_TRUE(PropEffects::TryGetEffectData(4, data));
    EXPECT_EQ(data, running);
    // Applying twice summons one creature and a single undo removes it, so applications are not
    // counted.
    PropEffects::ApplyEffect(4, true);
    PropEffects::ApplyEffect(4, true);
    EXPECT_EQ(detail_->Summoned->ActiveSummoned.Count(), 1);
    PropEffects::ApplyEffect(4, false);
    EXPECT_EQ(detail_->Summoned->ActiveSummoned.Count(), 0);
}

}  // namespace
}  // namespace homeland_test
