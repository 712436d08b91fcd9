// The pooled interface items: exactly the items asked for are shown, in the order made, the rest
// hidden and reused later; items destroyed from outside are made again; a template without the
// item's component falls back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/core/TemplateRegistry.h"
#include "game/app/UiItemPool.h"
#include "ui/UiFixture.h"

namespace {

// Stands in for a real item. The origin tells a test which path made the row: "code" from Built,
// "template" from the registered builder, and empty when the pool had to add the component itself.
class Row : public engine::Behaviour {
public:
    std::string origin;
};

class UiItemPoolTest : public uitest::UiFixture {
protected:
    // The template is registered by name outside the fixture, so it has to be taken out here or a
    // later test would still find it.
    void TearDown() override {
        engine::UnregisterTemplate(kTemplate);
        UiFixture::TearDown();
    }
    static constexpr const char* kTemplate = "Test/PoolRow";
    static Row* Built(engine::Transform* parent) {
        Row* row = engine::GameObject::Create("Built", parent)->AddComponent<Row>();
        row->origin = "code";
        return row;
    }
    engine::Transform* Parent() const { return canvas_->GetTransform(); }
    size_t ActiveChildren() const {
        size_t n = 0;
        // ActiveSelf counts as 0 or 1, and only direct children of the canvas are looked at. The
        // sum is therefore the number of items shown, not the number the pool holds.
        for (int i = 0; i < Parent()->ChildCount(); ++i) n += Parent()->GetChild(i)->GetGameObject()->ActiveSelf();
        return n;
    }
};

TEST_F(UiItemPoolTest, EachShowingTakesExactlyItsItemsAndReusesTheRest) {
    UiItemPool<Row> pool(&Built);
    struct Case {
        size_t take;
        size_t made;  // items the pool holds after the showing
    };
    std::vector<Row*> first;
    // The cases share one pool, so the order matters: made is the largest take so far. Taking 3, 1
    // and 0 leaves three items, 5 grows the pool to five, and 2 leaves it at five.
    for (const Case& c : {Case{3, 3}, Case{1, 3}, Case{0, 3}, Case{5, 5}, Case{2, 5}}) {
        const std::vector<Row*> rows = pool.TakeMany(c.take, Parent());
        EXPECT_EQ(rows.size(), c.take);
        EXPECT_EQ(pool.Taken(), rows);
        EXPECT_EQ(pool.Count(), c.made);
        EXPECT_EQ(ActiveChildren(), c.take) << c.take;
        // Filled by the first case alone, with three rows. Later cases are compared over the
        // shorter of the two lists, so the showing of five checks its first three rows.
        if (first.empty()) first = rows;
        // Reused in the order they were made.
        for (size_t i = 0; i < rows.size() && i < first.size(); ++i) EXPECT_EQ(rows[i], first[i]);
    }
    pool.HideAll();
    EXPECT_TRUE(pool.Taken().empty());
    EXPECT_EQ(ActiveChildren(), 0u);
    EXPECT_EQ(pool.Take(Parent()), first[0]);
}

TEST_F(UiItemPoolTest, AnItemDestroyedFromOutsideIsMadeAgainAndDestroyAllEmptiesThePool) {
    UiItemPool<Row> pool(&Built);
    std::vector<Row*> rows = pool.TakeMany(3, Parent());
    // rows[1] is dangling from here on. The pool has to drop the item by itself, before any frame
    // has run.
    engine::DestroyImmediate(rows[1]->GetGameObject());
    EXPECT_EQ(pool.Taken(), (std::vector<Row*>{rows[0], rows[2]}));
    Row* made = pool.Take(Parent());  // the live ones stay taken: a new one
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, rows[0]);
    EXPECT_NE(made, rows[2]);
    EXPECT_EQ(pool.Count(), 3u);
    // The replacement goes to the end of the order instead of filling the gap, so the row made
    // last comes third.
    EXPECT_EQ(pool.TakeMany(3, Parent()), (std::vector<Row*>{rows[0], rows[2], made}));

    // The Ref turns false once its object is destroyed, which a raw pointer could not show. The
    // tick gives any deferred destruction a frame to finish before the children are counted.
    engine::Ref<Row> kept(rows[0]);
    pool.DestroyAll();
    Tick();
    EXPECT_FALSE(kept);
    EXPECT_EQ(pool.Count(), 0u);
    EXPECT_EQ(Parent()->ChildCount(), 0);
}

TEST_F(UiItemPoolTest, ATemplateGivesTheItemsAndFallsBackWithoutItsComponent) {
    struct Case {
        const char* name;
        bool registered;
        bool hasRow;
        bool fallback;
        const char* origin;  // "" for no item
    };
    const Case cases[] = {
        {"the template's own row", true, true, true, "template"},
        {"a template without a row, with a fallback", true, false, true, "code"},
        {"a template without a row, no fallback: one is added", true, false, false, "added"},
        {"no template, with a fallback", false, false, true, "code"},
        {"no template, no fallback: nothing", false, false, false, ""},
    };
    for (const Case& c : cases) {
        // Without this the template of the case before would still be found, and the two cases
        // without a template would test nothing.
        engine::UnregisterTemplate(kTemplate);
        if (c.registered)
            engine::Template::Register(kTemplate, [has = c.hasRow](engine::GameObject& root) {
                if (has) root.AddComponent<Row>()->origin = "template";
            });
        UiItemPool<Row> pool(kTemplate, c.fallback ? UiItemPool<Row>::Factory(&Built) : nullptr);
        Row* row = pool.Take(Parent());
        if (*c.origin == '\0') {
            EXPECT_EQ(row, nullptr) << c.name;
            EXPECT_EQ(pool.Count(), 0u) << c.name;
        } else {
            ASSERT_NE(row, nullptr) << c.name;
            // An empty origin means neither Built nor the builder touched the row. In the third
            // case the copy has no row and there is no factory, so the pool adds a bare one, read
            // here as "added".
            EXPECT_EQ(row->origin.empty() ? "added" : row->origin, c.origin) << c.name;
            EXPECT_EQ(row->GetTransform()->Parent(), Parent()) << c.name;
        }
        pool.DestroyAll();
        Tick();
        EXPECT_EQ(Parent()->ChildCount(), 0) << c.name;
    }
    // A template held by reference: its copies, a row added where the copy has none.
    engine::Template::Register(kTemplate, [](engine::GameObject&) {});
    UiItemPool<Row> held(engine::Template::Get(kTemplate));
    Row* row = held.Take(Parent());
    ASSERT_NE(row, nullptr);
    // The suffix shows that the pool hands out a copy and not the template object itself.
    EXPECT_EQ(row->GetGameObject()->Name(), std::string(kTemplate) + "(Clone)");
}

}  // namespace
