/*
 * Checks how the release of a pull becomes a page request, and how an answer, an error or a
 * refusal ends it, for the paging panels and the rank parent. Requests are only recorded; the test
 * then plays the data source by calling Answer, Fetched, OnLoadListSuccess or an error handler.
 * OnPullReleased gets -1 for a bottom pull (next page), 1 for a top pull (reload) and 0 for
 * neither. DragEnabled is off while a pull waits for data, and its return together with one more
 * OnItemsUpdated shows that the pull was completed.
 */
#include <gtest/gtest.h>

#include "tests/ui/lists/ListFixture.h"
#include "ui/lists/OSAPanels.h"
#include "ui/lists/RankAdapters.h"

using namespace engine;
using namespace listtest;

namespace {

// One recorded load; the rank tests also use it, for the arguments of PageDataLoadHelper.
struct Request {
    int page;
    bool force;
};

// Recording without answering leaves the panel in its loading state until the test calls Answer,
// so the time between request and answer can be checked.
class TestPaging : public OSAPagingPanel<TestList, int, Holder> {
public:
    std::vector<Request> requests;
    void RequestData(int page, bool force) override { requests.push_back({page, force}); }
    // Count is the number of items in this page and total the number of pages. With current given,
    // the panel takes it as its page: Answer(10, 4, 5) leaves currentLoadPage at 5.
    void Answer(int count, int total, std::optional<int> current = std::nullopt) {
        std::vector<int> r(static_cast<size_t>(count), 1);
        OnRequestListDataSuccess(&r, total, current);
    }
};

// Gets all items in one answer and shows them page by page, so later bottom pulls add no request.
class TestLocalPaging : public OSALocalPagingPanel<TestList, int, Holder> {
public:
    std::vector<Request> requests;
    void RequestData(int page, bool force) override { requests.push_back({page, force}); }
    void Fetched(int count, int cap) {
        std::vector<int> all(static_cast<size_t>(count));
        // Each value equals its index, so reading item 44 also proves that pages are appended in
        // order.
        for (int i = 0; i < count; ++i) all[static_cast<size_t>(i)] = i;
        OnRequestListDataSuccess(all, 1, cap);
    }
};

// Overrides nothing, so pulls meet the base panel's own handling.
class BarePanel : public OSAListPanelBase<TestList, int, Holder> {};

class PagingTest : public ListFixture {
protected:
    // List and panel are wired before the tick, so both have their references when they start.
    // Init is left to the test, because it sends the first request.
    template <class P>
    P* Panel() {
        TestList* list = MakeList<TestList>();
        list->_Params.ItemPrefab = Template::Get("ListItem");
        list->OnItemsUpdated.Add([this] { ++updated; });
        auto* panel = list->GetGameObject()->AddComponent<P>();
        panel->listAdapter = Ref<TestList>(list);
        Tick();
        return panel;
    }
    // Counts completions over the whole test; compare it with a value taken just before the step.
    int updated = 0;
};

// Three pages of 20: Init asks for page 1, two pulls for pages 2 and 3. The next pull finds no
// page 4, so the requests stay at 3 and the models at 60, yet the pull must still complete or the
// list would stay locked.
TEST_F(PagingTest, BottomPullRefusedAfterTheLastPage) {
    auto* p = Panel<TestPaging>();
    p->Init();
    ASSERT_EQ(p->requests.size(), 1u);
    p->Answer(20, 3);
    for (int page = 2; page <= 3; ++page) {
        p->OnPullReleased(-1);
        ASSERT_EQ(p->requests.back().page, page);
        EXPECT_FALSE(p->listAdapter->_Params.DragEnabled);
        p->Answer(20, 3);
        EXPECT_TRUE(p->listAdapter->_Params.DragEnabled);
    }
    const int before = updated;
    p->OnPullReleased(-1);
    EXPECT_EQ(p->requests.size(), 3u);
    EXPECT_TRUE(p->listAdapter->_Params.DragEnabled);
    EXPECT_EQ(updated, before + 1);
    EXPECT_EQ(p->models->size(), 60u);
    EXPECT_EQ(p->listAdapter->Data->Count(), 60);
}

// Init's request is still open when the pull comes, so no second one is sent; the one answer ends
// both the load and the pull.
TEST_F(PagingTest, TopPullWhileLoadingWaitsForTheAnswer) {
    auto* p = Panel<TestPaging>();
    p->Init();
    p->OnPullReleased(1);
    EXPECT_FALSE(p->listAdapter->_Params.DragEnabled);
    EXPECT_EQ(p->requests.size(), 1u);
    p->Answer(5, 1);
    EXPECT_TRUE(p->listAdapter->_Params.DragEnabled);
    // Idle: a top pull reloads from the first page, forced.
    p->OnPullReleased(1);
    EXPECT_EQ(p->requests.back().page, 1);
    EXPECT_TRUE(p->requests.back().force);
    // The view is held 80 units down while the reload is pending.
    EXPECT_FLOAT_EQ(p->listAdapter->_Params.viewport->offsetMax().y, -80.0f);
}

TEST_F(PagingTest, AnswerPageCountsAndHints) {
    auto* p = Panel<TestPaging>();
    auto* loading = GameObject::Create("Loading");
    auto* hintGo = GameObject::Create("Hint");
    auto* hint = hintGo->AddComponent<ui::CanvasGroup>();
    p->requestLoading = Ref<GameObject>(loading);
    p->noResultTips = Ref<ui::CanvasGroup>(hint);
    p->Init();
    EXPECT_TRUE(loading->ActiveSelf());  // the list is empty
    p->Answer(0, 0);
    EXPECT_FALSE(loading->ActiveSelf());
    EXPECT_FLOAT_EQ(hint->alpha, 1.0f);
    EXPECT_TRUE(hint->blocksRaycasts);
    p->ForceRequestToTop();
    p->Answer(10, 4, 5);
    EXPECT_EQ(p->currentLoadPage, 5);
    EXPECT_FLOAT_EQ(hint->alpha, 0.0f);
    // The answer put the panel on page 5 of 4, where a bottom pull would be refused; raising the
    // total lets page 6 be requested.
    p->totalPage = 9;
    p->OnPullReleased(-1);
    EXPECT_FALSE(loading->ActiveSelf());  // a further page over a filled list
    p->OnRequestListDataError(500, "x");
    // The failed page 6 does not count: page number and models stay as they were, so the next pull
    // can ask for it again.
    EXPECT_EQ(p->currentLoadPage, 5);
    EXPECT_EQ(p->models->size(), 10u);
    EXPECT_TRUE(p->listAdapter->_Params.DragEnabled);
}

// 45 items at 20 a page make 3 pages, the last with 5, so the list grows 20, 40, 45. A fourth pull
// adds nothing and asks for nothing, but still completes.
TEST_F(PagingTest, LocalPagesOfTwenty) {
    auto* p = Panel<TestLocalPaging>();
    p->Init();
    ASSERT_EQ(p->requests.size(), 1u);
    p->Fetched(45, 20);
    EXPECT_EQ(p->localTotalPage(), 3);
    EXPECT_EQ(p->listAdapter->Data->Count(), 20);
    p->OnPullReleased(-1);
    EXPECT_EQ(p->listAdapter->Data->Count(), 40);
    p->OnPullReleased(-1);
    EXPECT_EQ(p->listAdapter->Data->Count(), 45);
    EXPECT_EQ((*p->listAdapter->Data)[44], 44);
    const int before = updated;
    p->OnPullReleased(-1);
    EXPECT_EQ(p->listAdapter->Data->Count(), 45);
    EXPECT_EQ(updated, before + 1);
    EXPECT_TRUE(p->listAdapter->_Params.DragEnabled);
    EXPECT_EQ(p->requests.size(), 1u);
}

// A capacity of 0 must not be divided by: it gives no local pages and no pull up, and DoRequest
// then goes to RequestData, which makes the second request.
TEST_F(PagingTest, LocalCapacityBelowOne) {
    auto* p = Panel<TestLocalPaging>();
    p->Init();
    p->Fetched(45, 0);
    EXPECT_EQ(p->localTotalPage(), 0);
    EXPECT_FALSE(p->AbleDoPullUpCallback());
    p->DoRequest(1, false);
    EXPECT_EQ(p->requests.size(), 2u);
}

// With nobody to answer, each release has to complete within the call, exactly once, for every
// sign.
TEST_F(PagingTest, PullsNothingWillCompleteGiveDraggingBack) {
    auto* p = Panel<BarePanel>();
    for (float sign : {1.0f, -1.0f, 0.0f}) {
        SCOPED_TRACE(sign);
        const int before = updated;
        p->OnPullReleased(sign);
        EXPECT_TRUE(p->listAdapter->_Params.DragEnabled);
        EXPECT_EQ(updated, before + 1);
    }
}

// ---- rank parent ----

struct Record : IRankData {};

class RankTest : public ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        auto* go = GameObject::Create("Rank", canvas_->GetTransform());
        go->AddComponent<ui::RectTransform>();
        auto* vp = GameObject::Create("Viewport", go->GetTransform())->AddComponent<ui::RectTransform>();
        list = go->AddComponent<EventsBasicListAdapter>();
        list->_Params.viewport = Ref<ui::RectTransform>(vp);
        list->_Params.ItemPrefab = Template::Get("ListItem");
        list->OnItemsUpdated.Add([this] { ++updated; });
        auto* pull = go->AddComponent<ui::list::PullToRefreshBehaviour>();
        // Starts disabled, so that finding it enabled later can only come from InitAdapterParent.
        pull->SetEnabled(false);
        parent = go->AddComponent<EventsBasicListAdapterParent>();
        parent->eventBasicListAdapter = Ref<EventsBasicListAdapter>(list);
        parent->listRect = Ref<ui::RectTransform>(go->GetComponent<ui::RectTransform>());
        parent->pullRefreshModule = Ref<ui::list::PullToRefreshBehaviour>(pull);
        Tick();
    }
    // The records are empty, as only their number matters to the paging rules.
    static std::vector<RankDataPtr> Records(int n) {
        std::vector<RankDataPtr> v;
        for (int i = 0; i < n; ++i) v.push_back(std::make_shared<Record>());
        return v;
    }
    // Initialises with pull to refresh on, which loads once straight away; tests that count later
    // loads clear the log first.
    void Start() {
        BaseOSAInitParams params;
        params.IsEnablePullRefresh = true;
        params.PageDataLoadHelper = [this](int page, bool forced) { loads.push_back({page, forced}); };
        parent->InitAdapterParent(params);
    }
    EventsBasicListAdapter* list = nullptr;
    EventsBasicListAdapterParent* parent = nullptr;
    std::vector<Request> loads;
    int updated = 0;
};

