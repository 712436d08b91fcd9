// The avatar choice: the face in use marked, save offered only for another pick, a save handing
// the last pick over once, a close handing nothing.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/settings/ui/AvatarSelectDialog.h"
#include "ui/UiFixture.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

// Opens the avatar dialog on three faces with "b" in use, picks cells by calling their click
// handlers and reads back the marks, the two buttons and the saved faces. Every saved face is
// appended to the test's own list, so a missing, doubled or wrong save shows in its contents.
// Closing finishes in Flush, which must run before asking whether the dialog is still showing.
class AvatarSelectDialogTest : public uitest::UiFixture {
protected:
    // The save callback keeps the pointer, so the list must live as long as the dialog can still
    // save.
    AvatarSelectDialog* Open(std::vector<std::string>* saved) {
        AvatarSelectDialog::RegisterTemplates();
        engine::Template::Register(AvatarSelectDialog::kTemplate,
                                   [](engine::GameObject& root) { AvatarSelectDialog::Build(root, true); });
        auto context = std::make_shared<AvatarSelectContext>();
        context->CurrentFace = "b";
        context->Faces = {"a", "b", "c"};
        context->OnSave = [saved](const std::string& face) { saved->push_back(face); };
        return DialogUtil::ShowDialog<AvatarSelectDialog>(context);
    }
    // One flag per cell in the order of Faces. Comparing the whole list also catches two cells
    // marked at once.
    static std::vector<bool> Marks(AvatarSelectDialog* d) {
        std::vector<bool> out;
        for (const auto& c : d->Cells()) out.push_back(c->selected->ActiveSelf());
        return out;
    }
};

TEST_F(AvatarSelectDialogTest, SaveIsOfferedOnlyForAnotherFace) {
    std::vector<std::string> saved;
    AvatarSelectDialog* d = Open(&saved);
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->Cells().size(), 3u);
    EXPECT_EQ(Marks(d), (std::vector<bool>{false, true, false}));
    // static_cast checks nothing at run time: this holds only while the dialog builds its cells as
    // AvatarSelectItemClan.
    EXPECT_EQ(static_cast<AvatarSelectItemClan*>(d->Cells()[2].Get())->clanAvatarFrame->Face(), "c");
    EXPECT_FALSE(d->saveBtn->ActiveSelf());
    EXPECT_TRUE(d->saveCloseBtn->ActiveSelf());
    d->Cells()[0]->OnItemClick();
    EXPECT_EQ(Marks(d), (std::vector<bool>{true, false, false}));
    EXPECT_TRUE(d->saveBtn->ActiveSelf());
    EXPECT_FALSE(d->saveCloseBtn->ActiveSelf());
    // Save depends on the pick differing from the face in use, not on whether anything was tapped.
    d->Cells()[1]->OnItemClick();  // back to the face in use
    EXPECT_FALSE(d->saveBtn->ActiveSelf());
    EXPECT_TRUE(d->saveCloseBtn->ActiveSelf());
}

TEST_F(AvatarSelectDialogTest, SavingHandsTheLastPickOnceAndClosingNothing) {
    std::vector<std::string> saved;
    AvatarSelectDialog* d = Open(&saved);
    ASSERT_NE(d, nullptr);
    d->Cells()[0]->OnItemClick();
    // Replaces the pick of "a", which must not reach the callback.
    d->Cells()[2]->OnItemClick();
    d->SaveBtnClick();
    Flush();
    EXPECT_EQ(saved, std::vector<std::string>{"c"});
    EXPECT_FALSE(DialogUtil::IsDialogShowing(typeid(AvatarSelectDialog)));
    // Uses the same list again, so finding just "c" at the end proves that closing with "a" picked
    // added nothing.
    AvatarSelectDialog* again = Open(&saved);
    ASSERT_NE(again, nullptr);
    again->Cells()[0]->OnItemClick();
    again->SaveCloseBtnClick();
    Flush();
    EXPECT_EQ(saved, std::vector<std::string>{"c"});
}

}  // namespace
