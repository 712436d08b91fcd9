// The room screen without a server, on the manual clock: which panel opens for the rooms' state,
// the finished room's visit (replay, hint, "room_complete", the next-room offer 1 s later), the
// way on to the next room or out after the last, the room map's rows, taps and opening row, and
// covering the screen hiding the room scene.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/kit/AudioController.h"
#include "game/kit/ui/TreasureBoxPreviewBubble.h"
#include "game/kit/ui/BubbleController.h"
#include "game/kit/ui/BubbleTemplates.h"
#include "tests/ui/TapButton.h"
#include "game/kit/ui/RewardDisplayItem.h"
#include "game/kit/ui/TopInfoSlider.h"
#include "game/rooms/ui/RoomBuildingDialog.h"
#include "game/rooms/ui/RoomBuildingPanel.h"
#include "game/rooms/RoomManager.h"
#include "game/rooms/RoomScreens.h"
#include "game/rooms/ui/RoomMapDialog.h"
#include "game/rooms/RoomSceneCamera.h"
#include "tests/game/rooms/RoomFixture.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

using room_test::Piece;
using room_test::RoomJson;

// Drives the room screen from saved-room state to visible panels: a test writes room state with
// Data and Place, opens the screen through the home button's path, then presses buttons or calls
// the dialog's callbacks and checks the result. Time moves in ticks of 0.05 s through the player,
// so a delay is tested by counting ticks on either side of it. The dialog stack, the templates and
// the list of played sounds are shared by the whole process, which is why they are set up afresh
// for each test. A derived fixture adds the bubble controller needed for the box preview.
class RoomScreenTest : public room_test::RoomRulesTest {
protected:
    void SetUp() override {
        RoomRulesTest::SetUp();
        engine::Log::SetConsole(false);
        frames = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // The dialog system is static and outlives a test, so its state is reset before it starts
        // again with a new pipeline.
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        RoomMapDialog::RegisterTemplate();
        // A bare DialogBase under its own name, so a test can cover the room screen with something
        // that has no behaviour of its own.
        engine::Template::Register("Dialog/CoverDialog", [](engine::GameObject& root) { root.AddComponent<DialogBase>(); });
        // Rooms are found by template name, "Room_" plus the id. These hold just the container and
        // no furniture objects, so a replay here has nothing to show but still takes its time.
        for (int id = 1; id <= 3; ++id)
            engine::Template::Register("Room_" + std::to_string(id), [](engine::GameObject& root) {
                root.AddComponent<RoomInfoContainer>();
            });
        // Room 1 has one piece, room 2 has two and room 3 has one. Room 1 alone names a box, 9001,
        // whose row below has the id 9001 * 100 + 5 = 900105.
        Rooms({RoomJson(1, {{1, 100}}, {{1}}, 9001), RoomJson(2, {{2, 100}, {3, 100}}, {{2}, {3}}), RoomJson(3, {{4, 100}}, {{4}})});
        Boxes("{\"fixBoxes\":[{\"id\":900105,\"rewards\":[{\"id\":1,\"type\":1,\"count\":5}],\"assetsModel\":1}]}");
        // The list sits on a singleton; without clearing it, Played could report a sound from an
        // earlier test.
        AudioController::Instance().played.clear();
    }
    // Dialogs go first, while the player and the rules data still exist, and the base fixture goes
    // last, the reverse of SetUp.
    void TearDown() override {
        DialogUtil::Destroy();
        frames.reset();
        engine::Log::SetConsole(true);
        RoomRulesTest::TearDown();
    }
    // Twenty ticks make one second, so Frames(30) is 1.5 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) frames->Tick(0.05f);
    }
    // The way the home screen's room button opens it.
    RoomBuildingDialog* Open() {
        // The result is null when the dialog on top is of another type.
        OpenRoomBuilding();
        return dynamic_cast<RoomBuildingDialog*>(DialogUtil::GetTopMostDialog());
    }
    // Raises the click event directly instead of sending a pointer tap. The button is looked up on
    // the component's own object, so that object must have one.
    static void Press(engine::Component* on) { on->GetGameObject()->GetComponent<engine::ui::Button>()->onClick.Invoke(); }
    bool Active(engine::Component* c) const { return c->GetGameObject()->ActiveSelf(); }
    // Tells whether a sound was played at least once since SetUp, not how often or when.
    bool Played(const std::string& name) const {
        for (const auto& s : AudioController::Instance().played)
            if (s.name == name) return true;
        return false;
    }
    // Null unless the map is the topmost dialog, so comparing the result also checks what lies on
    // top.
    RoomMapDialog* Map() const { return dynamic_cast<RoomMapDialog*>(DialogUtil::GetTopMostDialog()); }
    std::unique_ptr<engine::Player> frames;
};

