// The room rules over the room records: the current room, the pieces offered, the map's rows and
// the entrance's red dot.
#include "engine/core/Log.h"
#include "game/rooms/RoomProgress.h"
#include "game/rooms/ui/RoomEntranceView.h"
#include "model/Resource.h"
#include "tests/game/rooms/RoomFixture.h"

using namespace room_test;

namespace {
// Keeps the order of the steps, so the comparisons below also check which group comes first.
std::vector<int32_t> Ids(const std::vector<FurnitureStep>& steps) {
    std::vector<int32_t> out;
    for (const auto& s : steps) out.push_back(s.furnitureId);
    return out;
}
// Gives one state per map row, in row order.
std::vector<RoomLockState> States() {
    std::vector<RoomLockState> out;
    for (const auto& e : RoomProgress::BuildRoomEntries(nullptr)) out.push_back(e.lockState);
    return out;
}
using L = RoomLockState;
}  // namespace

// A room counts as finished for the choice of the current room with a claim of 1 or 2, but only 1
// makes its map row Unlock. With records {1: 2, 2: 0} the current room is 2 while the first row
// still reads Unlocking. When no record qualifies, the last configured room is returned, as in the
// cases with all rooms claimed and with no records.
TEST_F(RoomRulesTest, TheCurrentRoomIsTheFirstUnclaimedOneWithData) {
    Rooms({RoomJson(1, {{1, 10}}, {{1}}), RoomJson(2, {{2, 10}}, {{2}}), RoomJson(3, {{3, 10}}, {{3}})});
    struct Case {
        const char* name;
        std::vector<std::pair<int32_t, int32_t>> records;  // room, claimState
        int32_t current;
        bool allClaimed;
        std::vector<L> rows;
    } cases[] = {
        {"claimed, not claimed, no data", {{1, 1}, {2, 0}}, 2, false, {L::Unlock, L::Unlocking, L::Lock}},
        {"every room claimed", {{1, 1}, {2, 1}, {3, 1}}, 3, true, {L::Unlock, L::Unlock, L::Unlock}},
        {"a claim of 2 is finished but not listed so", {{1, 2}, {2, 0}}, 2, false, {L::Unlocking, L::Lock, L::Lock}},
        {"no data at all: the last room", {}, 3, false, {L::Unlocking, L::Lock, L::Lock}},
    };
    for (const auto& c : cases) {
        // The cases share one player, so records of the case before would otherwise decide this
        // one.
        GameData::User().home->roomMap.Clear();
        for (auto [room, claim] : c.records) Data(room, claim);
        ASSERT_NE(RoomProgress::GetCurrentRoom(), nullptr) << c.name;
        EXPECT_EQ(RoomProgress::GetCurrentRoom()->id, c.current) << c.name;
        EXPECT_EQ(RoomProgress::AllRoomsClaimed(), c.allClaimed) << c.name;
        EXPECT_EQ(States(), c.rows) << c.name;
    }
}

TEST_F(RoomRulesTest, WithoutRoomsNothingIsCurrentAndNoEntryIsGiven) {
    Rooms({});
    engine::LogCapture log;
    EXPECT_EQ(RoomProgress::GetCurrentRoom(), nullptr);
    EXPECT_FALSE(RoomProgress::GetRoomEntry(1).has_value());
    // With no room to contradict it, the answer is true, so a caller can't take it as proof that
    // rooms exist.
    EXPECT_TRUE(RoomProgress::AllRoomsClaimed());
    EXPECT_EQ(RoomProgress::CountAffordableSteps(), 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "no room configured"));
}

TEST_F(RoomRulesTest, EachGroupOffersItsFirstUnplacedPieceUpToThree) {
    // Five groups; piece 21 of the last group is missing from the map.
    Rooms({RoomJson(1, {{1, 10}, {2, 10}, {3, 10}, {4, 10}, {5, 10}, {6, 10}, {22, 10}},
                    {{1, 2}, {3}, {4}, {5}, {21, 22}}),
           RoomJson(2, {{7, 10}, {9, 10}}, {{7, 8, 9}})});
    auto& data = Data(1);
    // Groups one to three offer 1, 3 and 4. Piece 5 heads the fourth group and is open too, but
    // the limit of three is already used up.
    EXPECT_EQ(Ids(RoomProgress::GetPendingSteps(1)), (std::vector<int32_t>{1, 3, 4}));
    Place(1, {1, 3, 4});
    // The first group moves on to 2, the next two are finished, the fourth offers 5, and the last
    // stops at the unconfigured 21 although 22 exists.
    EXPECT_EQ(Ids(RoomProgress::GetPendingSteps(1)), (std::vector<int32_t>{2, 5}))
        << "a missing first piece ends its group, a later configured one is not offered";
    data.furnitureState.SetItem(2, 2);
    EXPECT_EQ(Ids(RoomProgress::GetPendingSteps(1)), (std::vector<int32_t>{2, 5})) << "only state 1 is placed";
    EXPECT_TRUE(RoomProgress::GetPendingSteps(2).empty()) << "no data: no steps";
    EXPECT_TRUE(RoomProgress::GetPendingSteps(9).empty()) << "not configured";

    // The next step: the group's next piece, else the first open group not skipped.
    Place(1, {2}, 0);
    FurnitureStep first{0, 0, 0, 1, {}};
    auto next = RoomProgress::GetNextStep(1, first, {});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->furnitureId, 2);
    FurnitureStep lastOfGroup{0, 1, 0, 3, {}};
    // Piece 3 is alone in its group, so the search turns to other groups. Indexes 0 and 1 are
    // skipped, index 2 is fully placed, and index 3 offers piece 5.
    next = RoomProgress::GetNextStep(1, lastOfGroup, {0, 1});
    ASSERT_TRUE(next);
    EXPECT_EQ(next->furnitureId, 5);
    // With index 3 skipped as well, only the group blocked by piece 21 is left, so there is no
    // next step.
    EXPECT_FALSE(RoomProgress::GetNextStep(1, lastOfGroup, {0, 1, 3}));
    Data(2);
    FurnitureStep beforeMissing{0, 0, 0, 7, {}};
    EXPECT_FALSE(RoomProgress::GetNextStep(2, beforeMissing, {})) << "the next piece of the group is not configured";
}

