/*
 * Gives view tests a world they can step by hand: SetUp builds it from a clean state, Run moves it
 * on in fixed frames and TearDown takes it apart. A derived fixture that overrides SetUp has to
 * call this one before it loads templates or opens dialogs.
 */
#pragma once
// A frame loop on a manual clock, the dialog stack and the arena's three stages [0, 100),
// [100, 300), [300, -1) with period rewards (stage 1: item 101 x10, item 202 x5; stage 2: item
// 101 x20, item 303 x1; stage 3: item 101 x40, item 303 x2, item 404 x3).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "game/arena/ArenaState.h"
#include "game/app/GameData.h"
#include "model/DrawArena.h"
#include "ui/dialogs/DialogUtil.h"

class ArenaViewFixture : public ::testing::Test {
protected:
    void SetUp() override {
        // Taken before the player is made with its manual clock, so TearDown can give later tests
        // the clock that was in place.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        GameData::Reset();
        ArenaState::Reset();
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        auto stages = std::make_shared<Core::Model::Arena::ArenaCfgBundle>();
        struct Row {
            int32_t start, end;
            std::vector<std::pair<int32_t, int64_t>> rewards;  // item id, count
        };
        const std::vector<Row> table = {
            {0, 100, {{101, 10}, {202, 5}}},
            {100, 300, {{101, 20}, {303, 1}}},
            {300, -1, {{101, 40}, {303, 2}, {404, 3}}},
        };
        for (const auto& row : table) {
            auto s = std::make_shared<Core::Model::Arena::ArenaStage>();
            s->start = row.start;
            s->end = row.end;
            // The size is read before the stage is added, so numbers start at 1 and the assets run
            // from Arena_Stage_1 to Arena_Stage_3.
            s->stage = int32_t(stages->arenaStage.size()) + 1;
            s->iconAsset = "Arena_Stage_" + std::to_string(s->stage);
            s->nameAsset = "label_arena_stage_" + std::to_string(s->stage);
            for (const auto& [id, count] : row.rewards) {
                public_::Item item;
                item.set_type(1);
                item.set_id(id);
                item.set_count(count);
                s->periodRewards.push_back(item);
            }
            stages->arenaStage.push_back(s);
        }
        ArenaState::SetConfig(stages);
    }
    // Dialogs go first, while the player and the state they use still exist; the saved clock
    // returns once the player is gone.
    void TearDown() override {
        DialogUtil::Destroy();
        ArenaState::Reset();
        GameData::Reset();
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    // Ticks whole frames until the time is covered, rounding up. The 1e-6 keeps rounding in the
    // sum from adding a frame: 0.05 s is 3 ticks of 1/60 s, not 4.
    void Run(double seconds, float step = 1.f / 60) {
        for (double t = 0; t < seconds - 1e-6; t += step) player_->Tick(step);
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};