// The screen picks its room when it opens, from the state written beforehand: room 2 while it is
// unfinished, then room 3 once all three are finished.
TEST_F(RoomScreenTest, OpensOnTheRoomBeingFurnishedOrTheLastRoomsVisit) {
    Data(1, 1);
    Data(2, 0);
    RoomBuildingDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->RoomId, 2);
    EXPECT_EQ(dialog->Room->RoomId(), 2);
    EXPECT_TRUE(Active(dialog->roomBuildingPanel));
    EXPECT_FALSE(Active(dialog->roomVisitPanel));
    // One cell for each of room 2's two pieces.
    EXPECT_EQ(dialog->roomBuildingPanel->Cells().size(), 2u);
    // Closed before the state changes, so that the next Open builds its choice from the new rows.
    dialog->Close();

    Data(2, 1);
    Data(3, 1);
    dialog = Open();
    EXPECT_EQ(dialog->RoomId, 3);
    EXPECT_FALSE(Active(dialog->roomBuildingPanel));
    EXPECT_TRUE(Active(dialog->roomVisitPanel));
    // These 1.5 s outlast the one-second delay of the next-room offer, so the hidden offer checked
    // below is absent and not merely late.
    Frames(30);
    EXPECT_TRUE(Active(dialog->roomVisitPanel->closeBtn));
    EXPECT_TRUE(Active(dialog->roomVisitPanel->tapToObjCanvasGroup));
    EXPECT_FALSE(Active(dialog->roomVisitPanel->nextHouse));
}

// Room 1 is open and unfinished at first. Its last piece and the new states of rooms 1 and 2 are
// written before OnTreasureClosed, which reads them to decide between a replay with an offer and a
// plain visit.
TEST_F(RoomScreenTest, AFinishedRoomReplaysThenOffersTheNextRoomASecondLater) {
    Data(1, 0);
    RoomBuildingDialog* dialog = Open();
    Place(1, {1});
    Data(1, 1);
    Data(2, 0);
    dialog->OnTreasureClosed();
    RoomVisitPanel* visit = dialog->roomVisitPanel;
    EXPECT_TRUE(Active(visit));
    EXPECT_FALSE(Active(dialog->roomBuildingPanel));
    EXPECT_FALSE(Active(visit->closeBtn));
    Frames(2);  // the replay of one piece (without objects here): 0.2 s
    EXPECT_FALSE(Played("room_complete"));
    // Only 0.1 s of the 0.2 s replay has passed, so the camera is still locked.
    EXPECT_TRUE(dialog->Room->SceneCamera->locked);
    // At 0.3 s the replay is over, and the sound, the hint and the stars have come together.
    Frames(4);
    EXPECT_TRUE(Played("room_complete"));
    EXPECT_TRUE(Active(visit->tapToObjCanvasGroup));
    EXPECT_TRUE(dialog->Room->starEff->ActiveSelf());
    // The offer is due at about 0.2 + 1 = 1.2 s. These ticks bring the total to 23, or 1.15 s,
    // just before it; four more make 1.35 s, just after.
    Frames(17);
    EXPECT_FALSE(Active(visit->nextHouse));
    Frames(4);
    EXPECT_TRUE(Active(visit->nextHouse));

    Press(visit->nextHouse);
    EXPECT_EQ(dialog->RoomId, 2);
    EXPECT_EQ(dialog->Room->RoomId(), 2);
    EXPECT_TRUE(Active(dialog->roomBuildingPanel));
    EXPECT_FALSE(Active(visit));
    // Room now points to room 2, so this reads the new room's stars and not those of the room just
    // left.
    EXPECT_FALSE(dialog->Room->starEff->ActiveSelf());
}

