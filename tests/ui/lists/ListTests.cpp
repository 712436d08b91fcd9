#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/base/Exceptions.h"
#include "engine/core/Transform.h"
#include "tests/ui/lists/ListFixture.h"

using namespace engine;
using namespace listtest;

namespace {

class ListTest : public ListFixture {
protected:
    TestList* Ready(int count) {
        TestList* list = MakeList<TestList>();
        list->_Params.ItemPrefab = Template::Get("ListItem");
        list->SetInitHandler([this](Holder*) { ++inits; });
        Tick();  // Start: the view is created
        std::vector<int> items(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i) items[static_cast<size_t>(i)] = i * 10;
        list->SetItems(items);
        return list;
    }
    int inits = 0;
};

TEST_F(ListTest, SetItemsBindsTheFirstPage) {
    TestList* list = Ready(10000);
    EXPECT_EQ(VisibleIndexes(list), Range(0, 9));
    EXPECT_EQ(list->bound, Range(0, 9));
    EXPECT_EQ(inits, 10);
    EXPECT_EQ(list->GetItemViewsHolder(3)->cell->value, 30);
}

TEST_F(ListTest, DragAcrossAButtonScrollsAndClicksNothing) {
    TestList* list = Ready(10000);
    list->bound.clear();
    driver_->DragSteps({250, 450}, {250, 700}, 25);
    driver_->Idle();
    driver_->Idle();
    driver_->Up({250, 700});
    Flush();
    Run(1.0f);
    EXPECT_NEAR(list->ScrollOffset(), 240.0f, 0.01f);  // the first 10 units start the drag
    EXPECT_EQ(list->bound, Range(10, 12));
    EXPECT_EQ(VisibleIndexes(list), Range(2, 12));
    EXPECT_EQ(buttonClicks, 0);
    EXPECT_LE(list->CreatedHoldersCount(), list->VisibleItemsCount() + 2);
    EXPECT_EQ(inits, list->CreatedHoldersCount());
}

TEST_F(ListTest, HoldersStayAtVisiblePlusTwoOverALongScroll) {
    TestList* list = Ready(10000);
    for (int i = 0; i < 400; ++i) {
        list->SetScrollOffset(list->ScrollOffset() + 37.0f);
        ASSERT_LE(list->CreatedHoldersCount(), list->VisibleItemsCount() + 2);
    }
    EXPECT_EQ(inits, list->CreatedHoldersCount());
    list->SetNormalizedPosition(0.0);
    EXPECT_EQ(VisibleIndexes(list).back(), 9999);
    EXPECT_EQ(list->GetNormalizedPosition(), 0.0);
}

TEST_F(ListTest, ThrowKeepsVelocityAndEdgesReturn) {
    TestList* list = Ready(100);
    driver_->DragSteps({250, 300}, {250, 600}, 10);
    driver_->Up({250, 600});
    Flush();
    const float released = list->ScrollOffset();
    Run(0.2f);
    EXPECT_GT(list->ScrollOffset(), released);  // inertia
    // Pulled past the start: comes back to it.
    list->SetNormalizedPosition(1.0);
    driver_->DragSteps({250, 500}, {250, 300}, 10);
    Flush();
    EXPECT_LT(list->ScrollOffset(), 0.0f);
    driver_->Up({250, 300});
    Flush();
    Run(1.0f);
    EXPECT_EQ(list->ScrollOffset(), 0.0f);
    // Dragging off: the list does not move.
    list->_Params.DragEnabled = false;
    driver_->DragSteps({250, 300}, {250, 600}, 10);
    driver_->Up({250, 600});
    Flush();
    EXPECT_EQ(list->ScrollOffset(), 0.0f);
}

TEST_F(ListTest, VisibleHolderByCondition) {
    TestList* list = Ready(100);
    Holder* h = list->GetVisibleHolderByCond([](const int& v) { return v == 50; });
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->ItemIndex, 5);
    EXPECT_EQ(list->GetVisibleHolderByCond([](const int& v) { return v == 500; }), nullptr);
    list->SetItems({});
    EXPECT_EQ(list->GetVisibleHolderByCond([](const int&) { return true; }), nullptr);
}

