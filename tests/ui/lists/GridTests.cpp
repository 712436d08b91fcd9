/*
 * Covers the list adapters that sit on the engine's list view: a grid that packs cells into rows,
 * a grid with category headers, a snapper that reports the middle item, and pull-to-refresh. Tests
 * make a list, Tick once so that its view exists, and then set items and inspect the row and cell
 * holders. Data reaches a cell through Setup on its view component, which stores the value for the
 * test to read. The gesture tests queue input on the driver and let Flush play it.
 */
#include <gtest/gtest.h>

#include "engine/base/Exceptions.h"
#include "engine/core/Template.h"
#include "engine/ui/list/PullToRefresh.h"
#include "tests/ui/lists/ListFixture.h"
#include "ui/lists/GridAdapterBase.h"
#include "ui/lists/GridWithCategories.h"
#include "ui/lists/OSALoopListSnapper.h"

using namespace engine;
using namespace listtest;

namespace {

class ViewA : public Behaviour, public IGridViewItem<int> {
public:
    // Remains -1 until Setup has run.
    int shown = -1;
    void Setup(int data, int) override { shown = data; }
};
// Derives from ViewA, so a lookup of ViewA finds both kinds while a lookup of ViewB finds just
// this one.
class ViewB : public ViewA {};

class TestGrid : public GridAdapterBase<int> {};

class GridTest : public ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        // Cells alternate between the two view kinds in the order they are made.
        Template::Register("GridCell", [this](GameObject& root) {
            root.AddComponent<ui::RectTransform>();
            auto* views = GameObject::Create("Views", root.GetTransform());
            views->AddComponent<ui::RectTransform>();
            // Counted over the whole test, so the first cell made gets ViewA and the second ViewB.
            // A recycled cell keeps the kind it was made with.
            if (made++ % 2 == 0)
                views->AddComponent<ViewA>();
            else
                views->AddComponent<ViewB>();
        });
    }
    template <class G>
    G* MakeGrid(Vector2 size = {400, 300}) {
        G* grid = MakeList<G>(size);
        grid->_Params.CellPrefab = Template::Get("GridCell");
        // With the default width of 400 this gives four cells per row.
        grid->_Params.cellWidth = 100;
        return grid;
    }
    int made = 0;
};

TEST_F(GridTest, InitHandlerOncePerNewCell) {
    TestGrid* grid = MakeGrid<TestGrid>();
    int inits = 0;
    grid->SetInitHandler([&](GridViewsHolder<int>*) { ++inits; });
    grid->SetItems({1, 2, 3});  // before the view exists: ignored
    EXPECT_EQ(grid->Data, nullptr);
    Tick();
    std::vector<int> items(100);
    for (int i = 0; i < 100; ++i) items[static_cast<size_t>(i)] = i;
    grid->SetItems(items);
    EXPECT_EQ(grid->CellsPerGroup(), 4);
    EXPECT_EQ(grid->VisibleItemsCount(), 3);
    // Three visible rows of four cells make 12 new cells, each initialized once.
    EXPECT_EQ(inits, 12);
    const int rowsMade = grid->CreatedHoldersCount();
    // Fifty steps of 41 scroll 2050 in total, which recycles rows many times. Reusing a row must
    // not run the init handler again, so the count has to stay at four per row created, and at
    // most two rows are added to the first ones.
    for (int i = 0; i < 50; ++i) grid->SetScrollOffset(grid->ScrollOffset() + 41);
    EXPECT_EQ(inits, grid->CreatedHoldersCount() * 4);
    EXPECT_LE(grid->CreatedHoldersCount(), rowsMade + 2);
    auto cells = grid->VisibleCells();
    ASSERT_FALSE(cells.empty());
    auto* first = static_cast<GridViewsHolder<int>*>(cells.front());
    // The items equal their indices, so the value shown must match the holder's index even after
    // recycling.
    EXPECT_EQ(first->GetViewItem<ViewA>()->shown, first->ItemIndex);
}

TEST_F(GridTest, SearchStopsAtTheFirstMatchingModel) {
    TestGrid* grid = MakeGrid<TestGrid>();
    Tick();
    grid->SetItems({7, 8, 9, 10, 11});
    // The first model above 0 is 7, and its cell holds a ViewA. The search ends there with null
    // instead of going on to 8, whose cell does hold a ViewB.
    EXPECT_EQ(grid->GetVisibleHolderByCond<ViewB>([](const int& v) { return v > 0; }), nullptr);
    EXPECT_NE(grid->GetVisibleHolderByCond<ViewA>([](const int& v) { return v > 0; }), nullptr);
    ViewB* b = grid->GetVisibleHolderByCond<ViewB>([](const int& v) { return v == 8; });
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->shown, 8);
    EXPECT_EQ(grid->GetVisibleHolderByCond<ViewA>([](const int& v) { return v == 99; }), nullptr);
}