// With no room left to furnish, the way onward ends the screen instead of loading another room.
TEST_F(RoomScreenTest, TheNextRoomOfferAfterTheLastRoomClosesTheScreen) {
    Data(1, 1);
    Data(2, 1);
    Data(3, 0);
    RoomBuildingDialog* dialog = Open();
    // The dialog is destroyed during this test, so its raw pointer cannot be used to ask whether
    // it still exists; the Ref turns empty instead.
    engine::Ref<RoomBuildingDialog> ref(dialog);
    Data(3, 1);
    dialog->OnTreasureClosed();  // every room finished: a plain visit
    EXPECT_TRUE(Active(dialog->roomVisitPanel->closeBtn));
    // The handler is called directly, since a plain visit does not show the button for it.
    dialog->roomVisitPanel->OnNextHouse();
    // The room is let go at once, while the dialog object itself is checked two ticks later.
    EXPECT_EQ(dialog->Room, nullptr);
    Frames(2);
    EXPECT_FALSE(ref);
}

// Three rooms in three states give one row of each kind, and one piece placed out of room 2's two
// gives its bar 1 of 2.
TEST_F(RoomScreenTest, TheMapListsTheRoomsLastOnTopAndItsTapsLeadOnward) {
    Data(1, 1);
    Data(2, 0);
    Place(2, {2});
    RoomBuildingDialog* dialog = Open();
    dialog->OpenRoomMap();
    RoomMapDialog* map = Map();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(dialog->Room->SceneRoot->ActiveSelf());  // covered
    ASSERT_EQ(map->rows.size(), 3u);
    // Expected rows from the top down. Each has exactly one of the three marks: lock for a room
    // not reached, bar for the one in progress, visit for a finished one.
    const struct {
        int32_t room;
        bool lockIcon, bar, visit;
    } rows[] = {{3, true, false, false}, {2, false, true, false}, {1, false, false, true}};
    for (size_t i = 0; i < 3; ++i) {
        RoomItem* row = map->rows[i];
        EXPECT_EQ(row->entry->roomId, rows[i].room);
        EXPECT_EQ(Active(row->lockIcon), rows[i].lockIcon) << i;
        EXPECT_EQ(Active(row->slider), rows[i].bar) << i;
        EXPECT_EQ(Active(row->visit), rows[i].visit) << i;
    }
    EXPECT_EQ(map->rows[1]->slider->current, 1);
    EXPECT_EQ(map->rows[1]->slider->max, 2);
    // The picture's name joins the room's state and id: "empty" while it is being furnished,
    // "full" once finished.
    EXPECT_EQ(map->rows[1]->bg->sprite->name, "room_empty_2");
    EXPECT_EQ(map->rows[2]->bg->sprite->name, "room_full_1");
    // Rows run from the last room down, so room n of three sits at index 3 - n: room 2 at 1, and
    // room 1, visited further on, at 2.
    EXPECT_EQ(map->scrolledIndex, 1);  // room 2's row

    Press(map->rows[0]);  // locked: nothing
    EXPECT_EQ(Map(), map);
    Press(map->rows[2]->visit);  // finished: visited
    EXPECT_EQ(dialog->Room->RoomId(), 1);
    EXPECT_TRUE(Active(dialog->roomVisitPanel));
    EXPECT_TRUE(Active(dialog->roomVisitPanel->closeBtn));
    Frames(2);
    EXPECT_TRUE(dialog->Room->SceneRoot->ActiveSelf());  // uncovered

    Press(dialog->roomVisitPanel->closeBtn);
    // The earlier map closed when its visit button was pressed, so the pointer must be fetched
    // again.
    map = Map();
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->scrolledIndex, 2);  // opened from room 1
    Press(map->rows[1]);  // being furnished: back to building
    EXPECT_EQ(dialog->Room->RoomId(), 2);
    EXPECT_TRUE(Active(dialog->roomBuildingPanel));
    EXPECT_FALSE(Active(dialog->roomVisitPanel));
}