// The next page is held / contain + 1, asked for only when the held records fill whole pages and
// it is within maxPages. 200 / 100 + 1 = 3 loads with 3 pages but not with 2; 150 leaves a half
// page, and a contain of 0 is refused before any division.
TEST_F(RankTest, NextPageOnlyAfterFullPagesWithinTheCount) {
    struct Case {
        int held, maxPages, contain;
        int expectPage;  // 0: nothing loads
    };
    for (Case c : {Case{200, 3, 100, 3}, Case{200, 2, 100, 0}, Case{150, 3, 100, 0}, Case{200, 3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.held << "/" << c.maxPages << "/" << c.contain);
        Start();
        parent->OnLoadListSuccess(Records(c.held), c.maxPages);
        parent->rankPageContain = c.contain;
        // Drops the load made by Start, so what follows is the pull's own.
        loads.clear();
        const int before = updated;
        parent->OnPullReleased(-1);
        if (c.expectPage) {
            ASSERT_EQ(loads.size(), 1u);
            EXPECT_EQ(loads[0].page, c.expectPage);
            EXPECT_TRUE(parent->isLoadingRankNextItem);
            EXPECT_FALSE(list->_Params.DragEnabled);
            // The next page's answer appends and keeps the page count.
            parent->OnLoadListSuccess(Records(100), 9);
            EXPECT_EQ(parent->rankPageMaxCount, c.maxPages);
            EXPECT_EQ(list->Data->size(), static_cast<size_t>(c.held + 100));
        } else {
            EXPECT_TRUE(loads.empty());
            EXPECT_EQ(updated, before + 1);
        }
        EXPECT_TRUE(list->_Params.DragEnabled);
        // One parent serves all the cases, so a case's page size must not reach the next Start.
        parent->rankPageContain = 100;
    }
}

// With IsEnablePullRefresh left at its default, init neither loads nor enables the module; a
// second init with it set does both, so the parent can be initialised again.
TEST_F(RankTest, DisabledPullRefreshLoadsNothing) {
    BaseOSAInitParams params;
    params.PageDataLoadHelper = [this](int page, bool forced) { loads.push_back({page, forced}); };
    parent->InitAdapterParent(params);
    EXPECT_TRUE(loads.empty());
    EXPECT_FALSE(parent->pullRefreshModule->Enabled());
    Start();
    EXPECT_EQ(loads.size(), 1u);
    EXPECT_TRUE(parent->pullRefreshModule->Enabled());
}

TEST_F(RankTest, RefreshAndErrorsRestoreDragging) {
    Start();
    parent->OnPullReleased(1);
    EXPECT_TRUE(parent->isLoadingRankRefresh);
    EXPECT_FALSE(list->_Params.DragEnabled);
    // An error ends the refresh as an answer would: the flag clears and dragging returns.
    parent->OnLoadListError(1);
    EXPECT_FALSE(parent->isLoadingRankRefresh);
    EXPECT_TRUE(list->_Params.DragEnabled);
    parent->OnPullReleased(0);
    EXPECT_TRUE(list->_Params.DragEnabled);  // a release nothing would complete
}

// The late list is never ticked, so its Data stays null. On the ticked one, removing 2 from index
// 2 of 3 would reach index 3, and inserting at 4 would leave a gap; both throw before the records
// change.
TEST_F(RankTest, EditsBeforeTheViewAndOutOfRange) {
    auto* go = GameObject::Create("Late");
    auto* late = go->AddComponent<EventsBasicListAdapter>();
    late->SetItems(Records(3));  // no view yet: ignored
    EXPECT_EQ(late->Data, nullptr);
    list->SetItems(Records(3));
    EXPECT_THROW(list->RemoveItemsFrom(2, 2), ArgumentOutOfRangeException);
    EXPECT_THROW(list->AddItemsAt(4, Records(1)), ArgumentOutOfRangeException);
    EXPECT_EQ(list->Data->size(), 3u);
}

}  // namespace
