// The tab bar: looks and heights of the buttons, pages shown through their canvas groups, an
// index outside either array, buttons without a selected label, uneven arrays.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TabButtonHub.h"

namespace {

// Build makes a hub with any mix of buttons and pages. Their callbacks append to inits and events,
// and Look reduces a button to a short string, so tests can compare order and appearance as plain
// text.
class TabButtonHubTest : public ::testing::Test {
protected:
    // A hub with `buttons` buttons (the first `withSelectText` of them with a selected label) and
    // `pages` pages.
    void Build(int buttons, int pages, int withSelectText = 99) {
        // Build does not remove an earlier hub, so a test that builds more than once must destroy
        // the root in between.
        root = engine::GameObject::Create("Tabs");
        hub = root->AddComponent<TabButtonHub>();
        // Position carries the meaning: sprite 0 is for a normal button and sprite 1 for the
        // selected one.
        hub->buttonSprites = {std::make_shared<engine::ui::Sprite>(), std::make_shared<engine::ui::Sprite>()};
        hub->buttonSprites[0]->name = "tab_normal";
        hub->buttonSprites[1]->name = "tab_selected";
        hub->heightDefault = 80;
        hub->heightSelected = 100;
        for (int i = 0; i < buttons; ++i) {
            auto* go = engine::GameObject::Create("Tab" + std::to_string(i));
            // The button is put under the root before its component is added, since it finds its
            // hub on the parent.
            go->GetTransform()->SetParent(root->GetTransform(), false);
            auto* tab = go->AddComponent<TabButton>();
            tab->bgImage = engine::Ref<engine::ui::Image>(go->AddComponent<engine::ui::Image>());
            tab->defaultText = engine::Ref<engine::ui::Text>(Child(go, "Default")->AddComponent<engine::ui::Text>());
            // The default of 99 is above every button count used here, so all buttons get a
            // selected label. Passing 0 gives none, and selectText stays unset.
            if (i < withSelectText)
                tab->selectText = engine::Ref<engine::ui::Text>(Child(go, "Selected")->AddComponent<engine::ui::Text>());
            // Buttons and pages write to the same list, so the order between the two groups can be
            // checked too.
            tab->onInit.AddListener([this, i] { inits.push_back("tab" + std::to_string(i)); });
            hub->tabs.emplace_back(tab);
        }
        for (int i = 0; i < pages; ++i) {
            auto* go = Child(root, "Page" + std::to_string(i));
            auto* page = go->AddComponent<TabContent>();
            page->canvasGroup = engine::Ref<engine::ui::CanvasGroup>(go->AddComponent<engine::ui::CanvasGroup>());
            page->onInit.AddListener([this, i] { inits.push_back("page" + std::to_string(i)); });
            page->onSelect.AddListener([this, i] { events.push_back("select" + std::to_string(i)); });
            page->onUnSelect.AddListener([this, i] { events.push_back("unselect" + std::to_string(i)); });
            hub->contents.emplace_back(page);
        }
    }
    static engine::GameObject* Child(engine::GameObject* parent, const std::string& name) {
        auto* go = engine::GameObject::Create(name);
        go->GetTransform()->SetParent(parent->GetTransform(), false);
        return go;
    }
    // The root is null when a test has already destroyed it.
    void TearDown() override {
        if (root) engine::DestroyImmediate(root);
    }
    TabButton* Tab(int i) { return hub->tabs[size_t(i)].Get(); }
    TabContent* Page(int i) { return hub->contents[size_t(i)].Get(); }
    // Gives the sprite name, the height and the label state, such as "tab_selected 100 selected".
    // A missing sprite reads "none", and a button without a selected label has no third word.
    std::string Look(int i) {
        auto* tab = Tab(i);
        const float h = engine::ui::RectTransform::Of(tab->GetGameObject())->sizeDelta.y;
        std::string look = tab->bgImage->sprite ? tab->bgImage->sprite->name : "none";
        look += " " + std::to_string(int(h));
        // Counts as selected only when the selected label is fully opaque and the default one
        // fully transparent; any other mix reads "default".
        if (tab->selectText)
            look += tab->selectText->color.a == 1.0f && tab->defaultText->color.a == 0.0f ? " selected" : " default";
        return look;
    }

