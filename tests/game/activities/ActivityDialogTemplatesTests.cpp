// The road's dialogs come from the packaged template data when no code registered them: every
// packaged file registers its one dialog, each builds with its parts wired and its buttons
// calling their handlers, and names that are not plain dialog names find nothing.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/TemplateData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"
#include "game/kit/ui/ActivityGuideDialog.h"
#include "game/battlepass/ui/BattlePassDialog.h"
#include "game/battlepass/ui/BattlePassPanel.h"
#include "game/battlepass/ui/BattlePassPayDialog.h"
#include "game/battlepass/ui/BattlePassPrivileges.h"
#include "game/harvestbattle/ui/GamePlayDialog.h"
#include "game/harvestbattle/ui/HarvestDialog.h"
#include "game/harvestbattle/ui/HarvestSettlementDialog.h"
#include "game/harvestbattle/ui/RankingListDialog.h"
#include "game/account/ui/EmailLoginDialog.h"
#include "game/account/ui/LoginGroupDialog.h"
#include "game/activities/ui/ActivityDialogTemplates.h"
#include "game/gacha/ui/CaptureGachaScene.h"

namespace {

// Instantiates a packaged dialog (read again: another suite may have registered a code form).
engine::GameObject* Build(const std::string& name) {
    // Install comes before the lookup so that the packaged data can be turned into components. A
    // null result means the name has no packaged dialog; otherwise the caller owns the object and
    // has to destroy it.
    ActivityDialogTemplates::Install();
    if (!ActivityDialogTemplates::LoadPackaged(name.c_str())) return nullptr;
    return engine::Instantiate(name);
}

// Two routes are checked for each file: the text is registered directly and its errors are
// inspected, then Build finds the same file again by name. The first registered name must match
// the file name, since a lookup by name relies on that.
TEST(ActivityDialogTemplatesTest, EveryPackagedDialogRegistersItsOwnNameWithoutErrors) {
    ActivityDialogTemplates::Install();
    const auto folder = std::filesystem::path(engine::Paths::ResourcesPath()) / "Dialog";
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        // Files with other extensions in the folder are passed over and not counted.
        if (entry.path().extension() != ".json") continue;
        ++files;
        const std::string name = "Dialog/" + entry.path().stem().string();
        const auto r = engine::TemplateData::RegisterFromJson(engine::File::ReadAllText(entry.path().string()));
        ASSERT_FALSE(r.registered.empty()) << entry.path();
        EXPECT_EQ(r.registered.front(), name) << entry.path();  // then the parts it alone uses
        EXPECT_TRUE(r.errors.empty()) << (r.errors.empty() ? "" : r.errors[0]);
        auto* go = Build(name);
        ASSERT_NE(go, nullptr) << name;
        EXPECT_NE(go->GetComponent<DialogBase>(), nullptr) << name;
        // The object is destroyed inside the loop so that dialogs do not pile up while the next
        // file is built.
        engine::DestroyImmediate(go);
    }
    // The lower bound keeps the test from passing on an empty or nearly empty folder, where the
    // loop would check little or nothing.
    EXPECT_GE(files, 16);
}

