// The language chooser: a toggle per registered language with the current one on; confirming
// the current language changes nothing, another one switches to it and closes the dialogs.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/settings/ui/LanguageDialog.h"
#include "ui/UiFixture.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

// Sets up two languages with English current, then picks toggles in the chooser and confirms or
// closes it. The chosen code stays in the dialog until it is confirmed; just then does the global
// language change. Since that language is shared by the whole process, the fixture remembers the
// one it found and puts it back. Closing is finished by Flush, so the checks on open dialogs come
// after it.
class LanguageDialogTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        previous_ = engine::Localization::CurrentLanguage();
        engine::Localization::AddLanguage("en", "English");
        engine::Localization::AddLanguage("de", "Deutsch");
        engine::Localization::SetText("en", "k", "en");
        engine::Localization::SetText("de", "k", "de");
        // Set after both languages are added, and before any dialog opens, since the dialog takes
        // its first selection from the current language.
        engine::Localization::SetLanguage("en");
        LanguageDialog::RegisterTemplate();
    }
    void TearDown() override {
        engine::Localization::SetLanguage(previous_);
        UiFixture::TearDown();
    }
    std::string previous_;
};

TEST_F(LanguageDialogTest, TheCurrentLanguageIsOnAndConfirmingItChangesNothing) {
    auto* dialog = DialogUtil::ShowDialog<LanguageDialog>(nullptr);
    ASSERT_NE(dialog, nullptr);
    int on = 0;
    // Each toggle adds 0 or 1, so the sum tells that exactly one is on, not merely that English
    // is.
    for (const auto& t : dialog->Toggles()) on += t->isOn();
    EXPECT_EQ(on, 1);
    EXPECT_EQ(dialog->selectedCode, "en");
    dialog->OnConfirmClick();
    // Flushed before the check, so a close still under way would be seen as a missing dialog.
    Flush();
    EXPECT_TRUE(DialogUtil::IsDialogShowing(typeid(LanguageDialog)));
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "en");
}

TEST_F(LanguageDialogTest, ConfirmingAnotherLanguageSwitchesAndClosesEveryDialog) {
    auto* dialog = DialogUtil::ShowDialog<LanguageDialog>(nullptr);
    ASSERT_NE(dialog, nullptr);
    engine::ui::Toggle* german = nullptr;
    // Finds the German toggle as the one that is off. With more languages registered, several
    // would be off and the loop would keep the last of them.
    for (const auto& t : dialog->Toggles())
        if (!t->isOn()) german = t.Get();
    ASSERT_NE(german, nullptr);
    german->OnClick();
    EXPECT_EQ(dialog->selectedCode, "de");
    // Switching German on must have switched English off, so the sum is still one.
    int on = 0;
    for (const auto& t : dialog->Toggles()) on += t->isOn();
    EXPECT_EQ(on, 1);
    dialog->OnConfirmClick();
    Flush();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "de");
    // Checks the whole stack rather than this dialog's type, since a change of language closes
    // whatever is open.
    EXPECT_TRUE(DialogUtil::Stack().empty());
}

// Leaves through the close button, without confirming a choice.
TEST_F(LanguageDialogTest, TheCloseButtonClosesTheDialog) {
    auto* dialog = DialogUtil::ShowDialog<LanguageDialog>(nullptr);
    ASSERT_NE(dialog, nullptr);
    dialog->closeButton->Click();
    Flush();
    EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(LanguageDialog)));
}

}  // namespace