TEST_F(GridTest, EditsAndRemovingAll) {
    TestGrid* grid = MakeGrid<TestGrid>();
    Tick();
    grid->SetItems({1, 2, 3, 4, 5});
    // With five items, 6 lies past the end, and removing three from index 3 would need six. Both
    // calls throw before changing anything, as the size check shows.
    EXPECT_THROW(grid->AddItemsAt(6, {1}), ArgumentOutOfRangeException);
    EXPECT_THROW(grid->RemoveItemsFrom(3, 3), ArgumentOutOfRangeException);
    EXPECT_EQ(grid->GetItems()->size(), 5u);
    grid->AddItemsAt(0, {0});
    grid->AddItems({6});
    // Five items plus one in front and one at the end.
    EXPECT_EQ(grid->CellsCount(), 7);
    EXPECT_EQ(grid->VisibleCells().size(), 7u);
    grid->RemoveItemsFrom(0, 7);
    EXPECT_EQ(grid->CellsCount(), 0);
    EXPECT_EQ(grid->VisibleItemsCount(), 0);
}

// ---- categories ----

struct Item : CellModel {
    int id = 0;
};

class ItemView : public Behaviour, public ICellViewItem<Item> {
public:
    int id = -1;
    void Setup(Item* data) override { id = data->id; }
};

class Head : public MyCellGroupHead {
public:
    std::string title;
    void SetHeader(CategoryModel* model) override { title = model->title; }
};

// A row is 100 high, 40 more with its header shown.
class RowHeight : public Behaviour, public ui::ILayoutElement {
public:
    // Depends on whether the header is active at this moment, so a row has to be measured again
    // after its header is shown or hidden.
    float preferredHeight() const override {
        auto* head = GetGameObject()->GetComponentInChildren<Head>(true);
        return 100.0f + (head && head->GetGameObject()->ActiveSelf() ? 40.0f : 0.0f);
    }
};

class TestCategories : public GridWithCategories<Item, Head> {};

// Ids start at 0 in each category. The pointer back to the category does not keep it alive, so the
// category has to outlive the use of its items.
std::shared_ptr<CategoryModel> Category(const char* title, int items) {
    auto c = std::make_shared<CategoryModel>();
    c->title = title;
    for (int i = 0; i < items; ++i) {
        auto it = std::make_shared<Item>();
        it->id = i;
        it->parentCategory = c.get();
        c->items.push_back(it);
    }
    return c;
}

std::string Types(const std::vector<std::shared_ptr<CellModel>>& cells) {
    std::string s;
    // Uses the cell type as an index into "VFH": 0 is an item, 1 a filler and 2 a header cell.
    for (auto& c : cells) s += "VFH"[static_cast<int>(c->type)];
    return s;
}

TEST_F(GridTest, FlatteningTable) {
    struct Case {
        int perRow;
        std::vector<int> items;
        const char* types;
    };
    // Each category begins with a full row of header cells, and its last item row is filled up.
    // With four per row, 5 and 2 items give 4 + 5 + 3 and 4 + 2 + 2, together 20 cells. A row that
    // is already full gets no filler, and an empty category keeps its header row.
    const Case cases[] = {
        {4, {5, 2}, "HHHHVVVVVFFFHHHHVVFF"},
        {4, {0}, "HHHH"},
        {4, {4}, "HHHHVVVV"},
        {4, {}, ""},
        {5, {5, 2}, "HHHHHVVVVVHHHHHVVFFF"},
        {1, {2}, "HVV"},
    };
    for (const Case& c : cases) {
        std::vector<std::shared_ptr<CategoryModel>> cats;
        for (int n : c.items) cats.push_back(Category("c", n));
        EXPECT_EQ(Types(GridWithCategoriesDataUtil::ConvertCategoriesToListOfItemModels(c.perRow, cats)), c.types);
    }
    EXPECT_THROW(GridWithCategoriesDataUtil::ConvertCategoriesToListOfItemModels(0, {Category("c", 1)}),
                 ArgumentOutOfRangeException);
}