    engine::GameObject* root = nullptr;
    TabButtonHub* hub = nullptr;
    std::vector<std::string> inits, events;
};

TEST_F(TabButtonHubTest, InitRunsButtonsThenPagesAndSelectShowsOnePage) {
    Build(3, 3);
    hub->Init();
    EXPECT_EQ(inits, (std::vector<std::string>{"tab0", "tab1", "tab2", "page0", "page1", "page2"}));
    // Init runs the callbacks but selects nothing, so the index is still -1.
    EXPECT_EQ(hub->SelectedIndex(), -1);
    hub->Select(1);
    EXPECT_EQ(hub->SelectedIndex(), 1);
    EXPECT_EQ(Look(0), "tab_normal 80 default");
    EXPECT_EQ(Look(1), "tab_selected 100 selected");
    EXPECT_EQ(Look(2), "tab_normal 80 default");
    // Select goes through the pages in index order and tells each one its state, so pages 0 and 2
    // get an unselect although neither was selected before.
    EXPECT_EQ(events, (std::vector<std::string>{"unselect0", "select1", "unselect2"}));
    // Pages are hidden through their canvas group alone, which must also stop blocking raycasts,
    // or a hidden page would catch input meant for the shown one.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Page(i)->Shown(), i == 1) << i;
        EXPECT_EQ(Page(i)->canvasGroup->blocksRaycasts, i == 1) << i;
        EXPECT_TRUE(Page(i)->GetGameObject()->ActiveSelf()) << "pages are never deactivated";
    }
    // The button's hub was found on its parent and its width kept.
    EXPECT_EQ(Tab(1)->ButtonHub(), hub);
    EXPECT_EQ(engine::ui::RectTransform::Of(Tab(1)->GetGameObject())->sizeDelta.x, 100.0f);
}

// Each case makes two selections on a new hub. The index follows the pages: with 3 buttons and 2
// pages, selecting 2 highlights the third button but leaves the index at 0, while with 1 button
// and 3 pages it moves to 2. An index outside both arrays deselects everything and keeps the old
// index.
TEST_F(TabButtonHubTest, EdgeCases) {
    struct Case {
        const char* name;
        int buttons, pages, withSelectText;
        int first, then;  // two selections
        int selected;     // SelectedIndex after both
        std::vector<bool> shown;
        std::vector<std::string> looks;
    };
    const std::vector<Case> cases = {
        {"outside the arrays keeps the index", 2, 2, 99, 0, 5, 0, {false, false},
         {"tab_normal 80 default", "tab_normal 80 default"}},
        {"negative index", 2, 2, 99, 1, -1, 1, {false, false}, {"tab_normal 80 default", "tab_normal 80 default"}},
        {"no selected label: picture and height only", 2, 2, 0, 0, 1, 1, {false, true}, {"tab_normal 80", "tab_selected 100"}},
        {"more buttons than pages", 3, 2, 99, 0, 2, 0, {false, false},
         {"tab_normal 80 default", "tab_normal 80 default", "tab_selected 100 selected"}},
        {"more pages than buttons", 1, 3, 99, 0, 2, 2, {false, false, true}, {"tab_normal 80 default"}},
    };
    for (const auto& c : cases) {
        Build(c.buttons, c.pages, c.withSelectText);
        hub->Select(c.first);
        hub->Select(c.then);
        EXPECT_EQ(hub->SelectedIndex(), c.selected) << c.name;
        for (int i = 0; i < c.pages; ++i) EXPECT_EQ(Page(i)->Shown(), c.shown[size_t(i)]) << c.name << " page " << i;
        for (int i = 0; i < c.buttons; ++i) EXPECT_EQ(Look(i), c.looks[size_t(i)]) << c.name << " button " << i;
        engine::DestroyImmediate(root);
        // Cleared so that TearDown does not destroy the last hub a second time.
        root = nullptr;
    }
}

TEST_F(TabButtonHubTest, ExitHidesTheShownPageAndKeepsTheIndex) {
    Build(2, 2);
    // The index is still -1 here, so Exit has no page to leave and sends no event.
    hub->Exit();
    EXPECT_TRUE(events.empty()) << "nothing selected yet: nothing to leave";
    // A page is visible from the start; only a Select or an Exit hides it.
    EXPECT_TRUE(Page(0)->Shown());
    hub->Select(1);
    // Drops the events of Select(1), leaving only what Exit sends.
    events.clear();
    hub->Exit();
    EXPECT_EQ(events, (std::vector<std::string>{"unselect1"}));
    EXPECT_FALSE(Page(1)->Shown());
    // The index survives Exit, so the hub still knows which page was open last.
    EXPECT_EQ(hub->SelectedIndex(), 1);
}

TEST_F(TabButtonHubTest, ButtonSpritesFromAShortListGiveNone) {
    Build(1, 1);
    // Only the normal sprite is left, so the selected button finds none at position 1. Its height
    // and label still change.
    hub->buttonSprites.resize(1);
    hub->Select(0);
    EXPECT_EQ(Look(0), "none 100 selected");
    // SelectButtons takes any index. No button matches 3, so the only one returns to its normal
    // look, whose sprite is still in the list.
    hub->SelectButtons(3);
    EXPECT_EQ(Look(0), "tab_normal 80 default");
}

}  // namespace