TEST_F(RoomRulesTest, MapRowsCountOnlyConfiguredPlacedPieces) {
    Rooms({RoomJson(1, {{1, 10}, {2, 10}, {3, 10}}, {{1, 2, 3}})});
    Data(1);
    // Piece 99 is placed in the record but not configured, and piece 2 gets state 2, so only piece
    // 1 of the three counts.
    Place(1, {1, 99});
    Place(1, {2}, 2);
    auto entry = RoomProgress::GetRoomEntry(1);
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->placedCount, 1);
    EXPECT_EQ(entry->furnitureCount, 3);
    EXPECT_EQ(entry->animalModel, 101);
    EXPECT_EQ(RoomProgress::GetPlacedFurniture(1), (std::set<int32_t>{1}));
    EXPECT_EQ(RoomProgress::GetRoomEntry(42)->roomId, 1) << "an unknown id gives the first entry";
    EXPECT_FALSE(RoomProgress::IsRoomComplete(1));
    // The default state 1 replaces the 2 stored for piece 2, which completes the set; the stray 99
    // doesn't matter.
    Place(1, {2, 3});
    EXPECT_TRUE(RoomProgress::IsRoomComplete(1));
}

TEST_F(RoomRulesTest, TheRoomBoxNeedsRewardsNamingAConfiguredBox) {
    // Room 1 names a box that exists, room 2 has no rewards, and room 3 names 9009, for which no
    // box is configured.
    Rooms({RoomJson(1, {{1, 10}}, {{1}}, 9001), RoomJson(2, {{2, 10}}, {{2}}), RoomJson(3, {{3, 10}}, {{3}}, 9009)});
    Boxes("{\"fixBoxes\":[{\"id\":900105,\"rewards\":[{\"id\":1,\"type\":1,\"count\":5}],\"assetsModel\":1},"
          "{\"id\":900105,\"rewards\":[{\"id\":1,\"type\":1,\"count\":250}],\"assetsModel\":7}]}");
    engine::LogCapture log;
    const auto* box = RoomProgress::RoomBox(1);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->assetsModel, 7) << "the last box of the id";
    ASSERT_EQ(box->rewards.size(), 1u);
    EXPECT_EQ(box->rewards[0].count(), 250);
    EXPECT_EQ(RoomProgress::RoomBox(2), nullptr);
    EXPECT_EQ(RoomProgress::RoomBox(3), nullptr);
    // Two warnings in total for the three lookups.
    EXPECT_EQ(log.Count(engine::LogLevel::Warning), 2u);
}

// No frame runs and no refresh is called between the steps: a change of the coins or records must
// reach the dot during the call that makes it. Piece 5 costs 1 but stands in the fourth group,
// beyond the three offers, so it never raises the count here.
TEST_F(RoomRulesTest, TheRedDotCountsAffordableOffersOfTheCurrentRoom) {
    Rooms({RoomJson(1, {{1, 100}, {2, 50}, {3, 200}, {4, 300}, {5, 1}}, {{1, 2}, {3}, {4}, {5}}), RoomJson(2, {{6, 10}}, {{6}})});
    Data(1);
    Coins(250);
    auto* go = engine::GameObject::Create("RoomEntrance");
    auto* view = go->AddComponent<RoomEntranceView>();
    view->Init();
    const auto dot = [] { return RedDotService::Instance().GetCount(RedDotPaths::Room); };
    // Each price is compared with the whole purse on its own: 100 and 200 both count with 250
    // held, although together they cost 300.
    EXPECT_EQ(dot(), 2) << "prices 100, 200, 300 with 250 held";
    Coins(300);
    EXPECT_EQ(dot(), 3);
    Coins(99);
    EXPECT_EQ(dot(), 0);
    Place(1, {1});
    EXPECT_EQ(dot(), 1) << "the group's next piece (50) is offered once the first is placed";
    Data(1, 1);
    EXPECT_EQ(dot(), 0) << "room 2 has no data yet: the last room is current but offers nothing";
    Data(2, 0);
    // Piece 6 costs 10 and 99 coins are held, so the one offer of room 2 counts.
    EXPECT_EQ(dot(), 1) << "a new room record is watched";
    Data(2, 1);
    EXPECT_EQ(dot(), 0) << "every room finished";
    view->Release();
    // Reopening room 2 would bring the count back to 1 if the view still listened.
    Data(2, 0);
    EXPECT_EQ(view->Count(), 0) << "released: not watching";
    engine::DestroyImmediate(go);
}
