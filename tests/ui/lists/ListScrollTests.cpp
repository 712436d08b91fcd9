// Jumps and smooth scrolls to an item by viewport offset and item pivot, sizes collected on count
// changes and re-read on a twin pass.
#include <gtest/gtest.h>

#include "engine/base/Exceptions.h"
#include "tests/ui/lists/ListFixture.h"

using namespace engine;
using namespace listtest;

namespace {

// Items are 100 + 10 × index high, in both the count-change and the twin-pass steps; the twin
// pass reads the size the holder was bound with.
class SizedList : public TestList {
public:
    bool collect = false, twin = false;
    std::vector<int> collected;  // first changed index of each call
    void SetViewsHolderData(Holder* h, const int& model) override {
        TestList::SetViewsHolderData(h, model);
        if (twin) ScheduleComputeVisibilityTwinPass();
    }

protected:
    void CollectItemsSizes(ui::list::ItemCountChangeMode mode, int count, int index, std::vector<float>& sizes) override {
        collected.push_back(mode == ui::list::ItemCountChangeMode::Remove ? -1 : index);
        if (!collect || mode == ui::list::ItemCountChangeMode::Remove) return;
        for (int i = index; i < index + count; ++i) sizes[static_cast<size_t>(i)] = Height(i);
    }
    float UpdateItemSizeOnTwinPass(ui::list::AbstractViewsHolder* h) override {
        return twin ? Height(h->ItemIndex) : TestList::UpdateItemSizeOnTwinPass(h);
    }
    static float Height(int i) { return 100.0f + 10.0f * static_cast<float>(i); }
};

class ListScrollTest : public ListFixture {
protected:
    template <class TList = TestList>
    TList* Ready(int count, bool collect = false, bool twin = false) {
        TList* list = MakeList<TList>();
        if constexpr (std::is_same_v<TList, SizedList>) {
            list->collect = collect;
            list->twin = twin;
        }
        list->_Params.ItemPrefab = Template::Get("ListItem");
        Tick();
        std::vector<int> items(static_cast<size_t>(count));
        list->SetItems(items);
        return list;
    }
};

TEST_F(ListScrollTest, ScrollToPlacesTheItemsPivotAtTheViewportOffset) {
    const struct {
        int item;
        float offset, pivot, scroll;
    } cases[] = {
        {10, 0, 0, 1000},       // start at the top
        {10, 0.9f, 1, 200},     // its end at 90 % of the viewport: 1100 - 900
        {10, 0.5f, 0.5f, 550},  // centred
        {0, 0.9f, 1, 0},        // before the start: held at the edge
        {99, 0, 0, 9000},       // past the end: held at the last page
    };
    TestList* list = Ready(100);
    for (const auto& c : cases) {
        list->ScrollTo(c.item, c.offset, c.pivot);
        EXPECT_FLOAT_EQ(list->ScrollOffset(), c.scroll) << c.item << " " << c.offset << " " << c.pivot;
    }
    EXPECT_THROW(list->ScrollTo(100, 0, 0), ArgumentOutOfRangeException);
    EXPECT_THROW(list->SmoothScrollTo(-1, 1), ArgumentOutOfRangeException);
}

TEST_F(ListScrollTest, SmoothScrollEasesToTheTargetAndReportsOnce) {
    TestList* list = Ready(100);
    int done = 0;
    ASSERT_TRUE(list->SmoothScrollTo(20, 0.5f, 0.9f, 1, [&] { ++done; }));
    // A running scroll is not replaced unless asked.
    EXPECT_FALSE(list->SmoothScrollTo(50, 0.5f, 0, 0, [&] { done += 100; }));
    Run(0.25f);
    EXPECT_GT(list->ScrollOffset(), 300.0f);
    EXPECT_LT(list->ScrollOffset(), 1800.0f);
    EXPECT_EQ(done, 0);
    Run(0.3f);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 1200.0f);  // 2100 - 900
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(list->IsSmoothScrolling());
    Run(0.5f);
    EXPECT_EQ(done, 1);

    // Replaced, or cut by a jump: the earlier one still reports once; 0 s jumps and reports.
    int first = 0, second = 0;
    list->SmoothScrollTo(0, 1, 0, 0, [&] { ++first; });
    list->SmoothScrollTo(50, 1, 0, 0, [&] { ++second; }, true);
    EXPECT_EQ(first, 1);
    list->ScrollTo(5);
    EXPECT_EQ(second, 1);
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 500.0f);
    int instant = 0;
    list->SmoothScrollTo(30, 0, 0, 0, [&] { ++instant; });
    EXPECT_FLOAT_EQ(list->ScrollOffset(), 3000.0f);
    EXPECT_EQ(instant, 1);
}

TEST_F(ListScrollTest, ADragCutsASmoothScroll) {
    TestList* list = Ready(100);
    int done = 0;
    list->SmoothScrollTo(60, 2, 0, 0, [&] { ++done; });
    Run(0.2f);
    driver_->DragSteps({250, 300}, {250, 500}, 5);
    Flush();
    EXPECT_EQ(done, 1);
    EXPECT_FALSE(list->IsSmoothScrolling());
    driver_->Up({250, 500});
    Flush();
    Run(3.0f);
    EXPECT_LT(list->ScrollOffset(), 5000.0f);
}

TEST_F(ListScrollTest, SizesAreCollectedOnCountChangesAndReadOnTwinPasses) {
    // Collected: the items' starts follow their own heights before any holder is bound.
    auto* collected = Ready<SizedList>(10, true, false);
    EXPECT_FLOAT_EQ(collected->ItemSize(3), 130.0f);
    EXPECT_FLOAT_EQ(collected->ItemStart(3), 330.0f);
    EXPECT_FLOAT_EQ(collected->ItemSize(9), 190.0f);
    collected->Data->InsertItems(2, std::vector<int>{0});
    EXPECT_FLOAT_EQ(collected->ItemSize(2), 120.0f);
    EXPECT_FLOAT_EQ(collected->ItemSize(3), 120.0f);  // the old item 2 kept its size
    collected->Data->RemoveItems(0, 1);
    EXPECT_EQ(collected->collected, (std::vector<int>{0, 2, -1}));

    // Twin pass: only bound items are re-read; the ones never shown keep the default.
    auto* twin = Ready<SizedList>(100, false, true);
    EXPECT_FLOAT_EQ(twin->ItemSize(0), 100.0f);
    EXPECT_FLOAT_EQ(twin->ItemSize(5), 150.0f);
    EXPECT_FLOAT_EQ(twin->ItemSize(99), 100.0f);
    EXPECT_FLOAT_EQ(twin->ItemStart(6), 6 * 100.0f + 150.0f);
    const int last = VisibleIndexes(twin).back();
    EXPECT_LT(twin->ItemStart(last), 1000.0f);
    EXPECT_LE(twin->ItemStart(last + 1), 1000.0f + 200.0f);
}

}  // namespace
