/*
 * Tests a tree of notification counters addressed by dotted paths, where a change to one node is
 * carried up into its ancestors. SetInvoke creates missing nodes, changes the count, updates
 * callbacks and bound views, and then passes the difference to the parents. The tests compare
 * counts after each step, the order in which callbacks hear of a change, and what the views show.
 * Views are real scene objects, so the fixture needs a running player under a manual clock.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "foundation/kit/RedDotManager.h"

namespace {

class RedDotTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
    }
    void TearDown() override {
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    // Gives -1 for a path without a node, which separates "not created yet" from a node whose
    // count is 0.
    int32_t Num(const char* path) {
        const RedDotNode* n = m.Find(path);
        return n ? n->DotNum() : -1;
    }
    std::shared_ptr<RedDotNodeUI> MakeView(const char* name) {
        auto view = std::make_shared<RedDotNodeUI>();
        auto* dot = engine::GameObject::Create(name);
        // The dot starts hidden, so finding it active later proves that the manager switched it
        // on.
        dot->SetActive(false);
        view->RedDotObj = engine::Ref<engine::GameObject>(dot);
        view->RedDotNumText = engine::Ref<engine::ui::Text>(engine::GameObject::Create("num")->AddComponent<engine::ui::Text>());
        return view;
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    RedDotManager m;
};

TEST_F(RedDotTest, CountsAreSummedIntoAncestorsAndClampedAtZero) {
    // With isAdd the number is added, otherwise it replaces the count. Ancestors move by the
    // actual change: setting a.b.c from 2 to 0 lowers "a" from 3 to 1. Adding -5 to a count of 1
    // stops at 0, so the ancestors lose 1 and not 5. A count added directly to "a" does not reach
    // its children.
    struct Step {
        const char* path;
        int32_t num;
        bool isAdd;
        int32_t a, ab, abc, abd;
    } steps[] = {
        {"a.b.c", 2, true, 2, 2, 2, -1},
        {"a.b.d", 1, true, 3, 3, 2, 1},
        {"a.b.c", 0, false, 1, 1, 0, 1},
        {"a.b.d", -5, true, 0, 0, 0, 0},  // falls by the old count only
        {"a.b.c", 4, false, 4, 4, 4, 0},
        {"a", 2, true, 6, 4, 4, 0},       // a top-level path has no ancestors
    };
    for (const auto& s : steps) {
        m.SetInvoke(s.path, s.num, s.isAdd);
        EXPECT_EQ(Num("a"), s.a) << s.path << " " << s.num;
        EXPECT_EQ(Num("a.b"), s.ab) << s.path << " " << s.num;
        EXPECT_EQ(Num("a.b.c"), s.abc) << s.path << " " << s.num;
        EXPECT_EQ(Num("a.b.d"), s.abd) << s.path << " " << s.num;
    }
}

TEST_F(RedDotTest, NodesOnDemandNotificationOrderAndEmptyPieces) {
    std::vector<std::string> heard;
    auto record = RedDotManager::OnPointNumChange([&](RedDotNode& n) { heard.push_back(n.Path() + "=" + std::to_string(n.DotNum())); });
    // The path splits into "x", an empty piece and "y", giving the nodes "x", "x." and "x..y".
    // Empty pieces are kept, since dropping them would merge different paths.
    m.SetInvoke("x..y", 1);
    EXPECT_NE(m.Find("x."), nullptr);  // the first two pieces, the second one empty
    EXPECT_NE(m.Find("x"), nullptr);
    EXPECT_EQ(m.NodeCount(), 3);
    m.SetRedDotNodeCallback("x..y", record, nullptr);
    m.SetRedDotNodeCallback("x.", record, nullptr);
    m.SetRedDotNodeCallback("x", record, nullptr);
    // Binding itself calls the callback with the current count, so those three entries are cleared
    // before the order is measured.
    heard.clear();
    m.SetInvoke("x..y", 1);
    EXPECT_EQ(heard, (std::vector<std::string>{"x..y=2", "x.=2", "x=2"}));  // nearest parent first
    heard.clear();
    // The count is already 2, so the change is 0 and there is nothing to pass up. The node itself
    // is notified regardless of the difference.
    m.SetInvoke("x..y", 2, false);  // the same value: the node hears it, its ancestors do not
    EXPECT_EQ(heard, (std::vector<std::string>{"x..y=2"}));
}

TEST_F(RedDotTest, ViewsAndCallbacksBindShowAndReset) {
    m.SetInvoke("menu.mail", 4);
    auto view = MakeView("dot");
    int called = 0, lastNum = -1;
    m.SetRedDotNodeCallback("menu.mail", RedDotManager::OnPointNumChange([&](RedDotNode& n) {
                                ++called;
                                lastNum = n.DotNum();
                            }),
                            view);
    // No SetInvoke has run since the binding; this call came from the binding itself, which
    // reports the count of 4 set earlier.
    EXPECT_EQ(called, 1);
    EXPECT_EQ(lastNum, 4);
    EXPECT_TRUE(view->RedDotObj->ActiveSelf());
    EXPECT_EQ(view->RedDotNumText->text, "4");

    auto parentView = MakeView("parent");
    m.SetRedDotNodeCallback("menu", nullptr, parentView);  // binding shows the current total
    EXPECT_EQ(parentView->RedDotNumText->text, "4");
    m.SetInvoke("menu.mail", 0, false);
    EXPECT_FALSE(view->RedDotObj->ActiveSelf());
    EXPECT_EQ(view->RedDotNumText->text, "0");  // zero is written too
    EXPECT_EQ(parentView->RedDotNumText->text, "0");

    // A view whose objects are gone is skipped.
    engine::DestroyImmediate(view->RedDotNumText.Get());
    m.SetInvoke("menu.mail", 1);
    EXPECT_TRUE(view->RedDotObj->ActiveSelf());

    m.RemoveRedDotNodeCallback("menu.mail");
    m.SetInvoke("menu.mail", 1);
    // The three calls are the binding, the change to 0 and the change to 1. The later change to 2
    // came after the removal and still reached the total of "menu".
    EXPECT_EQ(called, 3);  // unbound: no more calls; counts stay
    EXPECT_EQ(Num("menu"), 2);
    m.RemoveRedDotNodeCallback("never.used");

    m.ResetData();
    // The total was 2 before the reset, so the bound view is written back to zero before the nodes
    // and their bindings are dropped.
    EXPECT_EQ(parentView->RedDotNumText->text, "0");
    EXPECT_EQ(m.NodeCount(), 0);
    m.SetInvoke("menu.mail", 3);
    EXPECT_EQ(parentView->RedDotNumText->text, "0");  // must bind again
    EXPECT_EQ(Num("menu"), 3);

    // A callback that resets the manager while it is being notified.
    bool armed = false;
    m.SetRedDotNodeCallback("menu.mail", RedDotManager::OnPointNumChange([&](RedDotNode&) {
                                if (armed) m.ResetData();
                            }),
                            nullptr);
    armed = true;
    // The callback drops the very node being notified. SetInvoke must therefore hold the path and
    // the change of 1 on its own, as it still passes them to the parent afterwards.
    m.SetInvoke("menu.mail", 1);
    EXPECT_EQ(m.NodeCount(), 1);  // the reset happened, then the parent update made "menu" anew
    EXPECT_EQ(Num("menu"), 1);
}

}  // namespace
