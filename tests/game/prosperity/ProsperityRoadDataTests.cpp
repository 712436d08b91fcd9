// The prosperity road slider's fill between the background's nodes.
#include <gtest/gtest.h>

#include "game/prosperity/ProsperityRoadData.h"

namespace {
// Checks the road's arithmetic without any view: a value's slider fill, the style a new record
// starts with, and a cell's claim state. This helper turns {position, prog} pairs into nodes,
// keeping their order and giving each its own RangeReward.
ProsperityBgData Layout(std::initializer_list<std::pair<double, int32_t>> nodes) {
    ProsperityBgData data;
    for (auto [y, prog] : nodes) {
        ProsperityBgNode n;
        n.Position = y;
        n.Reward = std::make_shared<Core::Model::Activity::RangeReward>();
        n.Reward->prog = prog;
        data.Nodes.push_back(n);
    }
    return data;
}
}  // namespace

TEST(ProsperityRoadData, TheFillIsLinearBetweenNeighbouringNodes) {
    struct Case {
        const char* name;
        ProsperityBgData layout;
        int32_t value;
        // The fill is a share of the distance from first to last node, not of the prog. For
        // "unequal steps", 150 is halfway between 100 and 200, so it sits at position 250 of 400,
        // or 0.625. "Past a tie" runs from the upper node: 200 is halfway from position 200 to
        // 400, so 300 / 400. A single node has no distance to divide by and gives 0.
        float fill;
    } cases[] = {
        {"between two nodes", Layout({{100, 0}, {400, 1000}}), 250, 0.25f},
        {"zero", Layout({{100, 0}, {400, 1000}}), 0, 0},
        {"at the last prog", Layout({{100, 0}, {400, 1000}}), 1000, 1},
        {"past the last prog", Layout({{100, 0}, {400, 1000}}), 5000, 1},
        {"unequal steps", Layout({{0, 0}, {100, 100}, {400, 200}}), 150, 250.0f / 400},
        {"up to a positive first prog", Layout({{100, 50}, {400, 1000}}), 30, 0},
        {"at a positive first prog", Layout({{100, 50}, {400, 1000}}), 50, 0},
        {"no nodes", Layout({}), 30, 0},
        {"a tie takes the upper node", Layout({{0, 0}, {100, 100}, {200, 100}, {400, 300}}), 100, 0.5f},
        {"past a tie", Layout({{0, 0}, {100, 100}, {200, 100}, {400, 300}}), 200, 0.75f},
        {"one node", Layout({{100, 100}}), 50, 0},
    };
    for (const auto& c : cases) EXPECT_FLOAT_EQ(c.layout.ValueToFill(c.value), c.fill) << c.name;
}

TEST(ProsperityRoadData, NewRecordsCarryAnEmptyStyle) {
    ProsperityCellData cell;
    ProsperityBgNode node;
    // Asserted, because the style is dereferenced below.
    ASSERT_NE(cell.Style, nullptr);
    ASSERT_NE(node.Style, nullptr);
    EXPECT_EQ(cell.Style->StyleId, "ViewRwd");
}

TEST(ProsperityRoadData, ACellIsClaimableOnceItsRangeIsReached) {
    std::vector<std::shared_ptr<Core::Model::Activity::RangeReward>> ranges;
    for (int32_t prog : {100, 200, 300}) {
        ranges.push_back(std::make_shared<Core::Model::Activity::RangeReward>());
        ranges.back()->prog = prog;
    }
    using S = ClaimState;
    struct Case {
        // A stage up to `claimed` is Claimed before its range is looked at, which is why {2, 900,
        // 2} holds even without ranges and stage 0 counts as claimed. Above that, stage n needs
        // the prog of the nth range: 250 reaches 200 but not 300. Stage 4 has no range and stays
        // Locked even at 900.
        int64_t claimed, progress;
        int32_t stage;
        bool empty;
        S state;
    } cases[] = {
        {1, 150, 1, false, S::Claimed}, {1, 150, 2, false, S::Locked},  {1, 250, 2, false, S::CanClaim},
        {1, 250, 3, false, S::Locked},  {0, 900, 4, false, S::Locked},  {0, 900, 1, true, S::Locked},
        {2, 900, 2, true, S::Claimed},  {0, 900, 0, false, S::Claimed},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ProsperityRoadData::CellState(c.claimed, c.progress, c.empty ? decltype(ranges){} : ranges, c.stage), c.state)
            << c.claimed << " " << c.progress << " " << c.stage << (c.empty ? " empty" : "");
}
