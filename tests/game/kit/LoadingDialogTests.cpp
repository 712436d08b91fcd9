// The loading blocker: one at a time through ShowLoading, out of the dialog stack, closed by
// HideLoading; hiding without one does nothing.
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/ui/Graphic.h"
#include "game/kit/ui/LoadingDialog.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

class LoadingDialogTest : public ::testing::Test {
protected:
    void SetUp() override { DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>()); }
    void TearDown() override {
        LoadingDialog::HideLoading();
        DialogUtil::CloseAll();
        player.Tick(0.016f);
    }
    engine::Player player{std::make_shared<engine::ManualClock>()};
};

TEST_F(LoadingDialogTest, ShowingTwiceShowsOneAndHidingClosesIt) {
    LoadingDialog::HideLoading();  // nothing shown: nothing happens
    EXPECT_FALSE(LoadingDialog::current);

    LoadingDialog::ShowLoading();
    LoadingDialog* shown = LoadingDialog::current.Get();
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->loadingObj->ActiveSelf());
    EXPECT_TRUE(shown->blackBg->GetGameObject()->ActiveSelf());
    EXPECT_EQ(DialogUtil::GetTopMostDialog(), nullptr);  // out of the stack
    LoadingDialog::ShowLoading();
    EXPECT_EQ(LoadingDialog::current.Get(), shown);

    engine::Ref<LoadingDialog> watch(shown);
    LoadingDialog::HideLoading();
    player.Tick(0.016f);
    EXPECT_FALSE(watch);
    EXPECT_FALSE(LoadingDialog::current);

    // Closed by someone else: the next ShowLoading shows a new one.
    LoadingDialog::ShowLoading();
    ASSERT_TRUE(LoadingDialog::current);
    engine::Ref<LoadingDialog> second = LoadingDialog::current;
    second->Close();
    player.Tick(0.016f);
    EXPECT_FALSE(second);
    LoadingDialog::ShowLoading();
    EXPECT_TRUE(LoadingDialog::current);
}

}  // namespace
