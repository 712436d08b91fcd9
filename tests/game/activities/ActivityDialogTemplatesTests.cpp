// The battle pass's dialogs come from the packaged template data when no code registered them:
// each one builds with its parts wired, opens through the dialog stack, and names that are not
// plain dialog names find nothing.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/ui/Text.h"
#include "game/features/battle_pass/BattlePassDialog.h"
#include "game/features/battle_pass/BattlePassPanel.h"
#include "game/features/battle_pass/BattlePassPayDialog.h"
#include "game/features/battle_pass/BattlePassPrivileges.h"
#include "game/views/activity/ActivityDialogTemplates.h"

namespace {

TEST(ActivityDialogTemplatesTest, ThePassDialogsBuildFromThePackagedDataWithTheirPartsWired) {
    ActivityDialogTemplates::Install();
    // The pass of activity type 7 (ActivityBpUtils names its dialogs by type).
    const std::string pass = "Dialog/BattlePassDialog_7";
    const std::string pay = "Dialog/BattlePassPayDialog_7";
    const std::string privileges = "Dialog/BattlePassPrivilegesDialog_7";
    for (const auto& name : {pass, pay, privileges}) {
        // Another suite may have registered a code form under this name: read the data again.
        ASSERT_TRUE(ActivityDialogTemplates::LoadPackaged(name.c_str())) << name;
        ASSERT_TRUE(engine::Template::IsRegistered(name)) << name;
    }

    auto* passGo = engine::Instantiate(pass);
    auto* dialog = passGo->GetComponent<BattlePassDialog>();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(dialog->battlePassPanel);
    const BattlePassPanel& panel = *dialog->battlePassPanel;
    for (const auto* text : {panel.levelText.Get(), panel.progText.Get(), panel.titleText.Get(), panel.countDownText.Get()})
        EXPECT_NE(text, nullptr);
    EXPECT_TRUE(panel.levelSliderIcon);
    EXPECT_TRUE(panel.panelCanvasGroup);
    ASSERT_TRUE(panel.activated);
    EXPECT_FALSE(panel.activated->ActiveSelf());
    EXPECT_TRUE(panel.activate->ActiveSelf());

    auto* payGo = engine::Instantiate(pay);
    ASSERT_NE(payGo->GetComponent<BattlePassPayDialog>(), nullptr);
    EXPECT_TRUE(payGo->GetComponent<BattlePassPayDialog>()->timeDown);

    auto* privilegesGo = engine::Instantiate(privileges);
    auto* intro = privilegesGo->GetComponent<BattlePassPrivilegesDialog>();
    ASSERT_NE(intro, nullptr);
    EXPECT_EQ(intro->introContent.size(), 5u);
    for (auto* go : {passGo, payGo, privilegesGo}) engine::DestroyImmediate(go);
}

TEST(ActivityDialogTemplatesTest, OnlyPlainDialogNamesAreLookedUp) {
    ActivityDialogTemplates::Install();
    for (const char* name : {"Dialog/NoSuchDialog_7", "Dialog/", "BattlePassDialog_7", "Dialog/../DialogConfig/ActivitiesDialogConfig",
                             "Dialog/../../etc/passwd", "Other/BattlePassDialog_7"})
        EXPECT_FALSE(ActivityDialogTemplates::LoadPackaged(name)) << name;
}

}  // namespace