TEST_F(GridTest, CategoriesShowHeadersAndReflattenOnResize) {
    Template::Register("Row", [](GameObject& root) {
        root.AddComponent<ui::RectTransform>();
        root.AddComponent<RowHeight>();
        auto* head = GameObject::Create("Head", root.GetTransform());
        head->AddComponent<ui::RectTransform>();
        head->AddComponent<Head>();
    });
    Template::Register("CatCell", [](GameObject& root) {
        root.AddComponent<ui::RectTransform>();
        auto* views = GameObject::Create("Views", root.GetTransform());
        views->AddComponent<ui::RectTransform>();
        views->AddComponent<ItemView>();
    });
    // Tall enough to show all five rows at once, so each row has a holder to inspect.
    auto* grid = MakeList<TestCategories>({400, 2000});
    grid->_Params.CellPrefab = Template::Get("CatCell");
    grid->_Params._CellGroupPrefab = Template::Get("Row");
    grid->_Params.cellWidth = 100;
    Tick();
    auto fruit = Category("Fruit", 5), nuts = Category("Nuts", 2);
    grid->ResetData({fruit, nuts});
    // 20 cells at four per row make the five rows counted next.
    EXPECT_EQ(grid->Data.size(), 20u);
    EXPECT_EQ(grid->GetItemsCount(), 5);
    ASSERT_EQ(grid->VisibleItemsCount(), 5);
    std::vector<std::string> heads;
    // Fruit takes a header row and two item rows, which puts the Nuts header in row 3. A row
    // without a title must have its header panel switched off, including when it is reused.
    for (int r = 0; r < 5; ++r) {
        auto* row = static_cast<MyCellGroupViewsHolder<Item, Head>*>(grid->GetBaseItemViewsHolder(r));
        const bool shown = row->_HeaderPanel->GetGameObject()->ActiveSelf();
        heads.push_back(shown ? row->_HeaderPanel->title : "-");
    }
    EXPECT_EQ(heads, (std::vector<std::string>{"Fruit", "-", "-", "Nuts", "-"}));
    // Header rows are re-measured taller.
    EXPECT_FLOAT_EQ(grid->ItemSize(0), 140.0f);
    EXPECT_FLOAT_EQ(grid->ItemSize(1), 100.0f);
    EXPECT_FLOAT_EQ(grid->ItemStart(3), 140.0f + 100.0f + 100.0f);
    // Item cells show their item; header and filler cells hide their views.
    auto* row2 = static_cast<MyCellGroupViewsHolder<Item, Head>*>(grid->GetBaseItemViewsHolder(2));
    EXPECT_EQ(row2->Cell(0)->viewItem ? static_cast<ItemView*>(row2->Cell(0)->viewItem)->id : -1, 4);
    EXPECT_TRUE(row2->Cell(0)->views->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(row2->Cell(1)->views->GetGameObject()->ActiveSelf());
    auto* row0 = static_cast<MyCellGroupViewsHolder<Item, Head>*>(grid->GetBaseItemViewsHolder(0));
    EXPECT_FALSE(row0->Cell(0)->views->GetGameObject()->ActiveSelf());

    // At 500 wide, five cells fit. The flat list happens to have 20 cells again, so the order of
    // types and the row count of 20 / 5 = 4 are what show that it was rebuilt.
    grid->GetComponent<ui::RectTransform>()->sizeDelta.x = 500;
    Tick();
    EXPECT_EQ(grid->_LastKnownNumberOfCellsPerGroup, 5);
    EXPECT_EQ(Types(grid->Data), "HHHHHVVVVVHHHHHVVFFF");
    EXPECT_EQ(grid->GetItemsCount(), 4);
}

// ---- snapper ----

TEST_F(GridTest, LoopSnapperReportsTheMiddleItem) {
    auto* list = MakeList<TestList>();
    list->_Params.ItemPrefab = Template::Get("ListItem");
    auto* snapper = list->GetGameObject()->AddComponent<ui::list::Snapper8>();
    // The snapper has to be told which list it works on; both helpers sit on the list's own
    // object.
    snapper->list = Ref<ui::list::ListView>(list);
    auto* loop = list->GetGameObject()->AddComponent<OSALoopListSnapper>();
    loop->Reset();
    std::vector<int> reported;
    loop->onValueChanged.Add([&](int i) { reported.push_back(i); });
    Tick();
    // An empty list reports nothing.
    snapper->StartSnapping();
    EXPECT_TRUE(reported.empty());
    std::vector<int> items(50);
    list->SetItems(items);
    list->SetScrollOffset(730);  // middle at 1230: item 12
    snapper->StartSnapping();
    // Three frames, short enough that the snap is still under way when the drag begins.
    Run(0.05f);
    ASSERT_TRUE(snapper->IsSnapping());
    // A new drag cancels the snap; the item in the middle at that moment is reported.
    driver_->DragSteps({250, 500}, {250, 530}, 3);
    Flush();
    EXPECT_FALSE(snapper->IsSnapping());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0], 12);
    driver_->Idle();  // held still: the release throws nothing
    driver_->Up({250, 530});
    Flush();
    // Gives the snap that follows the release time to settle.
    Run(0.5f);
    ASSERT_EQ(reported.size(), 2u);
    // The middle of the view, 500 below its top, must lie on the centre of the reported item, 50
    // below that item's start.
    EXPECT_FLOAT_EQ(list->ScrollOffset() + 500.0f, list->ItemStart(reported[1]) + 50.0f);
}

TEST_F(GridTest, PullToRefreshReleasesWithASign) {
    auto* list = MakeList<TestList>();
    list->_Params.ItemPrefab = Template::Get("ListItem");
    auto* pull = list->GetGameObject()->AddComponent<ui::list::PullToRefreshBehaviour>();
    std::vector<float> signs;
    pull->OnPullReleased.Add([&](float s) { signs.push_back(s); });
    Tick();
    list->SetItems(std::vector<int>(20));
    // Pulls down by 200 while the list is at its start; the release is what reports the sign, 1
    // for this end.
    driver_->DragSteps({250, 500}, {250, 300}, 10);
    driver_->Up({250, 300});
    Flush();
    // Goes to the far end of the list, where the opposite drag gives -1.
    list->SetNormalizedPosition(0.0);
    driver_->DragSteps({250, 300}, {250, 500}, 10);
    driver_->Up({250, 500});
    Flush();
    EXPECT_EQ(signs, (std::vector<float>{1.0f, -1.0f}));
}

}  // namespace
