// The line-up's cards in the animal grid: the grid holds one card per animal, a tap on a card
// goes through the line-up, and the tapped card is drawn again with its new marks.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Template.h"
#include "game/animals/AnimalListItemData.h"
#include "game/animals/ui/AnimalCards.h"
#include "game/arena/ui/ArenaLayoutView.h"
#include "model/Animal.h"
#include "tests/ui/lists/ListFixture.h"

namespace {

// Puts a real animal grid under the line-up view, with a cell reduced to a card and its selection
// mask. The mask is what the test reads to learn whether a card was drawn as chosen.
class ArenaLayoutGridTest : public listtest::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        // The card component sits on the child Views and not on the cell's root, and the mask is a
        // child of Views that can be switched on its own.
        engine::Template::Register("ArenaAnimalCell", [](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            auto* views = engine::GameObject::Create("Views", root.GetTransform());
            views->AddComponent<engine::ui::RectTransform>();
            auto* card = views->AddComponent<AnimalAdapterItem>();
            card->selectMask = engine::Ref<engine::GameObject>(engine::GameObject::Create("Mask", views->GetTransform()));
        });
    }
    // The cell prefab and width are set before the first tick. The grid is returned without items;
    // the view's Init supplies them.
    AnimalAdapter* MakeGrid() {
        auto* grid = MakeList<AnimalAdapter>({400, 300});
        grid->_Params.CellPrefab = engine::Template::Get("ArenaAnimalCell");
        grid->_Params.cellWidth = 100;
        Tick();
        return grid;
    }
    static ArenaLayoutContext Model(std::vector<int32_t> slots) {
        ArenaLayoutContext model;
        model.SlotCount = int32_t(slots.size());
        model.Lineup = std::move(slots);
        for (int32_t id : {7, 9, 11}) {
            auto a = std::make_shared<Core::Model::Animal::AnimalData>();
            a->id = id;
            a->modelId = 1000 + id;
            model.Animals[id] = a;
        }
        return model;
    }
    // Searches only the visible cards and gives null if none shows the animal. The test looks the
    // card up again after a tap instead of holding on to it.
    static AnimalAdapterItem* CardOf(AnimalAdapter* grid, int32_t id) {
        return grid->GetVisibleHolderByCond<AnimalAdapterItem>(
            [id](const AnimalCardModel& m) { return m && m->Animal && m->Animal->id == id; });
    }
    // A missing card also reads as unmasked, so a false result means something only when the card
    // is known to be there, as is asserted for animal 7.
    static bool Masked(AnimalAdapterItem* card) { return card && card->selectMask->ActiveSelf(); }
};

TEST_F(ArenaLayoutGridTest, TheGridShowsTheCardsAndATapRedrawsTheTappedCard) {
    AnimalAdapter* grid = MakeGrid();
    ArenaLayoutView view;
    view.animalAdapter = engine::Ref<AnimalAdapter>(grid);
    view.Init(Model({9, 0}));
    ASSERT_NE(grid->GetItems(), nullptr);
    EXPECT_EQ(grid->GetItems()->size(), 3u);
    EXPECT_TRUE(Masked(CardOf(grid, 9)));
    ASSERT_NE(CardOf(grid, 7), nullptr);
    EXPECT_FALSE(Masked(CardOf(grid, 7)));

    CardOf(grid, 7)->OnClick();  // into the free slot
    EXPECT_EQ(view.Slots(), (std::vector<int32_t>{9, 7}));
    EXPECT_TRUE(Masked(CardOf(grid, 7)));
    CardOf(grid, 9)->OnClick();  // out again
    EXPECT_EQ(view.Slots(), (std::vector<int32_t>{0, 7}));
    EXPECT_FALSE(Masked(CardOf(grid, 9)));

    view.OnAutoClick();  // the grid gets the refreshed cards
    int masked = 0;
    // Two slots must give two masked cards, whichever animals the automatic choice puts in; each
    // true adds one.
    for (int32_t id : {7, 9, 11}) masked += Masked(CardOf(grid, id));
    EXPECT_EQ(masked, 2);
}

}  // namespace