// The treasure normally follows the reveal of the last piece. If a cover cuts the reveal,
// uncovering has to notice the full room and open the treasure itself, once.
TEST_F(RoomScreenTest, UncoveringAFinishedRoomWhoseRevealWasCutOpensItsTreasure) {
    Data(1, 0);
    RoomBuildingDialog* dialog = Open();
    int treasures = 0;
    // Stands in for the treasure dialog and counts calls. The completion callback is dropped, so
    // the screen stays as it was before the treasure closed.
    dialog->openTreasure = [&](int32_t, const std::vector<public_::Item>&, std::function<void()>) { ++treasures; };
    DialogUtil::ShowDialog<DialogBase>(nullptr, DialogShowOption::kStack, "CoverDialog");
    EXPECT_FALSE(dialog->Room->SceneRoot->ActiveSelf());
    Place(1, {1});  // the server placed the last piece while the screen was covered
    // No ticks follow: the close uncovers the room and opens the treasure within the same call.
    DialogUtil::GetTopMostDialog()->Close();
    EXPECT_TRUE(dialog->Room->SceneRoot->ActiveSelf());
    EXPECT_EQ(treasures, 1);
    // Covered and uncovered again: the treasure is not owed twice.
    DialogUtil::ShowDialog<DialogBase>(nullptr, DialogShowOption::kStack, "CoverDialog");
    DialogUtil::GetTopMostDialog()->Close();
    EXPECT_EQ(treasures, 1);
}

// The counterpart of the test above without the placed piece, showing that a full room and not the
// uncovering itself brings the treasure.
TEST_F(RoomScreenTest, UncoveringARoomStillBeingFurnishedOpensNoTreasure) {
    Data(1, 0);
    RoomBuildingDialog* dialog = Open();
    int treasures = 0;
    dialog->openTreasure = [&](int32_t, const std::vector<public_::Item>&, std::function<void()>) { ++treasures; };
    DialogUtil::ShowDialog<DialogBase>(nullptr, DialogShowOption::kStack, "CoverDialog");
    DialogUtil::GetTopMostDialog()->Close();
    EXPECT_EQ(treasures, 0);
}

}  // namespace

namespace {

// Adds the bubble controller to the room screen's setup, because the preview is shown through that
// shared instance.
class RoomBoxPreviewTest : public RoomScreenTest {
protected:
    void SetUp() override {
        RoomScreenTest::SetUp();
        // The client's own bubbles, placed as at start.
        BubbleTemplates::Register();
        engine::GameObject* bubbles = engine::Instantiate(BubbleTemplates::kController);
        // A fatal failure in SetUp makes gtest skip the test body, so the tests can rely on the
        // controller.
        ASSERT_NE(bubbles, nullptr);
        controller = bubbles->GetComponent<BubbleController>();
        ASSERT_EQ(controller, BubbleController::Instance());
    }
    BubbleController* controller = nullptr;
};

// The first tap on the box icon shows the bubble and the second hides it; a room without a box
// gives nothing to show.
TEST_F(RoomBoxPreviewTest, ThePreviewListsTheRoomBoxsRewardsAtItsOffset) {
    Data(1, 0);
    RoomBuildingDialog* dialog = Open();
    // Set before the tap, since the panel hands its offset to the bubble when the preview is
    // shown.
    dialog->roomBuildingPanel->tipOffset = {0, 40};
    engine::GameObject* panel = dialog->roomBuildingPanel->GetGameObject();
    ASSERT_TRUE(TapButton(panel, "BoxImg"));
    // A shown bubble follows its target, the box icon.
    TreasureBoxPreviewBubble* bubble =
        panel->GetTransform()->Find("BoxImg")->GetGameObject()->GetComponentInChildren<TreasureBoxPreviewBubble>(true);
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->IsShowing);
    int active = 0;
    // Counts active views rather than the list's size, so unused views kept by the bubble do not
    // matter. Room 1's box holds one reward.
    for (auto* view : bubble->RewardItems()) active += view->GetGameObject()->ActiveSelf();
    EXPECT_EQ(active, 1);
    EXPECT_EQ(bubble->offset, (engine::Vector2{0, 40}));
    ASSERT_TRUE(TapButton(panel, "BoxImg"));  // a second tap closes it
    EXPECT_FALSE(bubble->IsShowing);
    // Room 2 names no box: no preview.
    Data(1, 1);
    Data(2, 0);
    dialog->Close();
    dialog = Open();
    ASSERT_EQ(dialog->RoomId, 2);
    // Called directly for its return value: null tells that no bubble was made for room 2.
    EXPECT_EQ(dialog->roomBuildingPanel->OnPreviewTreasureBox(), nullptr);
    EXPECT_FALSE(bubble->IsShowing);
}

}  // namespace

