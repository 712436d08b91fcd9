// The clan search field's looks and its two owner actions.
#include <gtest/gtest.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/social/ui/SearchBar.h"

namespace {

using engine::GameObject;

// Builds a search bar by hand from a field, a placeholder and a cancel button, and records its two
// callbacks in searches and cleared.
class SearchBarTest : public ::testing::Test {
protected:
    void SetUp() override {
        auto* root = GameObject::Create("SearchBar");
        field = GameObject::Create("Field", root->GetTransform())->AddComponent<engine::ui::InputField>();
        bar = root->AddComponent<SearchBar>();
        // The references and callbacks are wired before Init, which already puts the tip key into
        // the placeholder text.
        bar->inputGuildNameField = engine::Ref<engine::ui::InputField>(field);
        bar->inputPlaceHolder = engine::Ref<GameObject>(GameObject::Create("Placeholder", root->GetTransform()));
        bar->placeholderText = engine::Ref<engine::ui::Text>(bar->inputPlaceHolder->AddComponent<engine::ui::Text>());
        bar->cancelSearchButton = engine::Ref<GameObject>(GameObject::Create("Cancel", root->GetTransform()));
        bar->OnSearch = [this](const std::string& t) { searches.push_back(t); };
        bar->OnSearchCleared = [this] { ++cleared; };
        bar->Init("label_ui_input_guild_search_tip");
    }
    engine::Player player{std::make_shared<engine::ManualClock>()};
    engine::ui::InputField* field = nullptr;
    SearchBar* bar = nullptr;
    std::vector<std::string> searches;
    int cleared = 0;
};

TEST_F(SearchBarTest, SearchOnlyOnPressAndClearedOnceAfterASearch) {
    EXPECT_FALSE(bar->SearchPressable());
    EXPECT_EQ(bar->placeholderText->text, "label_ui_input_guild_search_tip");
    // A click on an empty field must not reach the owner.
    bar->OnSearchClick();
    EXPECT_TRUE(searches.empty());
    // Typed and deleted without a search: nothing.
    field->SetText("oak");
    EXPECT_TRUE(bar->SearchPressable());
    EXPECT_TRUE(bar->cancelSearchButton->ActiveSelf());
    field->SetText("");
    EXPECT_EQ(cleared, 0);
    EXPECT_TRUE(searches.empty());
    // A search, then the text deleted: cleared once; a second emptying calls nothing.
    field->SetText("oak");
    // Typing alone reported nothing; only this click hands the text over. It also makes the next
    // emptying count as the end of a search.
    bar->OnSearchClick();
    EXPECT_EQ(searches, std::vector<std::string>{"oak"});
    field->SetText("");
    EXPECT_EQ(cleared, 1);
    // The first emptying used up the search. This text was never searched for, so deleting it
    // leaves the count at 1.
    field->SetText("o");
    field->SetText("");
    EXPECT_EQ(cleared, 1);
}

// ClearText is the way for the owner to empty the field without being called back.
TEST_F(SearchBarTest, ClearTextIsSilentAndResetsTheSearch) {
    field->SetText("oak");
    bar->OnSearchClick();
    bar->ClearText();
    EXPECT_EQ(cleared, 0);
    EXPECT_EQ(field->text(), "");
    // ClearText has also forgotten the search for "oak". If it had not, deleting "elm", which was
    // never searched for, would be reported as a cleared search.
    field->SetText("elm");
    field->SetText("");
    EXPECT_EQ(cleared, 0);
    // Focus hides the placeholder; leaving an empty field shows it.
    field->Select();
    // Focus alone decides here, as the field is still empty.
    EXPECT_FALSE(bar->inputPlaceHolder->ActiveSelf());
    field->Deselect();
    EXPECT_TRUE(bar->inputPlaceHolder->ActiveSelf());
}

}  // namespace
