// Placing exposures on the spots around the player: priorities, waiting, moving, freeing.
#include <set>

#include "engine/core/Log.h"
#include "game/exposure/ExposureEntity.h"
#include "model/Social.h"
#include "tests/game/exposure/ExposureFixture.h"

namespace exposure_test {
namespace {

// Seeds spots with AddElement, offers exposures with Put and moves the player with StandOn, then
// reads from the manager which exposures stand, on which spot, and what exhibitState each record
// holds. In these tests a state of 1 marks an exposure that still waits and 0 one that has been
// dealt with. Records put before Init are placed by it, later ones as they arrive, and standing on
// a tile again acts as the refresh that hands out freed spots. Placed returns a sorted set, so the
// comparisons don't depend on the manager's own order.
std::set<std::string> Placed(const ExposureManager& m) {
    std::set<std::string> ids;
    for (const auto& [id, e] : m.Entities()) ids.insert(id);
    return ids;
}

TEST(ExposureEntityRootTest, ASecondInitKeepsWhatTheFirstGave) {
    auto* go = engine::GameObject::Create("Entity");
    auto* entity = go->AddComponent<ExposureEntity>();
    auto first = std::make_shared<::Core::Model::Exposure::ExposureData>();
    first->exposureId = "gift_1";
    int destroyed = 0;
    entity->Init(12, first, [&] { ++destroyed; });
    // Differs from the first call in spot, data and callback, so an overwrite of any of the three
    // shows in the checks below.
    entity->Init(13, std::make_shared<::Core::Model::Exposure::ExposureData>(), nullptr);
    EXPECT_EQ(entity->VirtualPointId, 12);
    EXPECT_EQ(entity->Data, first);
    EXPECT_EQ(entity->ExposureId(), "gift_1");
    ASSERT_TRUE(entity->DestroyEntity);
    entity->DestroyEntity();
    EXPECT_EQ(destroyed, 1);
    engine::DestroyImmediate(go);
}

TEST_F(ExposureTest, TheHighestPrioritiesTakeTheFreeSpotsAndAClaimFreesOne) {
    AddElement(11, 1);
    AddElement(12, 1);
    Put(Record("p5", 1, 5));
    Put(Record("p9", 1, 9));
    Put(Record("p1", 1, 1));
    StandOn(1);
    manager->Init(&area);
    // Three records compete for two spots: priorities 9 and 5 win and 1 waits, although p5 was
    // offered before p9.
    EXPECT_EQ(Placed(*manager), (std::set<std::string>{"p9", "p5"}));
    EXPECT_EQ(RecordOf("p1")->exhibitState, 1);
    EXPECT_EQ(RecordOf("p9")->exhibitState, 0);
    EXPECT_EQ(manager->OccupiedSpots().Count(), 2);

    // Read before the claim, because p9's entity is gone from the manager afterwards.
    const int32_t freed = manager->EntityOf("p9")->VirtualPointId;
    manager->EntityOf("p9")->DestroyEntity();  // claimed
    EXPECT_FALSE(manager->OccupiedSpots().Contains(freed));
    EXPECT_EQ(RecordOf("p1")->exhibitState, 1);  // placed on the next refresh
    // Same tile as before: the call serves as the refresh that gives p9's old spot to p1.
    StandOn(1);
    EXPECT_EQ(Placed(*manager), (std::set<std::string>{"p5", "p1"}));
    EXPECT_EQ(manager->EntityOf("p1")->VirtualPointId, freed);
}

TEST_F(ExposureTest, AShownExposureInTheAreaIsOnlyMarkedOneOutsideItMoves) {
    AddElement(11, 1);
    AddElement(12, 1);
    AddElement(21, 2);
    StandOn(1);
    manager->Init(&area);
    Put(Record("a", 1, 1));
    ExposureEntity* first = manager->EntityOf("a");
    ASSERT_NE(first, nullptr);
    const int32_t spot = first->VirtualPointId;

    Put(Record("a", 1, 1));  // offered again while it stands in the area
    // The same pointer means the entity was kept and not rebuilt. The new record still drops to
    // state 0, so it doesn't wait for a second spot.
    EXPECT_EQ(manager->EntityOf("a"), first);
    EXPECT_EQ(RecordOf("a")->exhibitState, 0);

    StandOn(2);
    Put(Record("a", 1, 1));  // offered again while the player is elsewhere
    ASSERT_NE(manager->EntityOf("a"), nullptr);
    // 21 is the sole spot on tile 2. The count of 1 below shows that the move gave up the old spot
    // instead of holding both.
    EXPECT_EQ(manager->EntityOf("a")->VirtualPointId, 21);
    EXPECT_EQ(manager->OccupiedSpots().Count(), 1);
    EXPECT_FALSE(manager->OccupiedSpots().Contains(spot));
}

TEST_F(ExposureTest, WithoutAFreeSpotEveryExposureWaits) {
    struct Case {
        const char* name;
        // Each case spoils one condition and keeps the other two right, so the wait can be put
        // down to that condition alone.
        int32_t type, level, tile;
    } cases[] = {
        {"an element of another type", 3, 1, 1},
        {"an unbuilt spot", ExposureManager::kSpotType, 0, 1},
        {"a spot outside the area", ExposureManager::kSpotType, 1, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Run by hand to give each case a fresh manager, since the framework does this once per
        // test and not once per loop pass.
        TearDown();
        SetUp();
        AddElement(31, c.tile, c.type, c.level);
        Put(Record("w", 1, 1));
        StandOn(1);
        manager->Init(&area);
        EXPECT_TRUE(manager->Entities().Empty());
        EXPECT_EQ(RecordOf("w")->exhibitState, 1);
    }
}

TEST_F(ExposureTest, AnUnknownTemplateIsMarkedShownAndPlacesNothing) {
    engine::LogCapture log;
    AddElement(11, 1);
    StandOn(1);
    manager->Init(&area);
    Put(Record("x", 99, 1));
    EXPECT_TRUE(manager->Entities().Empty());
    // State 0 although nothing stands: the record isn't left waiting for a template that can't be
    // built, and the spot stays free.
    EXPECT_EQ(RecordOf("x")->exhibitState, 0);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "exposure_entity_99"));
    EXPECT_TRUE(manager->OccupiedSpots().Empty());
}

TEST_F(ExposureTest, AWholeRecordIsWatchedAfterItReplacesTheOldOne) {
    AddElement(11, 1);
    AddElement(12, 1);
    AddElement(13, 1);
    StandOn(1);
    manager->Init(&area);
    // The login comes after Init, so the manager meets the replacement while it is already
    // running. Three spots are ready for the three exposures.
    LogInWithSandboxExposures();
    EXPECT_EQ(Placed(*manager), (std::set<std::string>{ExposureScenario::kGiftExposure, ExposureScenario::kPropExposure,
                                                        ExposureScenario::kToyExposure}));
    // A later offer reaches the new record's map.
    AddElement(14, 1);
    // The first three spots are taken, so spot 14 is what lets toy_2 appear at once.
    for (const auto& msg : scenario.Offer(server, kUser, ExposureScenario::ToyExposure("toy_2"))) Deliver(msg);
    EXPECT_NE(manager->EntityOf("toy_2"), nullptr);
}

TEST_F(ExposureTest, ReleaseRemovesEveryEntityAndStopsListening) {
    AddElement(11, 1);
    AddElement(12, 1);
    StandOn(1);
    manager->Init(&area);
    Put(Record("a", 1, 1));
    manager->Release();
    EXPECT_TRUE(manager->Entities().Empty());
    EXPECT_TRUE(manager->OccupiedSpots().Empty());
    // Spots are free and the player stands beside them, so only the ended listening keeps b from
    // being placed; its state stays 1.
    Put(Record("b", 1, 1));
    StandOn(1);
    EXPECT_TRUE(manager->Entities().Empty());
    EXPECT_EQ(RecordOf("b")->exhibitState, 1);
}

// Leaving the land does not use up what it showed: an exposure still standing waits again and
// the next entry places it; a claimed one is gone.
TEST_F(ExposureTest, AnExposureLeftStandingIsPlacedAgainOnTheNextEntry) {
    AddElement(11, 1);
    AddElement(12, 1);
    Put(Record("kept", 1, 2));
    Put(Record("claimed", 1, 1));
    StandOn(1);
    manager->Init(&area);
    ASSERT_EQ(Placed(*manager), (std::set<std::string>{"kept", "claimed"}));
    // Claimed before Release, so that Release finds one exposure standing and puts just that one
    // back to 1.
    manager->EntityOf("claimed")->DestroyEntity();
    manager->Release();
    EXPECT_EQ(RecordOf("kept")->exhibitState, 1);
    EXPECT_EQ(RecordOf("claimed")->exhibitState, 0);

    // No StandOn is needed, as the player hasn't moved. The states decide: kept has 1 and returns,
    // claimed has 0 and stays away.
    manager->Init(&area);
    EXPECT_EQ(Placed(*manager), (std::set<std::string>{"kept"}));
    EXPECT_EQ(RecordOf("kept")->exhibitState, 0);
}

}  // namespace
}  // namespace exposure_test
