// Option lists: the current option marked, a pick of another one handed to the caller (then
// the dialog closes), a pick of the current one ignored.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/OptionDialog.h"
#include "game/settings/ui/LanguagePhone.h"
#include "ui/UiFixture.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

using engine::GameObject;

// Feeds a list of three languages to the option panel, to a single row and to the two dialogs that
// hold such a panel. A click goes from the row to the panel, which drops it if the code is the
// current one and otherwise passes it to OnSelect; a dialog around the panel then closes. The
// picks land in a vector owned by the test, so the tests can tell a click that was ignored from
// one that was handed on. Flush runs before the dialog checks, so a close set off by a click has
// taken effect by then.
class OptionDialogTest : public uitest::UiFixture {
protected:
    static OptionContext Languages(std::vector<std::string>* picks) {
        OptionContext data;
        // The middle entry is the current one, so an unmarked row is checked on both sides of it.
        data.Selected = "de";
        data.Entries = {{"en", "English"}, {"de", "Deutsch"}, {"fr", "Francais"}};
        // Holds a bare pointer: the vector must live as long as the panel can still be clicked.
        data.OnSelect = [picks](const std::string& code) { picks->push_back(code); };
        return data;
    }
};

TEST_F(OptionDialogTest, RowsMarkTheCurrentOptionAndOnlyAnotherOneIsPicked) {
    std::vector<std::string> picks;
    OptionPanel* panel = OptionPanel::Build(*GameObject::Create("Panel", canvas_->GetTransform()));
    panel->Init(Languages(&picks));
    const auto rows = panel->ShownRows();
    ASSERT_EQ(rows.size(), 3u);
    std::vector<std::string> names;
    std::vector<bool> marked;
    for (auto* r : rows) {
        names.push_back(r->text->text);
        marked.push_back(r->ShowsSelected());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"English", "Deutsch", "Francais"}));
    EXPECT_EQ(marked, (std::vector<bool>{false, true, false}));
    panel->OnRowClick("de");
    EXPECT_TRUE(picks.empty());
    // Goes in through the row, while the call above enters at the panel: this also proves that the
    // row passes on its own code, "fr".
    rows[2]->OnClick();  // the row's button
    EXPECT_EQ(picks, std::vector<std::string>{"fr"});
    // A shorter list reuses the rows and hides the extra one.
    OptionContext two = Languages(&picks);
    two.Entries.pop_back();
    panel->Init(two);
    ASSERT_EQ(panel->ShownRows().size(), 2u);
    // The same object, not an equal one: a second Init fills the existing rows. The third row is
    // switched off but not destroyed, so the old pointer can still be read.
    EXPECT_EQ(panel->ShownRows()[0], rows[0]);
    EXPECT_FALSE(rows[2]->GetGameObject()->ActiveSelf());
}

TEST_F(OptionDialogTest, ARowShowsTheFirstPictureOnlyForTheCurrentOption) {
    auto* go = GameObject::Create("Row", canvas_->GetTransform());
    auto* row = go->AddComponent<OptionDialogItem>();
    row->image = engine::Ref<engine::ui::Image>(go->AddComponent<engine::ui::Image>());
    row->sprites = {std::make_shared<engine::ui::Sprite>(), std::make_shared<engine::ui::Sprite>()};
    // Whether a row is current is asked of this function; the entry itself carries only the code
    // and the name.
    auto current = [](const std::string& code) { return code == "de"; };
    row->Bind({{"de", "Deutsch"}, current});
    EXPECT_EQ(row->image->sprite, row->sprites[0]);
    row->Bind({{"en", "English"}, current});
    EXPECT_EQ(row->image->sprite, row->sprites[1]);
    row->sprites.pop_back();  // one picture only: left as it is
    row->Bind({{"de", "Deutsch"}, current});
    // The last bind left the second picture on the image. Now "de" is current, but with a single
    // picture the row does not switch, so the image still differs from sprites[0].
    EXPECT_NE(row->image->sprite, row->sprites[0]);
}

TEST_F(OptionDialogTest, ThePickRunsTheCallersActionThenClosesTheDialog) {
    OptionDialog::RegisterTemplate();
    std::vector<std::string> picks;
    auto context = std::make_shared<OptionDialogContext>();
    context->Title = "Language";
    context->Options = Languages(&picks);
    auto* dialog = DialogUtil::ShowDialog<OptionDialog>(context);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->titleText->text, "Language");
    dialog->languagePanel->OnRowClick("de");  // the current one: stays open
    Flush();
    EXPECT_TRUE(DialogUtil::IsDialogShowing(typeid(OptionDialog)));
    dialog->languagePanel->OnRowClick("en");
    Flush();
    // Exactly one pick: the earlier click on "de" kept the dialog open and must not have reached
    // the caller either.
    EXPECT_EQ(picks, std::vector<std::string>{"en"});
    EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(OptionDialog)));
}

TEST_F(OptionDialogTest, TheLanguagePhoneClosesAfterAPickAndOnEitherBackButton) {
    LanguagePhone::RegisterTemplate();
    std::vector<std::string> picks;
    enum class Way { Pick, Back, PhoneBack };
    // Each way out gets a fresh dialog, as the one before it has closed. All three must close the
    // phone, but only the pick may reach the caller; both back buttons leave picks empty.
    for (Way way : {Way::Pick, Way::Back, Way::PhoneBack}) {
        SCOPED_TRACE(int(way));
        picks.clear();
        auto context = std::make_shared<LanguagePhoneContext>();
        context->Options = Languages(&picks);
        auto* phone = DialogUtil::ShowDialog<LanguagePhone>(context);
        ASSERT_NE(phone, nullptr);
        ASSERT_EQ(phone->languagePanel->ShownRows().size(), 3u);
        phone->languagePanel->OnRowClick("de");  // the current one
        Flush();
        EXPECT_TRUE(DialogUtil::IsDialogShowing(typeid(LanguagePhone)));
        if (way == Way::Pick) phone->languagePanel->OnRowClick("fr");
        if (way == Way::Back) phone->BackBtnClick();
        if (way == Way::PhoneBack) phone->OnAppBackButton();
        Flush();
        EXPECT_EQ(picks, way == Way::Pick ? std::vector<std::string>{"fr"} : std::vector<std::string>{});
        EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(LanguagePhone)));
    }
}

}  // namespace
