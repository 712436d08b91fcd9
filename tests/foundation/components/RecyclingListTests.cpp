/*
 * Tests of the list that shows many rows with few views, and of the object pool and lazy value
 * beside it. The fixture builds a scroll view 500 high whose content hangs from its top edge, so
 * scrolling means setting the content's y. The list keeps one placeholder per row and moves pooled
 * RowView clones between those in sight. RowView records what it was bound to and counts its calls
 * in counters shared by all clones, which lets ExpectBound compare each row with the data.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "foundation/components/LazyValue.h"
#include "foundation/components/ObjectPool.h"
#include "foundation/components/RecyclingList.h"

namespace {

// Totals over all views of one test; a view's own binds are counted in the view itself.
struct Counters {
    int initialized = 0;
    int released = 0;
};

class RowView : public engine::Clonable<RowView, RecyclingListItem<int>> {
public:
    // Set on the template and carried over to its clones, so it must be set before the first clone
    // is made. The counters belong to the fixture.
    Counters* counters = nullptr;
    int bound = -1;
    // Tells a repeated binding from none at all, which bound cannot do when the value stays the
    // same.
    int binds = 0;
    // Expected once for each view made, however many rows it serves later.
    void Initialize(const int&) override { ++counters->initialized; }
    void Bind(const int& value) override {
        bound = value;
        ++binds;
    }
    void Release() override { ++counters->released; }
};

class RecyclingListTest : public ::testing::Test {
protected:
    void SetUp() override {
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        auto* scroll = engine::GameObject::Create("Scroll");
        scroll_ = scroll->AddComponent<engine::ui::ScrollRect>();
        auto* viewport = engine::GameObject::Create("Viewport", scroll->GetTransform());
        scroll_->viewport = engine::ui::RectTransform::Of(viewport);
        scroll_->viewport->sizeDelta = {200, 500};
        auto* content = engine::GameObject::Create("Content", viewport->GetTransform());
        content_ = engine::ui::RectTransform::Of(content);
        // Anchor and pivot at the top left make the content's y the distance scrolled: with rows
        // of 100, y = 1000 puts row 10 at the top edge.
        content_->anchorMin = content_->anchorMax = {0, 1};
        content_->pivot = {0, 1};
        content->AddComponent<engine::ui::VerticalLayoutGroup>();
        scroll_->content = content_;
    }
    RowView* MakeTemplate(engine::Vector2 size) {
        auto* go = engine::GameObject::Create("Row");
        engine::ui::RectTransform::Of(go)->sizeDelta = size;
        auto* view = go->AddComponent<RowView>();
        view->counters = &counters_;
        // The template serves as a model to clone and is not a row itself, so it is hidden.
        go->SetActive(false);
        return view;
    }
    static std::vector<int> Rows(int n) {
        std::vector<int> rows(static_cast<size_t>(n));
        // Values differ from their indices (row 3 holds 30), so a mix-up of the two shows.
        for (int i = 0; i < n; ++i) rows[static_cast<size_t>(i)] = i * 10;
        return rows;
    }
    // Every visible row holds a view bound with its value; no view elsewhere.
    void ExpectBound(RecyclingList<int>& list) {
        int live = 0;
        for (size_t i = 0; i < list.placeholders().size(); ++i) {
            auto* t = list.placeholders()[i]->GetTransform();
            // Both ends are included: first 0 and last 4 mean five rows.
            const bool inRange = static_cast<int>(i) >= list.firstVisibleIndex() && static_cast<int>(i) <= list.lastVisibleIndex();
            if (inRange) {
                // Must be an ASSERT, since the next line takes child 0 without asking.
                ASSERT_EQ(t->ChildCount(), 1) << "row " << i;
                auto* view = t->GetChild(0)->GetGameObject()->GetComponent<RowView>();
                EXPECT_EQ(view->Index, static_cast<int>(i));
                EXPECT_EQ(view->bound, list.data()[i]);
                EXPECT_TRUE(list.IsVisible(static_cast<int>(i)));
                ++live;
            } else {
                ASSERT_EQ(t->ChildCount(), 0) << "row " << i;
            }
        }
        // Five rows fill the 500, and a sixth is touched when the offset is not a multiple of 100:
        // at y = 30 the window reaches from row 0 into row 5.
        EXPECT_LE(live, 6);
    }
    void ScrollTo(float y) { scroll_->SetContentAnchoredPosition({0, y}); }

    std::unique_ptr<engine::Player> player_;
    engine::ui::ScrollRect* scroll_ = nullptr;
    engine::ui::RectTransform* content_ = nullptr;
    Counters counters_;
};

}  // namespace

TEST_F(RecyclingListTest, TenThousandRowsThroughFiveRowViewport) {
    RecyclingList<int> list(Rows(10000), MakeTemplate({200, 100}), content_, scroll_);
    list.Setup();
    EXPECT_EQ(list.firstVisibleIndex(), 0);
    EXPECT_EQ(list.lastVisibleIndex(), 4);
    EXPECT_FLOAT_EQ(content_->sizeDelta.y, 10000 * 100.0f);
    ExpectBound(list);
    // Scroll to the end in steps of a third of a row, then jump to the middle and back to the top.
    for (float y = 0; y <= 10000 * 100 - 500; y += 3333) ScrollTo(y);
    // Steps of 3333 stop at 996567, so this call makes the last move to 999500, where the window
    // ends exactly with row 9999.
    ScrollTo(10000 * 100 - 500);
    EXPECT_EQ(list.lastVisibleIndex(), 9999);
    ExpectBound(list);
    // 30 past the edge of row 5000, so six rows are in sight instead of five.
    ScrollTo(5000 * 100 + 30);
    EXPECT_EQ(list.firstVisibleIndex(), 5000);
    ExpectBound(list);
    ScrollTo(0);
    EXPECT_EQ(list.firstVisibleIndex(), 0);
    ExpectBound(list);
    // Views are only as many as were ever visible at once, plus the pool; each return released.
    EXPECT_LE(list.pool().members().size(), 7u);
    int inPool = 0;
    for (const auto& m : list.pool().members()) inPool += m->isInPool ? 1 : 0;
    EXPECT_EQ(counters_.initialized, static_cast<int>(list.pool().members().size()));
    EXPECT_GT(counters_.released, 0);
    // The views not in the pool must be exactly those in sight, so none is lost or kept twice
    // after all the jumps.
    EXPECT_EQ(static_cast<int>(list.pool().members().size()) - inPool,
              list.lastVisibleIndex() - list.firstVisibleIndex() + 1);
}

TEST_F(RecyclingListTest, PlaceholdersSizeShrinkGrowAndRefresh) {
    // A template of height 0 gives no row height, and the rows then come out 100 high while the
    // width of 200 is kept.
    RecyclingList<int> list(Rows(50), MakeTemplate({200, 0}), content_, scroll_);
    list.Setup();
    ASSERT_EQ(list.placeholders().size(), 50u);
    EXPECT_EQ(list.placeholders()[0]->sizeDelta.x, 200.0f);
    EXPECT_EQ(list.placeholders()[0]->sizeDelta.y, 100.0f);
    EXPECT_EQ(list.placeholders()[0]->GetGameObject()->Name(), "list_item");
    EXPECT_EQ(list.placeholders()[0]->GetGameObject()->Layer(), 5);
    list.SetData(Rows(10));
    // Shrinking keeps all 50 placeholders and switches off those from row 10 on; growing again
    // switches the same ones back on.
    ASSERT_EQ(list.placeholders().size(), 50u);
    for (size_t i = 0; i < 50; ++i)
        EXPECT_EQ(list.placeholders()[i]->GetGameObject()->ActiveSelf(), i < 10) << i;
    list.SetData(Rows(50));
    for (size_t i = 0; i < 50; ++i) EXPECT_TRUE(list.placeholders()[i]->GetGameObject()->ActiveSelf());
    ExpectBound(list);
    // Refresh binds the visible views again.
    auto* first = list.placeholders()[0]->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<RowView>();
    // Compared as a difference, because the earlier data changes have already bound this view some
    // number of times.
    const int before = first->binds;
    list.Refresh();
    EXPECT_EQ(first->binds, before + 1);
}

TEST_F(RecyclingListTest, ObjectPoolReuseForeignAndGroupAlpha) {
    RowView* tpl = MakeTemplate({10, 10});
    auto* parkRoot = engine::GameObject::Create("Root");
    // Starts with no objects in stock, so the first request has to create one.
    ObjectPool pool(tpl->GetGameObject(), 0, ObjectPool::CreatePoolContainer(parkRoot->GetTransform(), "pool"));
    bool isNew = false;
    auto* a = pool.GetObject(&isNew);
    EXPECT_TRUE(isNew);
    EXPECT_TRUE(a->ActiveSelf());
    pool.Return(a->GetComponent<PooledObject>());
    EXPECT_FALSE(a->ActiveSelf());
    // The very object that was returned comes out again, and the flag tells the caller it is not a
    // new one.
    EXPECT_EQ(pool.GetObject(&isNew), a);
    EXPECT_FALSE(isNew);
    // In place before the call, so that its warning is caught.
    engine::LogCapture log;
    auto* foreign = engine::GameObject::Create("Stray");
    ObjectPool::ReturnToPool(foreign);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[ObjectPool] ReturnToPool:"));

    // This pool starts with one object in stock. In this mode a waiting object is hidden through
    // its canvas group, invisible and open to the pointer, as the checks on the untouched member
    // show.
    ObjectPool alpha(tpl->GetGameObject(), 1, ObjectPool::CreatePoolContainer(parkRoot->GetTransform(), "alpha"),
                     PoolHideMode::GroupAlpha);
    auto* member = alpha.members()[0].Get();
    ASSERT_NE(member->canvasGroup, nullptr);
    EXPECT_EQ(member->canvasGroup->alpha, 0.0f);
    EXPECT_FALSE(member->canvasGroup->blocksRaycasts);
    // The pool's one member is handed out, moved under the given parent and made visible, so the
    // same canvasGroup now reads 1.
    auto* shown = alpha.GetObject(parkRoot->GetTransform());
    EXPECT_EQ(shown->GetTransform()->Parent(), parkRoot->GetTransform());
    EXPECT_EQ(member->canvasGroup->alpha, 1.0f);
    EXPECT_TRUE(member->canvasGroup->interactable);
    alpha.Clear();
    EXPECT_TRUE(alpha.members().empty());
}

TEST_F(RecyclingListTest, ClickWithoutHandlerWarns) {
    auto* go = engine::GameObject::Create("Item");
    auto* button = go->AddComponent<engine::ui::Button>();
    auto* item = go->AddComponent<RowView>();
    item->counters = &counters_;
    player_->Tick(0.016f);  // Start connects the button
    engine::LogCapture log;
    button->Click();
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "[ClickableListItem] OnListItemClicked has not been set on object Item"));
    int got = -1;
    // The handler is given the Index held at the time of the click.
    item->Index = 3;
    item->OnListItemClicked = [&got](int32_t index, const std::any&) { got = index; };
    button->Click();
    EXPECT_EQ(got, 3);
    // This object has no Button to connect to, which is reported at Start as an error. The level
    // keeps it apart from the warning already in the same log.
    auto* bare = engine::GameObject::Create("Bare")->AddComponent<RowView>();
    bare->counters = &counters_;
    player_->Tick(0.016f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "[ClickableListItem]"));
}

// The function is asked twice while it gives nothing and a third time when it gives 7. From then
// on the 7 is kept, even though next is emptied again, so the count stays at 3.
TEST(LazyValueTest, EmptyResultIsAskedForAgain) {
    int calls = 0;
    std::shared_ptr<int> next;
    LazyValue<std::shared_ptr<int>> lazy([&]() {
        ++calls;
        return next;
    });
    EXPECT_EQ(lazy.Value(), nullptr);
    EXPECT_EQ(lazy.Value(), nullptr);
    EXPECT_EQ(calls, 2);
    next = std::make_shared<int>(7);
    EXPECT_EQ(*lazy.Value(), 7);
    next = nullptr;
    EXPECT_EQ(*static_cast<std::shared_ptr<int>>(lazy), 7);
    EXPECT_EQ(calls, 3);
    // Setting nothing leaves the holder without a value, the same as an empty result.
    lazy.Set(nullptr);
    EXPECT_FALSE(lazy.hasValue);
}

TEST_F(RecyclingListTest, CreatedAndClickedCallbacks) {
    RecyclingList<int> list(Rows(20), MakeTemplate({200, 100}), content_, scroll_);
    int created = 0;
    std::vector<int> clicked;
    // Both callbacks are set before Setup, because Setup makes the first five views and reports
    // them.
    list.OnItemCreated = [&created](RecyclingListItem<int>*) { ++created; };
    list.OnItemClicked = [&clicked](const int& v) { clicked.push_back(v); };
    list.Setup();
    EXPECT_EQ(created, 5);
    auto* view = list.placeholders()[3]->GetTransform()->GetChild(0)->GetGameObject()->GetComponent<RowView>();
    // Called directly, as the template has no Button. The callback receives the row's value, 30,
    // and not its index.
    view->OnClick();
    EXPECT_EQ(clicked, std::vector<int>{30});
    ScrollTo(1000);  // rows 10..14 reuse the pooled views
    EXPECT_EQ(created, 5);
}
