// The field's looks: a cell's crop turned by its kind, cut to a seedling in a reborn area and
// regrown to its full scale; the reborn tip's ring and fill.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "game/harvestbattle/ui/HarvestCellView.h"
#include "game/harvestbattle/ui/HarvestTemplates.h"

namespace {

// Runs harvest cells and the reborn tip on a player whose clock moves only when a test ticks it,
// so growth and spin can be read at exact moments. Cell() builds a cell that already carries its
// crop, and Run() advances the player in frames of 0.02 s. The cell tests take a crop through cut,
// seedling and regrowth, then follow object identity to show that plants and seedlings are reused
// between cells and maps. The tip tests read the ring's angle after a known time and the state
// that stopping leaves.
class HarvestCellViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Log::SetConsole(false);
        // Saved before the player is built on its manual clock, so that TearDown can put the
        // former clock back for later tests.
        saved = engine::Time::ClockPtr();
        player = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        HarvestTemplates::Register();
    }
    void TearDown() override {
        player.reset();
        engine::Time::SetClock(saved);
        engine::Log::SetConsole(true);
    }
    // Kind, area and farm land are set before Init, which has the crop standing by the time it
    // returns. The cell's own transform serves as farm land, so whatever grows there is a child of
    // the cell and goes under any map the cell is put under.
    HarvestCellView* Cell(int32_t type, bool reborn) {
        auto* go = engine::GameObject::Create("Cell");
        auto* cell = go->AddComponent<HarvestCellView>();
        cell->farmLand = engine::Ref<engine::Transform>(go->GetTransform());
        cell->plantType = type;
        cell->reborn = reborn;
        cell->Init();
        return cell;
    }
    void Run(float seconds) {
        // Rounded, not truncated: 2.3 / 0.02 in floats may fall just short of 115, and a cast
        // would then lose the last frame.
        for (long i = std::lround(seconds / 0.02f); i > 0; --i) player->Tick(0.02f);
    }
    std::shared_ptr<engine::IClock> saved;
    std::unique_ptr<engine::Player> player;
};

TEST_F(HarvestCellViewTest, SunflowersFaceBetween65And115DegreesOtherCropsAnyWay) {
    const struct {
        int32_t type;
        float lo, hi;
    } cases[] = {{2201, 65, 115}, {2101, 0, 360}};
    for (const auto& c : cases) {
        // Both start at the opposite end of the range, so the first yaw read replaces them.
        float least = 360, most = 0;
        for (int i = 0; i < 200; ++i) {
            HarvestCellView* cell = Cell(c.type, false);
            ASSERT_TRUE(cell->plant) << c.type;
            const float yaw = cell->plant->GetTransform()->LocalEulerAngles().y;
            least = std::min(least, yaw);
            most = std::max(most, yaw);
            engine::DestroyImmediate(cell->GetGameObject());
        }
        EXPECT_GE(least, c.lo - 0.01f) << c.type;
        EXPECT_LE(most, c.hi + 0.01f) << c.type;
        // The bounds alone would pass with a fixed yaw. Over 200 cells the spread must exceed 40
        // degrees for the sunflower (0.8 of 50) and 288 for the other crop.
        EXPECT_GT(most - least, (c.hi - c.lo) * 0.8f) << c.type;  // spread over the range
    }
}

TEST_F(HarvestCellViewTest, ACutLeavesASeedlingOnlyInARebornAreaAndRegrowthReachesTheFullScale) {
    for (const bool reborn : {true, false}) {
        HarvestCellView* cell = Cell(2102, reborn);
        ASSERT_TRUE(cell->plant);
        // Taken while the crop is whole, as the size that regrowth has to reach.
        const engine::Vector3 full = cell->FullScale();
        bool cut = false;
        // The callback has run by the time Cut returns, with no tick between. It is AfterCut,
        // called from inside it, that takes the plant away and sets plantType to 0.
        cell->Cut([&] {
            cut = true;
            cell->AfterCut();
        });
        EXPECT_TRUE(cut);
        EXPECT_FALSE(cell->plant);
        EXPECT_EQ(cell->plantType, 0);
        EXPECT_EQ(static_cast<bool>(cell->seed), reborn);
        bool again = false;
        cell->Cut([&] { again = true; });  // bare: nothing
        EXPECT_FALSE(again);

        // The cut left plantType at 0, so the kind has to be given again before Regrow can bring a
        // plant back.
        cell->plantType = 2102;
        bool grown = false;
        cell->Regrow([&] { grown = true; });
        ASSERT_TRUE(cell->plant);
        // Regrowth starts at a scale of 0.8, read here before any frame has passed.
        EXPECT_NEAR(cell->plant->GetTransform()->LocalScale().x, 0.8f, 1e-4f);
        Run(1.0f);
        EXPECT_FALSE(grown);
        EXPECT_EQ(static_cast<bool>(cell->seed), reborn);  // the seedling stays until grown
        // With the second before it this makes 2.3 s, or 115 frames. Growth ends somewhere after
        // 1.0 s and by 2.3 s, and its callback comes only then.
        Run(1.3f);
        EXPECT_TRUE(grown);
        EXPECT_NEAR(cell->plant->GetTransform()->LocalScale().x, full.x, 1e-4f);
        EXPECT_FALSE(cell->seed);
    }
}