namespace {

// A piece's price is written in the short number format: plain below 10000, then K and M.
TEST_F(RoomScreenTest, APiecesPriceUsesTheShortNumberFormat) {
    FurnitureItem::RegisterTemplate();
    engine::GameObject* made = engine::Instantiate(FurnitureItem::kTemplate);
    ASSERT_NE(made, nullptr);
    auto* cell = made->GetComponent<FurnitureItem>();
    ASSERT_NE(cell, nullptr);
    // 12345 is 12.345 thousand and is cut to one decimal, 12.3K; 250000 shows no ".0"; 2500000
    // passes a million and becomes 2.5M. The pair 9999 and 12345 lies on either side of the switch
    // at 10000.
    const struct {
        int64_t price;
        const char* shown;
    } cases[] = {{500, "500"}, {9999, "9999"}, {12345, "12.3K"}, {250000, "250K"}, {2500000, "2.5M"}};
    for (const auto& c : cases) {
        // Adds the price to a failure's message, which otherwise would not tell which case failed.
        SCOPED_TRACE(c.price);
        FurnitureStep slot;
        slot.furnitureId = 1;
        auto cost = std::make_shared<::Core::Model::Component::Item::Item>();
        cost->id = 1;
        cost->type = 1;
        cost->count = c.price;
        slot.unlockCost = {cost};
        // The same cell is set up again for each price, so the old text must be replaced every
        // time.
        cell->Setup(slot, nullptr);
        EXPECT_EQ(cell->iconNum->text, c.shown);
    }
    // The cell belongs to no dialog, so closing the dialogs in TearDown would not remove it.
    engine::DestroyImmediate(made);
}

}  // namespace

namespace {

// The building panel's map button opens the room map over it; its back button closes the screen.
TEST_F(RoomScreenTest, TheBuildingPanelsButtonsOpenTheMapAndCloseTheScreen) {
    Data(1, 0);
    RoomBuildingDialog* dialog = Open();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(Active(dialog->roomBuildingPanel));
    // Kept for both presses: the panel stays alive under the map and is used again once the map
    // has closed.
    engine::Transform* panel = dialog->roomBuildingPanel->GetTransform();
    Press(panel->Find("MapBtn")->GetGameObject()->GetComponent<engine::ui::Button>());
    RoomMapDialog* map = Map();
    ASSERT_NE(map, nullptr);
    // Map and panel each have a child named "BackBtn"; the transform searched decides which one is
    // pressed.
    Press(map->GetTransform()->Find("BackBtn")->GetGameObject()->GetComponent<engine::ui::Button>());  // back to building
    Frames(1);
    EXPECT_FALSE(DialogUtil::IsDialogShowing<RoomMapDialog>());
    EXPECT_TRUE(Active(dialog->roomBuildingPanel));
    // Taken before the closing press, because the raw pointer is no use for checking a destroyed
    // dialog.
    const engine::Ref<RoomBuildingDialog> held(dialog);
    Press(panel->Find("BackBtn")->GetGameObject()->GetComponent<engine::ui::Button>());
    Frames(2);
    EXPECT_FALSE(held);
    EXPECT_FALSE(DialogUtil::IsDialogShowing<RoomBuildingDialog>());
}

}  // namespace
