// The field's crop choice over the packaged field group: its crops as tiles, the details of a
// tapped crop (the whole group's growing time), a dropped crop chosen and the dialog closed, the
// home interface hidden while it is open.
#include <gtest/gtest.h>

#include <algorithm>

#include "tests/game/homeland/HomelandSceneFixture.h"
#include "tests/ui/TapButton.h"
#include "engine/ui/Text.h"
#include "foundation/kit/TimeKit.h"
#include "game/homeland/ElementDataExtensions.h"
#include "game/crafting/ui/CraftablePanel.h"
#include "game/crafting/ui/FieldDialog.h"
#include "game/survival/ui/CoreGameCanvas.h"
#include "model/ElementConfig.h"

namespace homeland_views_test {
namespace {

// Every test starts with the dialog already open: SetUp enters the homeland, registers the
// template and shows the dialog with a context filled in by hand. A fatal assertion in SetUp keeps
// the test body from running, so the bodies use dialog without checking it. Choices come back
// through the callback into chosen, and the hiding of the interface is read from the canvas's list
// of calls.
class FieldDialogTest : public HomelandSceneTest {
protected:
    void SetUp() override {
        Enter();
        FieldDialog::RegisterTemplate();
        auto ctx = std::make_shared<FieldDialogContext>();
        ASSERT_TRUE(ElementDataExtensions::TryGetProfile(kField, ctx->Profile));
        // The growing time expected below is the recipe's cd times these 16 cells: a cd of 60 is
        // formatted as 960.
        ctx->CellCount = 16;
        ctx->OnRecipeChosen = [this](int32_t recipe) { chosen.push_back(recipe); };
        dialog = DialogUtil::ShowDialog<FieldDialog>(ctx, DialogShowOption::kStack);
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(dialog->craftablePanel);
    }
    CraftableItem* Tile(size_t i) const { return dialog->craftablePanel->craftableItems.at(i); }
    // Counts the calls made so far, not the present state, so a test that expects 1 also fails on
    // a repeated call.
    int Hidden(bool hidden) const {
        const auto& calls = game->gameCanvas->calls;
        return static_cast<int>(std::count(calls.begin(), calls.end(), hidden ? "SetHidden(true)" : "SetHidden(false)"));
    }
    FieldDialog* dialog = nullptr;
    std::vector<int32_t> chosen;
};

TEST_F(FieldDialogTest, ATappedCropShowsTheGroupsGrowingTimeAndADroppedOneIsChosen) {
    EXPECT_EQ(Hidden(true), 1);
    EXPECT_FALSE(dialog->recipeInfoRoot->ActiveSelf());
    CraftableItem* tile = Tile(0);
    ASSERT_TRUE(tile->HasModel());
    ASSERT_NE(tile->Model().Recipe, nullptr);
    // The recipe's id is read again after the dialog has closed, so the recipe must outlive the
    // dialog.
    const auto* recipe = tile->Model().Recipe;
    EXPECT_TRUE(TapButton(tile->GetGameObject(), ""));
    EXPECT_TRUE(dialog->recipeInfoRoot->ActiveSelf());
    EXPECT_EQ(dialog->timeText->text, TimeKit::TimeLeftFormat(static_cast<int64_t>(recipe->cd) * 16));
    EXPECT_TRUE(chosen.empty());
    ASSERT_TRUE(tile->CanDrag());
    tile->DragBegan();
    tile->DragEnded(true);
    EXPECT_EQ(chosen, std::vector<int32_t>({recipe->id}));
    EXPECT_FALSE(DialogUtil::IsDialogShowing<FieldDialog>());
    EXPECT_EQ(Hidden(false), 1);
}

TEST_F(FieldDialogTest, ADragNotDroppedOnTheFieldChoosesNothing) {
    CraftableItem* tile = Tile(0);
    tile->DragBegan();
    tile->DragEnded(false);
    EXPECT_TRUE(chosen.empty());
    EXPECT_TRUE(DialogUtil::IsDialogShowing<FieldDialog>());
    // Closing by hand must give the single SetHidden(false): had the failed drag already shown the
    // interface, the count would be 2.
    dialog->Close();
    EXPECT_EQ(Hidden(false), 1);
}

}  // namespace
}  // namespace homeland_views_test
