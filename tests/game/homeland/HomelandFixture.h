/*
 * Gives each homeland test a fresh world that moves only when the test says so. SetUp installs the
 * clock, tables, bag and land in the global holders that game code reads, and the members keep
 * pointers to those same objects. Tests fill them through the Add helpers and Give, then advance
 * time with Run. Since the holders are global, TearDown has to clear them, or one test's state
 * would reach the next.
 */
#pragma once
// A frame loop on a manual clock, the server clock synchronised once, and an empty current land
// with a player element (106) and the player's base storage.
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "foundation/kit/TimeKit.h"
#include "game/homeland/HomelandContext.h"
#include "game/items/ItemStorageSet.h"
#include "game/homeland/LandDetail.h"
#include "game/app/ConditionService.h"
#include "game/app/ConfigTables.h"
#include "game/items/ItemStorageOps.h"
#include "game/app/ServerClock.h"
#include "model/Item.h"

namespace homeland_test {

using namespace homeland_model;

constexpr int32_t kPlayer = 106;
constexpr int64_t kServerStart = 1'800'000'000;

class HomelandFixture : public ::testing::Test {
protected:
    // The order matters: the time getter is hooked up before the clock is synchronised, and the
    // context is reset before its LandDetail is taken, so detail_ points to the new land and not
    // to a discarded one.
    void SetUp() override {
        clock_ = std::make_shared<engine::ManualClock>();
        player_ = std::make_unique<engine::Player>(clock_);
        TimeKit::SetupServerTimeGetter(&ServerClock::Now);
        ServerClock::Sync(kServerStart);
        HomelandContext::Reset();
        ConfigTables::Reset();
        base_ = std::make_shared<::Core::Model::Base::BaseData>();
        ItemStorageSet::Player().Base = base_;
        ItemStorageSet::Player().Lands.Clear();
        detail_ = HomelandContext::LandDetail;
        detail_->LandId = 1001;
        AddProfile(kPlayer, static_cast<int32_t>(public_::ElementTypePlayer));
    }
    void TearDown() override {
        HomelandContext::Reset();
        ConfigTables::Reset();
        ItemStorageSet::Player().Base.reset();
        ServerClock::ClearSync();
        TimeKit::ResetHooks();
        player_.reset();
    }

    // Frames of `dt` until `seconds` have passed.
    void Run(float seconds, float dt = 0.5f) {
        // The margin keeps rounding in t from adding a frame. Time passes in whole frames, so
        // Run(0.5f, 0.4f) ticks twice and covers 0.8 s.
        for (float t = 0; t < seconds - 1e-4f; t += dt) player_->Tick(dt);
    }
    int64_t Now() const { return TimeKit::GetServerTime(); }

    // The map receives the same object that is returned, so a test can still set further fields on
    // it.
    std::shared_ptr<ElementInfoProfile> AddProfile(int32_t id, int32_t eleType, int32_t tileId = 0) {
        auto p = std::make_shared<ElementInfoProfile>();
        p->basic->id = id;
        p->basic->tileId = tileId;
        p->attr->eleType = eleType;
        detail_->ElementProfiles.Set(id, p);
        return p;
    }
    std::shared_ptr<ElementData> AddElement(int32_t id, int32_t level) {
        auto e = std::make_shared<ElementData>();
        e->id = id;
        // Sets the starting level quietly, before the element enters the map, so it doesn't count
        // as a level change.
        e->levelStage->lv.SetValueWithoutEvent(level);
        detail_->Data->elementMap.SetItem(id, e);
        return e;
    }
    std::shared_ptr<TileInfoProfile> AddTileProfile(int32_t id, int32_t region = 0) {
        auto p = std::make_shared<TileInfoProfile>();
        p->basic = std::make_shared<::Core::Model::WorldV2::LandConfig::TileInfo>();
        p->basic->id = id;
        p->basic->regionId = region;
        detail_->TileProfiles.Set(id, p);
        return p;
    }
    int64_t Held(int32_t key) const { return ItemStorageOps::GetCount(*base_, key); }
    // Works on the object installed as the player's Base, so widgets that watch the bag see the
    // gift.
    void Give(int32_t key, int64_t count) { ItemStorageOps::Add(*base_, key, count); }

    // One conversion formula of interval kind A for an item, priced in `currency`.
    static void AddFormula(int32_t itemKey, int32_t currency, std::vector<std::array<int64_t, 4>> intervals) {
        // Creates the tables only when missing, so repeated calls add formulas and keep resources
        // set earlier.
        if (!ConfigTables::Res) ConfigTables::Res = std::make_shared<ResCfgBundle>();
        auto f = std::make_shared<::Core::Model::WorldV2::Resource::ItemConvertFormula>();
        f->itemId = itemKey;
        f->formulaType = 1;
        // The item key serves as parameter id too, which ties this formula to the interval entry
        // stored below.
        f->formulaParamId = itemKey;
        f->costId = currency;
        ConfigTables::Res->itemConvertFormula.Set(itemKey, f);
        auto p = std::make_shared<::Core::Model::WorldV2::Resource::FormulaTypeAParam>();
        p->id = itemKey;
        for (auto& i : intervals) {
            auto in = std::make_shared<::Core::Model::WorldV2::Resource::FormulaAInterval>();
            in->itemStart = i[0];
            in->itemEnd = i[1];
            in->costStart = i[2];
            in->costEnd = i[3];
            p->intervalList.push_back(in);
        }
        ConfigTables::Res->formulaTypeAParam.Set(itemKey, p);
    }

    std::shared_ptr<engine::ManualClock> clock_;
    std::unique_ptr<engine::Player> player_;
    std::shared_ptr<::Core::Model::Base::BaseData> base_;
    std::shared_ptr<LandDetail> detail_;
};

}  // namespace homeland_test