TEST(ActivityDialogTemplatesTest, ThePassDialogsBuildFromThePackagedDataWithTheirPartsWired) {
    ActivityDialogTemplates::Install();
    // The passes of activity types 7 and 13 (ActivityBpUtils names their dialogs by type).
    for (const char* type : {"7", "13"}) {
    const std::string pass = std::string("Dialog/BattlePassDialog_") + type;
    const std::string pay = std::string("Dialog/BattlePassPayDialog_") + type;
    const std::string privileges = std::string("Dialog/BattlePassPrivilegesDialog_") + type;
    for (const auto& name : {pass, pay, privileges}) {
        // Another suite may have registered a code form under this name: read the data again.
        ASSERT_TRUE(ActivityDialogTemplates::LoadPackaged(name.c_str())) << name;
        ASSERT_TRUE(engine::Template::IsRegistered(name)) << name;
    }

    auto* passGo = engine::Instantiate(pass);
    auto* dialog = passGo->GetComponent<BattlePassDialog>();
    ASSERT_NE(dialog, nullptr);
    // The panel reference is dereferenced on the next line, so a missing link has to stop the test
    // here.
    ASSERT_TRUE(dialog->battlePassPanel);
    const BattlePassPanel& panel = *dialog->battlePassPanel;
    for (const auto* text : {panel.levelText.Get(), panel.progText.Get(), panel.titleText.Get(), panel.countDownText.Get()})
        EXPECT_NE(text, nullptr);
    EXPECT_TRUE(panel.levelSliderIcon);
    EXPECT_TRUE(panel.panelCanvasGroup);
    // As built, before data is applied, the panel stands in the state of a pass that is not
    // activated: the activated part is hidden and the activate part is visible.
    ASSERT_TRUE(panel.activated);
    EXPECT_FALSE(panel.activated->ActiveSelf());
    EXPECT_TRUE(panel.activate->ActiveSelf());

    auto* payGo = engine::Instantiate(pay);
    ASSERT_NE(payGo->GetComponent<BattlePassPayDialog>(), nullptr);
    EXPECT_TRUE(payGo->GetComponent<BattlePassPayDialog>()->timeDown);

    auto* privilegesGo = engine::Instantiate(privileges);
    auto* intro = privilegesGo->GetComponent<BattlePassPrivilegesDialog>();
    ASSERT_NE(intro, nullptr);
    // Both pass types carry five introduction entries, so a change to one type's data alone fails
    // here.
    EXPECT_EQ(intro->introContent.size(), 5u);
    for (auto* go : {passGo, payGo, privilegesGo}) engine::DestroyImmediate(go);
    }
}

TEST(ActivityDialogTemplatesTest, ThePassGuidesAndTheMiniGameDialogsBuildWithTheirPartsWired) {
    // A case pairs a packaged name with a check of that dialog's own links. The loop below does
    // the building and destroying, so a new dialog needs just one more row.
    struct Case {
        const char* name;
        std::function<void(engine::GameObject&)> check;
    } cases[] = {
        {"Dialog/ArenaBpGuideDialog_13",
         [](engine::GameObject& go) {
             auto* d = go.GetComponent<ActivityGuideDialog>();
             EXPECT_TRUE(d->title && d->continueText && d->maskImage);
             EXPECT_EQ(d->arrowContent.size(), 2u);
             ASSERT_EQ(d->introContent.size(), 3u);
             // The introduction entries are plain objects; the icon and the text are reached
             // through the IntroductionItem component on them.
             for (const auto& intro : d->introContent) {
                 auto* item = intro->GetComponent<IntroductionItem>();
                 ASSERT_NE(item, nullptr);
                 EXPECT_TRUE(item->icon && item->text);
                 EXPECT_FALSE(intro->ActiveSelf());  // each pops in when its turn comes
             }
         }},
        {"Dialog/GamePlayDialog", [](engine::GameObject& go) { EXPECT_TRUE(go.GetComponent<GamePlayDialog>()->ScrollContent); }},
        {"Dialog/RankingListDialog", [](engine::GameObject& go) { EXPECT_TRUE(go.GetComponent<RankingListDialog>()->playBtn); }},
        {"Dialog/PlayGameLoadingDialog",
         [](engine::GameObject& go) {
             auto* d = go.GetComponent<PlayGameLoadingDialog>();
             EXPECT_TRUE(d->tips);
             ASSERT_EQ(d->loadingImages.size(), 3u);
             for (const auto& image : d->loadingImages) EXPECT_TRUE(image);
         }},
        {"Dialog/HarvestDialog",
         [](engine::GameObject& go) {
             auto* d = go.GetComponent<HarvestDialog>();
             // The links have different types, so they are turned into bools first and one loop
             // can check the six of them.
             for (bool set : {bool(d->exitBtn), bool(d->countDown), bool(d->count), bool(d->timeText), bool(d->rank), bool(d->propRoot)})
                 EXPECT_TRUE(set);
             // A link to the object is not enough for the exit to work: the same object must also
             // carry the Button that receives the click.
             EXPECT_NE(d->exitBtn->GetComponent<engine::ui::Button>(), nullptr);
         }},
        {"Dialog/HarvestExitConfirmDialog", [](engine::GameObject& go) { EXPECT_NE(go.GetComponent<HarvestExitConfirmDialog>(), nullptr); }},
        {"Dialog/HarvestSettlementDialog",
         [](engine::GameObject& go) {
             auto* d = go.GetComponent<HarvestSettlementDialog>();
             for (bool set : {bool(d->infoPercent), bool(d->point), bool(d->playerRank), bool(d->TimeOut), bool(d->GameOver)})
                 EXPECT_TRUE(set);
             // The time-out part must start hidden, or it would be visible as soon as the
             // settlement opens.
             EXPECT_FALSE(d->TimeOut->ActiveSelf());
         }},
    };
    for (const auto& c : cases) {
        auto* go = Build(c.name);
        ASSERT_NE(go, nullptr) << c.name;
        // An ASSERT that fails inside a check returns from the lambda alone, so the object is
        // still destroyed on the next line. The null test above is needed because the check takes
        // a reference.
        c.check(*go);
        engine::DestroyImmediate(go);
    }
}

class DataLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The clock in use is kept before the Player is made with its manual clock, so that
        // TearDown can put it back.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::Localization::Clear();
        engine::Localization::SetText("en", "label_bad_network", "Bad network");
        TipManager::Reset();
        // Services is static and outlives a test, so it is emptied here and again in TearDown.
        LoginGroupDialog::Services = {};
        LoginGroupDialog::Services.IsNetworkReachable = [] { return true; };
        // The flag is read when the dialog asks, so a test can change play between two dialogs
        // without installing the service again.
        LoginGroupDialog::Services.IsPlayServicesAvailable = [this] { return play; };
        // The captured this lives in the lambda object and not in the coroutine frame, so the
        // function has to stay in Services while a login runs. The parameter kind is copied into
        // the frame.
        LoginGroupDialog::Services.Login = [this](AuthType kind) -> engine::Task<bool> {
            logins.push_back(kind);
            co_return true;
        };
        LoginGroupDialog::Services.RestartAfterLogin = [] {};
    }
    void TearDown() override {
        // The dialogs go first, while the services and the Player they may still use exist. The
        // clock is restored last, after the Player is gone.
        for (auto* go : made) engine::DestroyImmediate(go);
        LoginGroupDialog::Services = {};
        EmailLoginDialog::EmailLogin = nullptr;
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    // Made objects are noted for TearDown, so a test that stops early at an ASSERT still gets them
    // destroyed.
    engine::GameObject* Make(const std::string& name) {
        made.push_back(Build(name));
        return made.back();
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    std::vector<engine::GameObject*> made;
    std::vector<AuthType> logins;
    bool play = false;
};

TEST_F(DataLoginTest, TheLoginChoicesButtonsStartTheirLoginsAndAHiddenOneNothing) {
    for (bool withPlay : {false, true}) {
        // The flag is set before the dialog is built and initialised, because the visibility of
        // the Google button follows it. The recorded logins are cleared so that the second round
        // does not include the first.
        play = withPlay;
        logins.clear();
        auto* go = Make("Dialog/LoginGroupDialog");
        ASSERT_NE(go, nullptr);
        auto* dialog = go->GetComponent<LoginGroupDialog>();
        dialog->Init();
        // The three buttons are clicked whether visible or not. Without play services just the
        // guest login may start; with them Google and then Guest do, in click order. Apple stays
        // hidden in both rounds.
        dialog->google->Click();
        dialog->apple->Click();
        dialog->guest->Click();
        player_->Tick(0.01f);
        const auto expected = withPlay ? std::vector<AuthType>{AuthType::Google, AuthType::Guest} : std::vector<AuthType>{AuthType::Guest};
        EXPECT_EQ(logins, expected) << withPlay;
        EXPECT_EQ(dialog->google->GetGameObject()->ActiveSelf(), withPlay);
        EXPECT_FALSE(dialog->apple->GetGameObject()->ActiveSelf());
    }
}

TEST_F(DataLoginTest, TheEmailDialogsConfirmButtonRequestsTheCodeAndItsCellsFollowTheInput) {
    std::vector<std::string> requested;
    EmailLoginDialog::EmailLogin = [&requested](std::string address) -> engine::Task<int32_t> {
        requested.push_back(address);
        co_return 200;
    };
    auto* go = Make("Dialog/EmailLoginDialog");
    ASSERT_NE(go, nullptr);
    auto* dialog = go->GetComponent<EmailLoginDialog>();
    auto context = std::make_shared<EmailLoginContext>();
    context->Submit = [](std::string, std::string) -> engine::Task<void> { co_return; };
    dialog->ShowWithContext(context);
    player_->Tick(0.01f);
    dialog->panelCode->email->SetText("a@b.co.uk");
    // The button is found by its path and clicked, rather than calling the handler directly, so
    // the link stored in the packaged data is part of the test.
    go->GetTransform()->Find("PanelCode/Confirm")->GetGameObject()->GetComponent<engine::ui::Button>()->Click();
    // The request is a coroutine and the change of panel follows it, so a few frames are run
    // before the result is checked.
    for (int i = 0; i < 3; ++i) player_->Tick(0.01f);
    EXPECT_EQ(requested, std::vector<std::string>{"a@b.co.uk"});
    auto* verify = dialog->panelVerify.Get();
    ASSERT_TRUE(verify->GetGameObject()->ActiveSelf());
    // The newly activated panel gets one frame before text is entered.
    player_->Tick(0.01f);
    verify->verifyInput->SetText("12");
    std::vector<std::string> cells;
    for (const auto& cell : verify->verifyTexts) cells.push_back(cell->text);
    // The input is spread over six cells, one character per cell, and the cells beyond the text
    // are empty: "12" fills two and leaves four.
    EXPECT_EQ(cells, (std::vector<std::string>{"1", "2", "", "", "", ""}));
}

TEST(ActivityDialogTemplatesTest, OnlyPlainDialogNamesAreLookedUp) {
    ActivityDialogTemplates::Install();
    // The first name has the right form but no file. The others break the form itself: nothing
    // after the prefix, no prefix, steps to a parent folder, or a different folder.
    for (const char* name : {"Dialog/NoSuchDialog_7", "Dialog/", "BattlePassDialog_7", "Dialog/../DialogConfig/ActivitiesDialogConfig",
                             "Dialog/../../etc/passwd", "Other/BattlePassDialog_7"})
        EXPECT_FALSE(ActivityDialogTemplates::LoadPackaged(name)) << name;
}

TEST(ActivityDialogTemplatesTest, EachStartInOneProcessFindsTheDialogsAndTemplatesBuiltInCode) {
    // Code-built templates, one read from data through the resolver, and one the capture machine
    // registers when first named.
    const std::vector<std::string> names = {"GachaWrapping_4", "Dialog/SettingDialog", "AppItem",
                                            "Dialog/BattlePassDialog_7", CaptureGachaScene::kTemplate,
                                            std::string(CaptureGachaScene::kCapsulePrefix) + "4"};
    // The second round matters most: registrations end with a Player, so Install has to make them
    // again for the next one in the same process.
    for (int start = 1; start <= 2; ++start) {
        SCOPED_TRACE(start);
        // The Player is local to the loop body and is destroyed at the end of a round, which is
        // what separates one start from the next.
        engine::Player player;
        ActivityDialogTemplates::Install();
        for (const auto& name : names) EXPECT_TRUE(engine::Template::IsRegistered(name)) << name;
    }
    EXPECT_FALSE(engine::Template::IsRegistered("GachaWrapping_4"));  // gone with the last Player
}

}  // namespace