TEST_F(ListTest, PullDownTwiceThenComplete) {
    TestList* list = Ready(20);
    auto* vp = list->_Params.viewport.Get();
    int updated = 0;
    list->OnItemsUpdated.Add([&] { ++updated; });
    list->_Params.DragEnabled = false;
    list->PullDown();
    list->PullDown();
    EXPECT_FLOAT_EQ(vp->offsetMax().y, -80.0f);
    list->PullComplete();
    EXPECT_TRUE(list->_Params.DragEnabled);
    EXPECT_EQ(updated, 1);
    EXPECT_FALSE(list->isPullDown);
    Tick();
    Run(0.15f);
    EXPECT_GT(vp->offsetMax().y, -80.0f);
    EXPECT_LT(vp->offsetMax().y, 0.0f);
    Run(0.2f);
    EXPECT_FLOAT_EQ(vp->offsetMax().y, 0.0f);
    // A pull up comes back at once; a complete with nothing pending still finishes.
    list->PullUp();
    EXPECT_FLOAT_EQ(vp->offsetMin().y, 80.0f);
    list->PullComplete();
    EXPECT_FLOAT_EQ(vp->offsetMin().y, 0.0f);
    list->_Params.DragEnabled = false;
    list->PullComplete();
    EXPECT_TRUE(list->_Params.DragEnabled);
    EXPECT_EQ(updated, 3);
}

TEST_F(ListTest, DecorationsFollowTheContentEdges) {
    TestList* list = MakeList<TestList>();
    list->_Params.ItemPrefab = Template::Get("ListItem");
    auto deco = [&](Vector2 constraint) {
        auto* go = GameObject::Create("Deco", canvas_->GetTransform());
        auto* rt = go->AddComponent<ui::RectTransform>();
        rt->anchoredPosition = {5, 7};
        list->constraintInfos.push_back({{}, constraint, Ref<ui::RectTransform>(rt)});
        return rt;
    };
    auto* still = deco({0, 0});
    auto* endFollower = deco({0, 1});
    auto* startFollower = deco({0, -1});
    Tick();
    std::vector<int> items(30);
    list->SetItems(items);  // content 3000 over a viewport of 1000
    list->SetScrollOffset(500);
    EXPECT_EQ(still->anchoredPosition, Vector2(5, 7));
    EXPECT_FLOAT_EQ(endFollower->anchoredPosition.y, 7 + (1000 - (3000 - 500)));
    EXPECT_FLOAT_EQ(startFollower->anchoredPosition.y, 7 + 500);
    EXPECT_FLOAT_EQ(startFollower->anchoredPosition.x, 5);
}

TEST_F(ListTest, OutOfRangeEditsThrowAndKeepTheModels) {
    TestList* list = Ready(10);
    EXPECT_THROW(list->Data->RemoveItems(8, 3), ArgumentOutOfRangeException);
    EXPECT_THROW(list->Data->RemoveItems(-1, 1), ArgumentOutOfRangeException);
    EXPECT_THROW(list->Data->InsertItems(11, std::vector<int>{1}), ArgumentOutOfRangeException);
    EXPECT_EQ(list->Data->Count(), 10);
    EXPECT_EQ(list->GetItemsCount(), 10);
    list->Data->InsertItems(0, std::vector<int>{-5});
    EXPECT_EQ(list->GetItemViewsHolder(0)->cell->value, -5);
    list->Data->RemoveItems(0, 11);
    EXPECT_EQ(list->VisibleItemsCount(), 0);
}

TEST_F(ListTest, EditsBeforeTheViewExistsAreIgnored) {
    TestList* list = MakeList<TestList>();
    list->_Params.ItemPrefab = Template::Get("ListItem");
    list->SetItems({1, 2, 3});
    EXPECT_EQ(list->Data, nullptr);
    Tick();
    EXPECT_EQ(list->Data->Count(), 0);
}

