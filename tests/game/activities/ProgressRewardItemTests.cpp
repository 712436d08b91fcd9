/*
 * Builds reward rows from a made-up progress ladder and checks what each row shows. Ladder makes
 * the data, BuildModels turns it into one model per reward, and Bind applies a model to a row
 * assembled by Row. The tests go from the models alone, through the three row states, to a reward
 * that is a box. Expected rows follow from comparing the progress with the targets, apart from the
 * claim state, which is set by hand.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/core/Transform.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/items/BoxConfigs.h"
#include "game/activities/ui/ProgressRewardItem.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "model/Item.h"
#include "model/Operations.h"
#include "protocol/model/ItemKey.h"
#include "tests/game/BoxTable.h"

namespace {

using ::Core::Model::Component::Item::ProgressReward;
using ::Core::Model::WorldOperations::OperationsLandProgData;

// A player on a manual clock surrounds each test, because the rows are engine objects; no test
// moves the time on.
class ProgressRewardItemTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
    }
    void TearDown() override {
        player_.reset();
    }
    // Makes one reward per target, in the given order, each holding five of the item with id 1 and
    // type 1. That item has key 101, which the box test relies on. Values are set without events,
    // as nothing listens yet.
    static std::shared_ptr<OperationsLandProgData> Ladder(int32_t progress, std::vector<int32_t> targets) {
        auto prog = std::make_shared<OperationsLandProgData>();
        prog->currentPg.SetValueWithoutEvent(progress);
        for (int32_t t : targets) {
            auto r = std::make_shared<ProgressReward>();
            r->targetPg = t;
            auto item = std::make_shared<::Core::Model::Component::Item::Item>();
            item->id = 1;
            item->type = 1;
            item->count = 5;
            r->reward.push_back(item);
            prog->progressReward.Add(r);
        }
        return prog;
    }
    ProgressRewardItem* Row() {
        auto* go = engine::GameObject::Create("Row");
        auto* row = go->AddComponent<ProgressRewardItem>();
        auto child = [go](const char* n) { return engine::GameObject::Create(n, go->GetTransform()); };
        row->lockGo = child("Lock");
        row->claimed = child("Claimed");
        row->rewardRoot = child("Reward");
        row->boxRoot = child("Box");
        row->nowRoot = child("Now");
        row->separatorTop = child("Top");
        row->separatorBottom = child("Bottom");
        row->boxImage = child("BoxImage")->AddComponent<engine::ui::Image>();
        row->tileImg = child("Tile")->AddComponent<engine::ui::Image>();
        // Sprite 0 is the open tile and sprite 1 the locked one. They are separate objects, so
        // comparing pointers tells which one was chosen.
        row->tileSprites = {std::make_shared<engine::ui::Sprite>(), std::make_shared<engine::ui::Sprite>()};
        row->itemIndex = child("Index")->AddComponent<engine::ui::Text>();
        // Needs rewardRoot, so it comes after the children are made.
        row->rewardItem = RewardDisplayItem::Build(row->rewardRoot->GetTransform());
        return row;
    }

    std::unique_ptr<engine::Player> player_;
};

}  // namespace

// The current row is the first whose target is not yet reached: with 180 against 100, 250 and 500
// that is index 1. When all are reached it stays on the last row, so one row is marked in every
// case.
TEST_F(ProgressRewardItemTest, CurrentRowAndSeparatorsByProgress) {
    struct Case {
        int32_t progress;
        std::vector<int32_t> targets;
        int32_t current;  // the row marked current
    };
    const Case cases[] = {
        {180, {100, 250, 500}, 1},
        {0, {100, 250, 500}, 0},
        {500, {100, 250, 500}, 2},  // all reached: the top reward
        {20, {100}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.progress);
        // The ladder is a temporary that ends with this statement, so the models must hold all
        // they need themselves.
        const auto models = ProgressRewardItem::BuildModels(*Ladder(c.progress, c.targets));
        ASSERT_EQ(models.size(), c.targets.size());
        for (const auto& m : models) {
            EXPECT_EQ(m.IsCurrent, m.Index == c.current);
            EXPECT_EQ(m.CurrentProgress, c.progress);
            EXPECT_EQ(m.IsFirst, m.Index == 0);
            EXPECT_EQ(m.IsLast, m.Index == static_cast<int32_t>(c.targets.size()) - 1);
        }
    }
    // One row is both first and last: no separators.
    auto* row = Row();
    row->Bind(ProgressRewardItem::BuildModels(*Ladder(20, {100}))[0]);
    EXPECT_FALSE(row->separatorTop->ActiveSelf());
    EXPECT_FALSE(row->separatorBottom->ActiveSelf());
}

TEST_F(ProgressRewardItemTest, RowStates) {
    auto prog = Ladder(180, {100, 250, 500});
    // Claimed is stored with the reward and does not follow from the progress, so it is set before
    // the models are built.
    prog->progressReward.AsVector()[0]->claimState.SetValueWithoutEvent(ProgressRewardItem::kClaimed);
    const auto models = ProgressRewardItem::BuildModels(*prog);
    struct Case {
        int32_t index;
        bool now, locked, claimed, reward;
    };
    // Progress is 180. Row 0 (target 100) is claimed and hides its reward; row 1 (250) is current
    // and not locked although its target is still ahead; row 2 (500) is locked but still shows
    // what it would give.
    const Case cases[] = {
        {0, false, false, true, false},  // claimed: only its mark
        {1, true, false, false, true},   // current
        {2, false, true, false, true},   // beyond the progress
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        auto* row = Row();
        row->Bind(models[static_cast<size_t>(c.index)]);
        EXPECT_EQ(row->nowRoot->ActiveSelf(), c.now);
        EXPECT_EQ(row->lockGo->ActiveSelf(), c.locked);
        EXPECT_EQ(row->tileImg->sprite, row->tileSprites[c.locked ? 1 : 0]);
        EXPECT_EQ(row->claimed->ActiveSelf(), c.claimed);
        EXPECT_EQ(row->rewardRoot->ActiveSelf(), c.reward);
        // No box table is set up here, so item 101 counts as a plain reward.
        EXPECT_FALSE(row->boxRoot->ActiveSelf());
        EXPECT_EQ(row->itemIndex->text, std::to_string(c.index));
    }
}

TEST_F(ProgressRewardItemTest, ABoxRewardShowsTheBox) {
    // Lists key 101, the ladder's own item, as a box holding three of item 201, with model 7. The
    // table has to be in place while the row is bound, which it is, since it lasts until the test
    // ends.
    const ScopedBoxTable boxes({{101, {protocol::ItemFromKey(201, 3)}, 7}});
    auto models = ProgressRewardItem::BuildModels(*Ladder(0, {100}));
    auto* row = Row();
    row->Bind(models[0]);
    EXPECT_TRUE(row->boxRoot->ActiveSelf());
    EXPECT_FALSE(row->rewardRoot->ActiveSelf());
    ASSERT_TRUE(row->boxImage && row->boxImage->sprite);
    EXPECT_EQ(row->boxImage->sprite->name, "icon_7_0");  // the box's model, not its key
}