TEST_F(HarvestCellViewTest, CutsAndRegrowthsReuseTheirObjectsAndASeedlingMovesToTheNextCutCell) {
    HarvestCellView* first = Cell(2102, true);
    HarvestCellView* second = Cell(2102, true);
    // The bare address is kept to compare identity after the cut, when the cell no longer refers
    // to the plant.
    const engine::GameObject* plant = first->plant.Get();
    first->AfterCut();
    const engine::GameObject* seedling = first->seed.Get();
    ASSERT_TRUE(seedling);
    first->plantType = 2102;
    first->Regrow(nullptr);
    EXPECT_EQ(first->plant.Get(), plant);  // the switched-off plant, not a new one
    EXPECT_TRUE(first->plant->ActiveSelf());
    // Long enough for regrowth to end, which is when the first cell gives up its seedling and
    // another cell can take it.
    Run(2.3f);
    EXPECT_FALSE(first->seed);

    second->AfterCut();
    ASSERT_EQ(second->seed.Get(), seedling);  // the first cell's, made again by none
    EXPECT_TRUE(second->seed->ActiveSelf());
    // A reused seedling must lose every trace of its former cell, so parent, scale and position
    // are each checked.
    EXPECT_EQ(second->seed->GetTransform()->Parent(), second->farmLand.Get());
    EXPECT_NEAR(second->seed->GetTransform()->LocalScale().x, HarvestCellView::kSeedlingScale, 1e-4f);
    EXPECT_EQ(second->seed->GetTransform()->LocalPosition(), engine::Vector3(0, 0, 0));
}

TEST_F(HarvestCellViewTest, SeedlingsPreparedWithTheMapAreTheOnesTheCutsShow) {
    // The count returned is of seedlings newly made, not of those at hand. Getting 2 here needs no
    // spare left over from an earlier test.
    EXPECT_EQ(HarvestCellView::PrepareSeedlings(2102, 2), 2u);
    EXPECT_EQ(HarvestCellView::PrepareSeedlings(2102, 2), 0u);  // kept ones count
    EXPECT_EQ(HarvestCellView::PrepareSeedlings(987654, 3), 0u);  // no such seedling
    HarvestCellView* cells[] = {Cell(2102, true), Cell(2102, true)};
    for (HarvestCellView* cell : cells) {
        cell->AfterCut();
        ASSERT_TRUE(cell->seed);
        EXPECT_TRUE(cell->seed->ActiveInHierarchy());
        EXPECT_EQ(cell->seed->GetTransform()->Parent(), cell->farmLand.Get());
    }
    // Both prepared ones are shown: none was made for the cuts.
    EXPECT_EQ(HarvestCellView::PrepareSeedlings(2102, 2), 2u);
    for (HarvestCellView* cell : cells) {
        cell->plantType = 2102;
        cell->Regrow(nullptr);
    }
    Run(2.3f);
    // Regrowth returned the two shown seedlings to the two spares made just before, so four are at
    // hand and a request for four makes none.
    EXPECT_EQ(HarvestCellView::PrepareSeedlings(2102, 4), 0u);  // the two back, beside the two made
}