TEST_F(ListTest, LoopModeRepeatsItemsBothWays) {
    TestList* list = MakeList<TestList>();
    list->_Params.ItemPrefab = Template::Get("ListItem");
    list->_Params.loopItems = true;
    Tick();
    list->SetItems({0, 10, 20, 30, 40});
    std::vector<int> shown;
    for (int i = 0; i < list->VisibleItemsCount(); ++i) shown.push_back(list->GetItemViewsHolder(i)->ItemIndex);
    EXPECT_EQ(shown, (std::vector<int>{0, 1, 2, 3, 4, 0, 1, 2, 3, 4}));
    list->SetScrollOffset(-150);  // one and a half items before the first
    shown.clear();
    for (int i = 0; i < list->VisibleItemsCount(); ++i) shown.push_back(list->GetItemViewsHolder(i)->ItemIndex);
    EXPECT_EQ(shown, (std::vector<int>{3, 4, 0, 1, 2, 3, 4, 0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(list->HolderStart(list->GetItemViewsHolder(0)), -200.0f);
    for (int i = 0; i < 300; ++i) {
        list->SetScrollOffset(list->ScrollOffset() + (i < 150 ? 53.0f : -71.0f));
        ASSERT_LE(list->CreatedHoldersCount(), list->VisibleItemsCount() + 2);
    }
    // A throw never meets an edge.
    list->SetScrollOffset(0);
    driver_->DragSteps({250, 500}, {250, 300}, 10);
    driver_->Up({250, 300});
    Flush();
    Run(0.5f);
    EXPECT_LT(list->ScrollOffset(), -200.0f);
}

}  // namespace

// Items of many heights scrolled by small steps both ways, by jumps and to both ends: after each
// offset the holders are exactly the items overlapping the viewport, in order.
TEST_F(ListTest, VisibleItemsFollowEveryKindOfScrollOverMixedHeights) {
    TestList* list = Ready(300);
    for (int i = 0; i < 300; ++i) list->RequestChangeItemSize(i, 1.0f + static_cast<float>((i * 37) % 180));
    const float end = list->ContentSize() - list->ViewportSize();
    std::vector<float> offsets;
    for (float at = 0; at < 900; at += 37) offsets.push_back(at);      // forward, a few rows a step
    for (float at = 900; at > 300; at -= 53) offsets.push_back(at);    // back
    for (float at : {end, 0.0f, end * 0.5f, end * 0.5f + 1, 5.0f, end - 1, end}) offsets.push_back(at);
    for (float at = end; at > end - 2000; at -= 401) offsets.push_back(at);  // back, many rows a step
    for (float at : offsets) {
        list->SetScrollOffset(at);
        const float top = list->ScrollOffset(), bottom = top + list->ViewportSize();
        std::vector<int> expected;
        for (int i = 0; i < 300; ++i)
            if (list->ItemStart(i) < bottom && list->ItemStart(i) + list->ItemSize(i) > top) expected.push_back(i);
        ASSERT_EQ(VisibleIndexes(list), expected) << "offset " << at;
    }
}

namespace {
// Items whose model is a multiple of 30 are of another kind (a third of them).
class KindList : public TestList {
public:
    int switches = 0;  // binds of a holder last bound to an item of the other kind
    void SetViewsHolderData(Holder* h, const int& model) override {
        TestList::SetViewsHolderData(h, model);
        auto [it, added] = lastKind_.try_emplace(h, Kind(model));
        if (!added && it->second != Kind(model)) ++switches;
        it->second = Kind(model);
    }
    static int Kind(int model) { return model % 30 == 0 ? 1 : 0; }

protected:
    int ItemKind(int index) const override { return Kind((*Data)[index]); }

private:
    std::map<const Holder*, int> lastKind_;
};
}  // namespace

// Scrolling both ways over items of two kinds: a holder is taken again only for its own kind,
// the holders stay bounded, and those out of view are switched off or, when kept active,
// parked at scale zero; shown ones are active at scale one.
TEST_F(ListTest, HoldersKeepTheirKindAndRecycledOnesAreOffOrParked) {
    for (const bool keepActive : {false, true}) {
        SCOPED_TRACE(keepActive ? "kept active" : "switched off");
        KindList* list = MakeList<KindList>();
        list->_Params.ItemPrefab = Template::Get("ListItem");
        list->_Params.keepRecycledActive = keepActive;
        Tick();
        std::vector<int> items(2000);
        for (int i = 0; i < 2000; ++i) items[static_cast<size_t>(i)] = i * 10;
        list->SetItems(items);
        for (int i = 0; i < 2000; i += 7) list->RequestChangeItemSize(i, 30.0f + static_cast<float>((i * 53) % 200));
        std::vector<float> offsets;
        for (float at = 0; at < 6000; at += 37) offsets.push_back(at);
        for (float at = 6000; at > 1000; at -= 211) offsets.push_back(at);
        for (float at : offsets) {
            list->SetScrollOffset(at);
            ASSERT_LE(list->CreatedHoldersCount(), 2 * list->VisibleItemsCount() + 4) << at;
        }
        EXPECT_EQ(list->switches, 0);
        // Holders not shown are switched off, or parked at scale zero out of the pointer's reach.
        auto checkRecycled = [&] {
            std::set<const engine::GameObject*> shown;
            for (int i = 0; i < list->VisibleItemsCount(); ++i) shown.insert(list->GetItemViewsHolder(i)->root.Get());
            int parked = 0, off = 0;
            engine::Transform* content = list->_Params.content->GetTransform();
            const engine::Rect v = list->_Params.viewport->ScreenRect();
            for (int c = 0; c < content->ChildCount(); ++c) {
                engine::GameObject* go = content->GetChild(c)->GetGameObject();
                if (shown.count(go)) continue;
                if (!go->ActiveSelf()) {
                    ++off;
                    continue;
                }
                EXPECT_EQ(go->GetTransform()->LocalScale().x, 0.0f) << go->Name();
                const engine::Rect r = engine::ui::RectTransform::Of(go)->ScreenRect();
                EXPECT_TRUE(r.y > v.y + v.height || r.y + r.height < v.y) << go->Name();
                ++parked;
            }
            EXPECT_EQ(parked + off, list->CreatedHoldersCount() - list->VisibleItemsCount());
            EXPECT_EQ(keepActive ? off : parked, 0);
        };
        for (int i = 0; i < list->VisibleItemsCount(); ++i) {
            Holder* h = list->GetItemViewsHolder(i);
            EXPECT_EQ(h->kind, KindList::Kind(h->cell->value));
            EXPECT_TRUE(h->root->ActiveSelf());
            EXPECT_EQ(h->root->GetTransform()->LocalScale().x, 1.0f);
        }
        checkRecycled();
        // Models changed in place: holders that stay are rebound and take the new kind.
        for (int& v : items) v += 10;
        list->SetItems(items);
        for (int i = 0; i < list->VisibleItemsCount(); ++i) {
            Holder* h = list->GetItemViewsHolder(i);
            EXPECT_EQ(h->kind, KindList::Kind(h->cell->value));
            EXPECT_EQ(h->root->GetTransform()->LocalScale().x, 1.0f);
        }
        checkRecycled();
        // Every item of the other kind now: the holders shown before are recycled where they
        // were, and stay out of reach.
        for (int& v : items) v = v / 30 * 30 + 30;
        list->SetItems(items);
        checkRecycled();
        Destroy(list->GetGameObject());
        Tick();
    }
}

// Items inserted or removed around and inside the view, then scrolled a row at a time both
// ways: after each step the holders are the items in view, in order, each showing its model.
TEST_F(ListTest, EditsInAndAroundTheViewThenRowByRowScrolls) {
    struct Case {
        const char* name;
        int at;      // first visible row before the edit
        int index;   // where the edit applies
        int count;   // items inserted (> 0) or removed (< 0)
    } cases[] = {
        {"insert before the view", 40, 10, 3},   {"insert inside the view", 40, 44, 2},
        {"insert after the view", 40, 80, 5},    {"remove inside the view", 40, 43, -3},
        {"remove across the top", 40, 38, -4},   {"remove the whole view", 40, 39, -12},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestList* list = Ready(200);
        list->SetScrollOffset(100.0f * static_cast<float>(c.at));
        auto& data = *list->Data;
        if (c.count > 0) {
            std::vector<int> added;
            for (int k = 0; k < c.count; ++k) added.push_back(-1 - k);
            data.InsertItems(c.index, added);
        } else {
            data.RemoveItems(c.index, -c.count);
        }
        auto check = [&](float offset) {
            list->SetScrollOffset(offset);
            const float top = list->ScrollOffset(), bottom = top + list->ViewportSize();
            std::vector<int> expected;
            for (int i = 0; i < data.Count(); ++i)
                if (list->ItemStart(i) < bottom && list->ItemStart(i) + list->ItemSize(i) > top) expected.push_back(i);
            ASSERT_EQ(VisibleIndexes(list), expected) << "offset " << offset;
            for (int v = 0; v < list->VisibleItemsCount(); ++v) {
                const auto* h = list->GetItemViewsHolder(v);
                ASSERT_EQ(h->cell->value, data[h->ItemIndex]) << "offset " << offset;
            }
        };
        const float from = list->ScrollOffset();
        for (int step = 1; step <= 15; ++step) check(from + 100.0f * static_cast<float>(step));
        for (int step = 15; step >= -15; --step) check(std::max(0.0f, from + 100.0f * static_cast<float>(step) - 50.0f));
    }
}