TEST_F(HarvestCellViewTest, APlantsAndSeedlingsParkedBeforeTheirMapGoesAreTheNextMapsCells) {
    // The cell is initialised first and then moved under the map, taking its plant along as a
    // child.
    auto onMap = [this](engine::GameObject* map, bool reborn) {
        HarvestCellView* cell = Cell(2102, reborn);
        cell->GetTransform()->SetParent(map->GetTransform(), false);
        return cell;
    };
    engine::GameObject* map = engine::GameObject::Create("Map");
    HarvestCellView* first = onMap(map, false);
    HarvestCellView* second = onMap(map, true);
    // These references turn false once their object is destroyed, so they can tell later whether
    // the plants outlived the map.
    const engine::Ref<engine::GameObject> plants[] = {first->plant, second->plant};
    second->AfterCut();  // its plant switched off, a seedling shown
    const engine::Ref<engine::GameObject> seedling = second->seed;
    ASSERT_TRUE(plants[0] && plants[1] && seedling);
    // Parking has to come before the map is destroyed, since a plant still under its cell would go
    // with it. The second cell parks a plant that its cut had already switched off.
    for (HarvestCellView* cell : {first, second}) cell->Park();
    HarvestCellView::ParkSpareSeedlings();
    EXPECT_FALSE(first->plant);
    EXPECT_FALSE(second->seed);
    engine::DestroyImmediate(map);
    ASSERT_TRUE(plants[0] && plants[1] && seedling);  // kept away from the map
    EXPECT_FALSE(plants[0]->ActiveInHierarchy());
    EXPECT_FALSE(plants[1]->ActiveInHierarchy());
    EXPECT_FALSE(seedling->ActiveInHierarchy());

    engine::GameObject* next = engine::GameObject::Create("NextMap");
    std::set<const engine::GameObject*> shown;
    for (int i = 0; i < 2; ++i) {
        HarvestCellView* cell = onMap(next, true);
        ASSERT_TRUE(cell->plant);
        EXPECT_TRUE(cell->plant->ActiveInHierarchy());
        EXPECT_EQ(cell->plant->GetTransform()->Parent(), cell->farmLand.Get());
        EXPECT_EQ(cell->plant->GetTransform()->LocalScale(), engine::Vector3(1, 1, 1));
        // A set, so that two cells sharing one plant would leave a single entry and fail the
        // comparison below.
        shown.insert(cell->plant.Get());
        // Cut only once both cells have their plants, so the first cut cannot free a plant for the
        // second cell to take.
        if (i == 1) {
            cell->AfterCut();
            EXPECT_EQ(cell->seed.Get(), seedling.Get());
            EXPECT_TRUE(cell->seed->ActiveInHierarchy());
        }
    }
    EXPECT_EQ(shown, (std::set<const engine::GameObject*>{plants[0].Get(), plants[1].Get()}));  // none made anew

    // Left for good: what is parked goes, and a cell makes its own again.
    HarvestCellView* last = onMap(next, false);
    const engine::Ref<engine::GameObject> parked = last->plant;
    last->Park();
    HarvestCellView::DropParked();
    engine::DestroyImmediate(next);
    // One frame passes before the check, so a destruction that waits for the end of the frame
    // counts as well.
    player->Tick(0.02f);
    EXPECT_FALSE(parked);
    HarvestCellView* fresh = Cell(2102, false);
    ASSERT_TRUE(fresh->plant);
    EXPECT_TRUE(fresh->plant->ActiveInHierarchy());
}

TEST_F(HarvestCellViewTest, ACutDuringRegrowthStopsItWithoutItsEnd) {
    HarvestCellView* cell = Cell(2102, true);
    cell->AfterCut();
    cell->plantType = 2102;
    bool grown = false;
    cell->Regrow([&] { grown = true; });
    Run(1.0f);
    EXPECT_TRUE(cell->Growing());
    const float midway = cell->plant->GetTransform()->LocalScale().x;
    // After 1.0 s the scale lies strictly between the start of 0.8 and the full size, which shows
    // the cut lands in mid-growth.
    EXPECT_GT(midway, 0.8f);
    EXPECT_LT(midway, cell->FullScale().x);
    cell->AfterCut();
    EXPECT_FALSE(cell->Growing());
    // 3.0 s since Regrow, well past the 2.3 s in which growth ends elsewhere, so a callback still
    // pending would have come.
    Run(2.0f);
    EXPECT_FALSE(grown);
    EXPECT_TRUE(cell->seed);  // the seedling stands until a regrowth ends
}

TEST_F(HarvestCellViewTest, TheTipsRingSpinsUntilStoppedThenStandsWithAFullFill) {
    engine::GameObject* tip = engine::Instantiate(RebornCanvas::kTemplate);
    auto* canvas = tip->GetComponent<RebornCanvas>();
    ASSERT_TRUE(canvas && canvas->Progress() && canvas->rotate);
    canvas->StartRotate();
    // Set below full so that the 1 read at the end can only come from StopRotate.
    canvas->Progress()->fillAmount = 0.4f;
    Run(0.5f);
    EXPECT_TRUE(canvas->Rotating());
    // Turning back by 90 degrees reads as 270, as angles run from 0 to 360. A quarter turn in 0.5
    // s is 180 degrees a second, or 3.6 in a 0.02 s frame, hence the tolerance of 3.7.
    EXPECT_NEAR(std::abs(canvas->rotate->GetTransform()->LocalEulerAngles().z - 270.0f), 0, 3.7f);  // a quarter turn back, within a frame
    // 2.5 s in all, beyond the 2 s of one full turn, so the ring must have begun another.
    Run(2.0f);
    EXPECT_TRUE(canvas->Rotating());  // without end
    canvas->StopRotate();
    EXPECT_FALSE(canvas->Rotating());
    EXPECT_EQ(canvas->rotate->GetTransform()->LocalRotation(), engine::Quaternion::identity);
    EXPECT_FLOAT_EQ(canvas->Progress()->fillAmount, 1);
}

// Shown again, the ring spins again from the start.
TEST_F(HarvestCellViewTest, TheTipsRingSpinsAgainFromTheStartWhenShownAgain) {
    engine::GameObject* tip = engine::Instantiate(RebornCanvas::kTemplate);
    auto* canvas = tip->GetComponent<RebornCanvas>();
    ASSERT_TRUE(canvas && canvas->rotate);
    for (int round = 0; round < 2; ++round) {
        canvas->StartRotate();
        Run(0.5f);
        EXPECT_TRUE(canvas->Rotating()) << round;
        EXPECT_NEAR(std::abs(canvas->rotate->GetTransform()->LocalEulerAngles().z - 270.0f), 0, 3.7f) << round;
        canvas->StopRotate();
        EXPECT_EQ(canvas->rotate->GetTransform()->LocalRotation(), engine::Quaternion::identity) << round;
    }
    canvas->StartRotate();
    Run(0.25f);
    canvas->StartRotate();  // while it spins: from the start again
    // Counted from the second start. Had the first spin gone on, 0.75 s would have turned it 135
    // degrees and the angle would read 225 instead of 270.
    Run(0.5f);
    EXPECT_NEAR(std::abs(canvas->rotate->GetTransform()->LocalEulerAngles().z - 270.0f), 0, 3.7f);
}

// Made with the map and stopped at once, the ring leaves the tip as it stands (its end does not
// run); shown, it spins as a ring made at that moment does.
TEST_F(HarvestCellViewTest, APreparedRingChangesNothingUntilShownThenSpinsAsANewOne) {
    engine::GameObject* tip = engine::Instantiate(RebornCanvas::kTemplate);
    auto* canvas = tip->GetComponent<RebornCanvas>();
    ASSERT_TRUE(canvas && canvas->Progress() && canvas->rotate);
    canvas->Progress()->fillAmount = 0.4f;
    canvas->PrepareRotate();
    // Time enough for a quarter turn, so a ring left spinning by PrepareRotate would show in the
    // rotation. The fill staying at 0.4 sets this apart from StopRotate, which fills it to 1.
    Run(0.5f);
    EXPECT_FALSE(canvas->Rotating());
    EXPECT_FLOAT_EQ(canvas->Progress()->fillAmount, 0.4f);
    EXPECT_EQ(canvas->rotate->GetTransform()->LocalRotation(), engine::Quaternion::identity);
    canvas->StartRotate();
    Run(0.5f);
    EXPECT_TRUE(canvas->Rotating());
    EXPECT_NEAR(std::abs(canvas->rotate->GetTransform()->LocalEulerAngles().z - 270.0f), 0, 3.7f);
    canvas->StopRotate();
    EXPECT_EQ(canvas->rotate->GetTransform()->LocalRotation(), engine::Quaternion::identity);
    EXPECT_FLOAT_EQ(canvas->Progress()->fillAmount, 1);
}

}  // namespace
