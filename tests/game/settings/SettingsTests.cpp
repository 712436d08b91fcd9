// The phone's settings, rename and account apps: switches and their stored options, vibration
// feedback, notifications without permission, names measured and checked against the sensitive
// words, the typed id of deletion, log-out offline; the sensitive-word table and legal links.
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "data/configurator/ConfigLoader.h"
#include "engine/io/Paths.h"
#include "engine/io/Resources.h"
#include "engine/io/Prefs.h"
#include "engine/l10n/Localization.h"
#include "engine/net/Reachability.h"
#include "engine/render/UrlOpener.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Button.h"
#include "foundation/components/WrappedSlider.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/ProfileRequests.h"
#include "game/app/LanguageList.h"
#include "game/app/ui/NotifyService.h"
#include "game/phone/PhoneService.h"
#include "game/settings/ui/LanguagePhone.h"
#include "game/app/ServerClock.h"
#include "game/app/GameData.h"
#include "game/app/RequestSender.h"
#include "game/app/UserStorage.h"
#include "game/kit/AudioController.h"
#include "game/app/GameOptions.h"
#include "game/account/ui/AccountDialog.h"
#include "game/settings/ui/SettingDialog.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "platform/DesktopAPI.h"
#include "platform/PlatformAPI.h"
#include "platform/account/LoginHelper.h"
#include "proto/game/request.pb.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "tests/ui/TapButton.h"

namespace {

using Com::Vantor::Platform::DesktopAPI;
using Com::Vantor::Platform::PlatformAPI;
using Vantor::Framework::Account::Core::LoginHelper;
using Switch = SettingDialog::Switch;

// Works the settings, rename, account and language dialogs through their buttons and reads what
// comes out: a stored option, a tip, a platform call, a web link or a request. Outgoing requests
// are parsed back into `sent`, permission queries wait until GrantPermission answers them one by
// one, and switches move while Run ticks a manual clock. The sensitive-word table is tested by
// itself and again as part of renaming. Most of this state sits in singletons and static hooks, so
// each test depends on SetUp to fill them and on TearDown to put them back.
std::shared_ptr<Core::Model::Social::SensitiveWordsCfg> Words(std::vector<std::string> words) {
    auto cfg = std::make_shared<Core::Model::Social::SensitiveWordsCfg>();
    cfg->words = std::make_shared<Core::Model::Social::SensitiveWordsData>();
    cfg->words->list = std::move(words);
    return cfg;
}

// The player, the recording platform and the data directory belong to a single test. The clock and
// the account hooks are borrowed, so their earlier values are kept here and returned.
class SettingsTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        // An earlier test's unanswered permission request would take this test's answer.
        NotifyService::Instance().permissionWaiters.clear();
        // The process id keeps test programs that run side by side out of each other's files.
        // Tests in one process share the name, which is why TearDown removes the directory.
        dir = std::filesystem::temp_directory_path() / ("settings-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        // The path comes first, because the preferences, the user storage and the options set up
        // next are to come from this empty directory and not from an earlier one.
        engine::Paths::SetPersistentDataPath(dir.string());
        engine::Prefs::ResetShared();
        UserStorage::SetUp(1);
        GameOptions::Instance().Load();
        desktop = std::make_shared<DesktopAPI>();
        PlatformAPI::SetAPI(desktop);
        engine::Localization::Clear();
        // The two places are filled with the limits of a name, so the tip the rename test expects
        // reads "4 to 12 letters".
        engine::Localization::SetText("en", "label_ui_toast_input_num", "{0} to {1} letters");
        engine::Localization::SetText("en", "tip_text_illegal", "Not allowed");
        engine::Localization::SetText("en", "LoginFailMsg", "No connection");
        engine::Localization::SetText("en", "Account_Delete_IDError", "Wrong id");
        TipManager::Reset();
        AudioController::Instance().played.clear();
        engine::UrlOpener::Clear();
        // Tests start online; the log-out test takes the connection away itself.
        engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
        GameData::Reset();
        auto login = std::make_shared<Vantor::Framework::Account::Core::Defines::LoginUserInfo>();
        // This id is what the account dialogs show as "ID:123" and what must be typed to delete
        // the account.
        login->userId = 123;
        LoginHelper::SaveUserInfo(login);
        ServerClock::Instance().SetServerTime(1'700'000'000);
        MessageSendOptions options;
        // Receives the bytes as they would go out. A failed ASSERT leaves only this lambda, so a
        // message that can't be parsed is not recorded and the test goes on with a reported
        // failure.
        options.OnSend = [this](const std::string& bytes) {
            ws_proto::Req req;
            ASSERT_TRUE(req.ParseFromString(bytes));
            sent.push_back(req);
        };
        RequestSender::Instance().SetOptions(options);
        // Two of the words hold characters with a meaning in regular expressions, so a table that
        // treated words as patterns would give itself away.
        SensitiveWords::SetTable(Words({"bad", "c++", "(x)"}));
        savedLogOut_ = AccountDialog::StartLogOut;
        savedDeletion_ = AccountDialog::StartDeletion;
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    }
    void TearDown() override {
        // Tests replace these hooks with lambdas that refer to their own local counters, so
        // leaving one in place would let a later call write to a variable that no longer exists.
        AccountDialog::StartLogOut = savedLogOut_;
        AccountDialog::StartDeletion = savedDeletion_;
        PhoneService::Instance().Reset();
        RequestSender::Instance().Reset();
        NotifyService::Instance().permissionWaiters.clear();
        // Null removes the test's words, after which the configuration's packaged table is used
        // again.
        SensitiveWords::SetTable(nullptr);
        LoginHelper::DeleteUserInfo();
        ServerClock::Instance().Reset();
        GameData::Reset();
        PlatformAPI::SetAPI(nullptr);
        // The player goes before the old clock returns, the reverse of the order in SetUp.
        player_.reset();
        engine::Time::SetClock(saved_);
        // The shared preferences are dropped before their directory is deleted, so the next test
        // does not meet values from this one.
        engine::Prefs::ResetShared();
        std::filesystem::remove_all(dir);
    }
    template <class T>
    void Register(const std::string& name, std::function<void(engine::GameObject&)> build) {
        engine::Template::Register("Dialog/" + name, [build](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            root.AddComponent<engine::ui::Canvas>();
            build(root);
        });
    }
    // Adding 0.5 rounds to the nearest whole number of ticks, so a quotient just below a whole
    // number does not lose one. 0.1 s gives 2 ticks and 0.5 s gives 10.
    void Run(double seconds) {
        for (int i = 0; i < int(seconds / 0.05 + 0.5); ++i) player_->Tick(0.05f);
    }
    size_t Vibrations() { return desktop->CallsNamed("Vibrate").size(); }
    // Answers just the oldest waiter, so a tap that asks twice needs two calls. The waiter is
    // copied and popped before it is resolved, and the short tick afterwards lets the code waiting
    // for it go on. With nobody waiting, the test is marked as failed and the helper returns
    // without an answer.
    void GrantPermission(bool granted) {
        ASSERT_FALSE(NotifyService::Instance().permissionWaiters.empty());
        auto waiter = NotifyService::Instance().permissionWaiters.front();
        NotifyService::Instance().permissionWaiters.pop_front();
        waiter.TrySetResult(granted);
        player_->Tick(0.01f);
    }
    template <class T>
    T* Top() {
        // Null when nothing is open or when the top dialog is of another type, so it also serves
        // to check that a dialog is gone.
        return dynamic_cast<T*>(DialogUtil::GetTopMostDialog());
    }

    std::filesystem::path dir;
    std::shared_ptr<DesktopAPI> desktop;
    // Kept in the order of sending; tests that look at one step clear it first.
    std::vector<ws_proto::Req> sent;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    std::function<void()> savedLogOut_, savedDeletion_;
};

TEST_F(SettingsTest, SensitiveWordsMatchLiterallyIgnoringCaseAndMask) {
    struct Case {
        const char* text;
        bool contains;
        const char* masked;
    };
    // The mask puts one star for each character of the match, so "c++" and "(x)" both become
    // "***". "cc fan" would match if the plus signs meant repetition, and the lone x at the end of
    // "(x) and x" would be masked if the brackets were a group.
    for (const Case& c : std::vector<Case>{{"a BaD day", true, "a *** day"},
                                            {"c++ fan", true, "*** fan"},
                                            {"cc fan", false, "cc fan"},
                                            {"(x) and x", true, "*** and x"},
                                            {"clean", false, "clean"}}) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(SensitiveWords::Contains(c.text), c.contains);
        EXPECT_EQ(SensitiveWords::Mask(c.text), c.masked);
    }
    // An empty table is still a table: it does not fall back to the packaged words the way null
    // does below.
    SensitiveWords::SetTable(Words({}));
    EXPECT_FALSE(SensitiveWords::Contains("anything"));  // an empty list matches nothing
    EXPECT_EQ(SensitiveWords::Mask("anything"), "anything");
    // Without a table of its own the configuration's packaged table is read.
    const auto savedLoader = ConfigLoader::AssetFileLoader;
    ConfigLoader::AssetFileLoader = [](const std::string& name) { return engine::Resources::LoadBytes(name); };
    SensitiveWords::SetTable(nullptr);
    EXPECT_TRUE(SensitiveWords::Contains("my BadWord here"));
    // SetUp's list holds "bad", which would match here, so the false result also shows that this
    // list is no longer in use.
    EXPECT_FALSE(SensitiveWords::Contains("bad word"));
    ConfigLoader::AssetFileLoader = savedLoader;
    EXPECT_EQ(LegalLinks::MakeLink("Terms", "https://t.example/"),
              "<color=#0076CF><link=\"https://t.example/\">Terms</link></color>");
}

TEST_F(SettingsTest, RenameMeasuresChecksWordsAndSendsOnlyANewName) {
    // Set before the dialog is shown, since showing it puts the current name on the page.
    GameData::User().social->nickname.SetValue("Old");
    auto* dialog = SettingRenameDialog::Build(engine::GameObject::Create("SettingRenameDialog"));
    dialog->ShowWithContext(nullptr);
    EXPECT_EQ(dialog->PlayerNameText->text, "Old");
    // Written as UTF-8 bytes, two for each letter. Each letter also measures 2, so six reach the
    // limit of 12 and a seventh makes 14.
    const std::string six = "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9";  // six of U+00E9
    struct Case {
        std::string name;
        int32_t measure;
        const char* toast;  // "" when accepted
    };
    // The cases stand at the edges: 4 and 12 pass, 3 and 14 are refused. "myBAdName" measures 9,
    // so its length is fine and the refusal comes from the word "bad", matched regardless of case.
    for (const Case& c : std::vector<Case>{{"abcd", 4, ""},
                                            {six, 12, ""},
                                            {"abc", 3, "4 to 12 letters"},
                                            {six + "\xC3\xA9", 14, "4 to 12 letters"},
                                            {"myBAdName", 9, "Not allowed"}}) {
        SCOPED_TRACE(c.name);
        TipManager::Reset();
        AudioController::Instance().played.clear();
        sent.clear();
        // Drops the request of the case before, which no server has answered. The send hook from
        // SetUp still applies afterwards, because this round's request reaches `sent`.
        RequestSender::Instance().Reset();
        EXPECT_EQ(SettingRenameDialog::Measure(c.name), c.measure);
        dialog->InputFieldCom->SetText(c.name);
        // Setting the text is not the whole of typing; ending the edit is what a player does by
        // leaving the field.
        dialog->InputFieldCom->EndEdit();
        ASSERT_TRUE(TapButton(dialog->GetGameObject(), "ContinueBtn"));
        // One tap makes one sound, and its name tells a refusal from an accepted name.
        ASSERT_EQ(AudioController::Instance().played.size(), 1u);
        // Tests the first character, so an empty string means the name is accepted.
        if (*c.toast) {
            EXPECT_EQ(TipManager::Shown, std::vector<std::string>{c.toast});
            EXPECT_EQ(AudioController::Instance().played[0].name, "SFX_UI_Button_Fail");
            EXPECT_TRUE(sent.empty());
        } else {
            EXPECT_TRUE(TipManager::Shown.empty());
            EXPECT_EQ(AudioController::Instance().played[0].name, "SFX_Pop_Bubble_Single_1");
            ASSERT_EQ(sent.size(), 1u);
            EXPECT_EQ(sent[0].sendmsgreq().event(), "user.update.name");
            // The outer message carries an event name and a serialised body, so the body has to be
            // parsed a second time to see the nickname.
            request::UserReq req;
            ASSERT_TRUE(req.ParseFromString(sent[0].sendmsgreq().data()));
            EXPECT_EQ(req.nickname(), c.name);
        }
        EXPECT_TRUE(dialog->IsAlive());  // open until the server changes the name
    }
    // The server's change of the nickname closes it.
    int closed = 0;
    // Held in a variable so the same delegate can be removed at the end. It refers to the local
    // counter and must not stay subscribed after the test.
    engine::Delegate<void(DialogBase*)> onClosed([&](DialogBase*) { ++closed; });
    DialogBase::onDialogClosed().Add(onClosed);
    // The dialog closes on the change of the stored nickname from "Old" to "abcd", not on the
    // sending of the request.
    GameData::User().social->nickname.SetValue("abcd");
    EXPECT_EQ(closed, 1);
    // The same name closes silently.
    auto* again = SettingRenameDialog::Build(engine::GameObject::Create("SettingRenameDialog"));
    again->ShowWithContext(nullptr);
    sent.clear();
    AudioController::Instance().played.clear();
    ASSERT_TRUE(TapButton(again->GetGameObject(), "ContinueBtn"));
    EXPECT_EQ(closed, 2);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(AudioController::Instance().played.empty());
    // The back button leaves without a request.
    auto* back = SettingRenameDialog::Build(engine::GameObject::Create("SettingRenameDialog"));
    back->ShowWithContext(nullptr);
    // A valid new name is fully entered first, so an empty `sent` shows that Back discards it.
    back->InputFieldCom->SetText("NewName");
    back->InputFieldCom->EndEdit();
    ASSERT_TRUE(TapButton(back->GetGameObject(), "BackBtn"));
    EXPECT_EQ(closed, 3);
    EXPECT_TRUE(sent.empty());
    DialogBase::onDialogClosed().Remove(onClosed);
}

TEST_F(SettingsTest, SwitchesFollowTheStoredOptions) {
    auto& o = GameOptions::Instance();
    // Stored before the dialog is built, so the first look at the switches already reflects it.
    o.SetQualityLevel(2);
    o.SetBgmOn(true);
    auto* dialog = SettingDialog::Build(engine::GameObject::Create("SettingDialog"));
    dialog->ShowWithContext(nullptr);
    EXPECT_EQ(dialog->SwitchValue(Switch::Quality), 1.0f);  // 2 shows as high
    // 95 is where the handle rests when a switch is on; the music switch ends at the same place
    // below.
    EXPECT_EQ(dialog->HandleX(Switch::Quality), 95.0f);
    EXPECT_EQ(dialog->SwitchValue(Switch::Music), 1.0f);
    // This test does not set the sound option, so the expected value is taken from whatever it
    // holds.
    EXPECT_EQ(dialog->SwitchValue(Switch::Sfx), o.sfxOn ? 1.0f : 0.0f);

    // The switch has two positions for the stored levels: from 2 it goes to 1, and from 1 to 3, so
    // 2 does not come back. The option changes with the tap itself, before the handle has had time
    // to move.
    dialog->SelectQualityBtnClick();
    EXPECT_EQ(o.QualityLevel(), 1);
    dialog->SelectQualityBtnClick();
    EXPECT_EQ(o.QualityLevel(), 3);
    Run(0.1);
    // Two quick taps on one switch: the switch ends where the stored option is.
    dialog->SelectMusicBtnClick();
    // Two ticks pass between the taps and ten after them, so anything left over from the first
    // move would have time to push the switch to the wrong end.
    Run(0.1);
    dialog->SelectMusicBtnClick();
    Run(0.5);
    EXPECT_TRUE(o.bgmOn);
    EXPECT_EQ(dialog->SwitchValue(Switch::Music), 1.0f);
    EXPECT_EQ(dialog->HandleX(Switch::Music), 95.0f);
    EXPECT_EQ(dialog->SwitchValue(Switch::Quality), 1.0f);
}

TEST_F(SettingsTest, VibrationOnPulsesOnceOffNot) {
    // Starting from off makes the first tap the one that turns vibration on.
    GameOptions::Instance().SetVibrateOn(false);
    auto* dialog = SettingDialog::Build(engine::GameObject::Create("SettingDialog"));
    dialog->ShowWithContext(nullptr);
    dialog->SelectVibrateBtnClick();
    ASSERT_EQ(Vibrations(), 1u);
    // The platform call is recorded with its arguments as text, hence the string.
    EXPECT_EQ(desktop->CallsNamed("Vibrate")[0].args[0], "50");
    dialog->SelectVibrateBtnClick();
    // The count has not grown, so turning vibration off gives no pulse.
    EXPECT_EQ(Vibrations(), 1u);
    EXPECT_FALSE(GameOptions::Instance().vibrateOn);
}

TEST_F(SettingsTest, NotificationsMoveOnlyWithPermission) {
    CommonMsgDialog::RegisterTemplate();
    auto* dialog = SettingDialog::Build(engine::GameObject::Create("SettingDialog"));
    dialog->ShowWithContext(nullptr);
    // This tap queues two permission queries, which is why two answers follow it.
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "NotifyBtn"));
    // Refused: the switch stays and the player is led to the system's permission request.
    GrantPermission(false);
    GrantPermission(false);
    Run(0.5);
    // The stored option and the shown switch are checked separately, since a refusal must leave
    // both off.
    EXPECT_FALSE(GameOptions::Instance().notifyOn);
    EXPECT_EQ(dialog->SwitchValue(Switch::Notify), 0.0f);
    auto* ask = Top<CommonMsgDialog>();
    ASSERT_NE(ask, nullptr);
    ask->OnPositiveBtnClick();
    EXPECT_EQ(desktop->CallsNamed("CheckPermissionNotify").size(), 1u);
    // The refusal did not lock the button: a second tap asks again and this time gets the
    // permission.
    ASSERT_TRUE(TapButton(dialog->GetGameObject(), "NotifyBtn"));
    GrantPermission(true);
    GrantPermission(true);
    EXPECT_EQ(Top<CommonMsgDialog>(), nullptr);  // granted: nothing to ask
    Run(0.5);
    EXPECT_TRUE(GameOptions::Instance().notifyOn);
    EXPECT_EQ(dialog->SwitchValue(Switch::Notify), 1.0f);
    dialog->BtnPrivacyClick();
    dialog->BtnDiscord();
    // The privacy and the Discord button open one link each.
    EXPECT_EQ(engine::UrlOpener::Opened().size(), 2u);
}

// Without the permission the notify switch does not move; the tap shows the way to it: the
// system's own question the first time, the system's settings afterwards.
TEST_F(SettingsTest, TheNotifySwitchWithoutPermissionShowsTheWayToIt) {
    // A known text lets the test recognise the permission prompt by what it says.
    engine::Localization::SetText("en", "label_notification_enable", "Turn notifications on");
    engine::Template::Register(CommonMsgDialog::kTemplate, [](engine::GameObject& root) { CommonMsgDialog::Build(root); });
    auto* settings = SettingDialog::Build(engine::GameObject::Create("SettingDialog"));
    settings->ShowWithContext(nullptr);
    // The rounds depend on the order. The preferences are fresh, so the first prompt leads to the
    // system's question, and the key stored on the way sends the second to the settings page.
    for (const char* call : {"CheckPermissionNotify", "OpenSettingNotify"}) {
        SCOPED_TRACE(call);
        ASSERT_TRUE(TapButton(settings->GetGameObject(), "NotifyBtn"));
        GrantPermission(false);  // the background check's question
        GrantPermission(false);  // the switch's own
        Run(0.5);
        auto* box = Top<CommonMsgDialog>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->msgTxt->text, "Turn notifications on");
        // The key is already 1 when the box appears, before its button is pressed.
        EXPECT_EQ(engine::Prefs::Shared().GetInt(NotifyService::kAskedKey), 1);
        ASSERT_TRUE(TapButton(box->GetGameObject(), "Box/Positive"));
        EXPECT_EQ(desktop->CallsNamed(call).size(), 1u);
        // Compared with this box rather than with null, because the point is that the answered
        // prompt is gone.
        EXPECT_NE(Top<CommonMsgDialog>(), box);
        EXPECT_FALSE(GameOptions::Instance().notifyOn);
        EXPECT_EQ(settings->SwitchValue(Switch::Notify), 0.0f);
    }
    // Two taps met four answers and the queue is empty, so each tap asks exactly twice and the
    // presses in the box ask nothing more.
    EXPECT_TRUE(NotifyService::Instance().permissionWaiters.empty());
}

TEST_F(SettingsTest, AccountDeletionNeedsTheExactId) {
    int deletions = 0;
    // Counts instead of deleting, and shows exactly when the dialogs hand over.
    AccountDialog::StartDeletion = [&] { ++deletions; };
    // The settings page's account button opens the account dialog in bind mode.
    auto* settings = SettingDialog::Build(engine::GameObject::Create("SettingDialog"));
    ASSERT_TRUE(TapButton(settings->GetGameObject(), "AccountBtn"));
    auto* account = Top<AccountDialog>();
    ASSERT_NE(account, nullptr);
    EXPECT_EQ(account->userId->text, "ID:123");
    EXPECT_TRUE(account->bottomPanel->ActiveSelf());
    ASSERT_TRUE(TapButton(account->GetGameObject(), "bottomPanel/Delete"));
    auto* typed = Top<AccountDeleteDialog>();
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->userIdText->text, "ID:123");
    // The first three would all read as 123 if turned into a number, so refusing them shows that
    // the id is compared as text, with no trimming.
    for (const char* wrong : {" 123", "0123", "123 ", ""}) {
        typed->inputFrame->SetText(wrong);
        ASSERT_TRUE(TapButton(typed->GetGameObject(), "Delete"));
        EXPECT_EQ(Top<AccountDeleteDialog>(), typed) << wrong;
    }
    // The clock is not ticked between the four wrong tries, so they all fall within the time in
    // which a repeated tip is held back.
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"Wrong id"});  // one toast: repeats within 2 s
    typed->inputFrame->SetText("123");
    ASSERT_TRUE(TapButton(typed->GetGameObject(), "Delete"));
    // The right id opens one more question and deletes nothing yet.
    auto* confirm = Top<AccountDeleteConfirmDialog>();
    ASSERT_NE(confirm, nullptr);
    // Cancel leaves the account; the path again and confirm hands the deletion over.
    ASSERT_TRUE(TapButton(confirm->GetGameObject(), "Cancel"));
    // Cancel goes back past the typing dialog, so the id has to be typed again on the next try.
    EXPECT_EQ(Top<AccountDialog>(), account);
    EXPECT_EQ(deletions, 0);
    ASSERT_TRUE(TapButton(account->GetGameObject(), "bottomPanel/Delete"));
    Top<AccountDeleteDialog>()->inputFrame->SetText("123");
    ASSERT_TRUE(TapButton(Top<AccountDeleteDialog>()->GetGameObject(), "Delete"));
    ASSERT_TRUE(TapButton(Top<AccountDeleteConfirmDialog>()->GetGameObject(), "Confirm"));
    EXPECT_EQ(deletions, 1);
    EXPECT_EQ(Top<AccountDialog>(), account);

    // Without a saved record every id is refused and none is shown.
    LoginHelper::DeleteUserInfo();
    ASSERT_TRUE(TapButton(account->GetGameObject(), "bottomPanel/Delete"));
    auto* blind = Top<AccountDeleteDialog>();
    ASSERT_NE(blind, nullptr);
    EXPECT_FALSE(blind->userIdText->GetGameObject()->ActiveSelf());
    // Zero is tried because a missing record could be mistaken for a user id of 0; it must be
    // refused like the others.
    blind->inputFrame->SetText("0");
    ASSERT_TRUE(TapButton(blind->GetGameObject(), "Delete"));
    EXPECT_EQ(Top<AccountDeleteDialog>(), blind);
    EXPECT_EQ(deletions, 1);
}

TEST_F(SettingsTest, AccountLogOutOfflineAndTipsMode) {
    int logouts = 0, closes = 0;
    AccountDialog::StartLogOut = [&] { ++logouts; };
    // Tips mode hides the log-out and delete buttons; the close runs OnClose once.
    auto* tips = AccountDialog::Open(AccountDialogMode::Tips, [&] { ++closes; });
    ASSERT_NE(tips, nullptr);
    EXPECT_FALSE(tips->bottomPanel->ActiveSelf());
    // The tap helper reports false here, so a hidden button can't be pressed by its path either.
    EXPECT_FALSE(TapButton(tips->GetGameObject(), "bottomPanel/LogOut"));
    EXPECT_FALSE(TapButton(tips->GetGameObject(), "bottomPanel/Delete"));
    ASSERT_TRUE(TapButton(tips->GetGameObject(), "Close"));
    EXPECT_EQ(closes, 1);
    // Nothing was opened beneath this dialog, so closing it leaves none.
    EXPECT_EQ(DialogUtil::GetTopMostDialog(), nullptr);

    auto* account = AccountDialog::Open(AccountDialogMode::Bind, [&] { ++closes; });
    ASSERT_NE(account, nullptr);
    // Offline, the tap shows the tip and stops there: the log-out hook is not called and the
    // account dialog stays open, which is why `closes` is still 1.
    engine::Reachability::Set(engine::NetworkReachability::NotReachable);
    ASSERT_TRUE(TapButton(account->GetGameObject(), "bottomPanel/LogOut"));
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"No connection"});
    EXPECT_EQ(logouts, 0);
    EXPECT_EQ(closes, 1);
    // Online with the phone up: the phone goes down with the interface back, then the log-out.
    auto& phone = PhoneService::Instance();
    phone.Reset();
    std::vector<bool> slides;
    // Replaces the slide of the game's interface with a record of its argument; false means that
    // the interface comes back.
    phone.slideInterface = [&](bool hide) { slides.push_back(hide); };
    phone.isShown = true;
    engine::Reachability::Set(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    ASSERT_TRUE(TapButton(account->GetGameObject(), "bottomPanel/LogOut"));
    EXPECT_FALSE(phone.isShown);
    // Exactly one slide, and it brings the interface back; none hides it.
    EXPECT_EQ(slides, std::vector<bool>{false});
    EXPECT_EQ(logouts, 1);
    // The successful log-out also closes the account dialog, so its OnClose runs and brings the
    // count to 2.
    EXPECT_EQ(closes, 2);
}

// The language page: the offered languages with the current one marked; a pick switches, closes
// every dialog and tells the screens; a code not offered changes nothing.
TEST_F(SettingsTest, TheLanguagePageSwitchesOnlyToAnOfferedLanguage) {
    // The page announces the new language over the event bus, so the test needs one in place
    // before anything is picked.
    auto* busObject = engine::GameObject::Create("Bus");
    auto* bus = busObject->AddComponent<EngineEventBus>();
    busObject->AddComponent<EventBusObj>()->MyEventBus = engine::Ref<EngineEventBus>(bus);
    int changes = 0;
    // The handler is kept in a variable because the same one has to be handed to Unsubscribe.
    EventHandler<EventChangeLanguage> onChange([&changes](const EventChangeLanguage&) { ++changes; });
    bus->Subscribe<EventChangeLanguage>(onChange);
    auto& languages = LanguageList::Instance().Languages;
    // The language list is a singleton, so it is emptied here and again at the end. The order of
    // the two entries is the order of the rows.
    languages.Clear();
    languages.Set("en", "English");
    languages.Set("fr", "Francais");
    // The current language must be set before the page opens, since the page marks its row.
    engine::Localization::SetLanguage("en");
    PhoneService::Instance().Reset();

    auto* dialog = SettingDialog::Build(engine::GameObject::Create("SettingDialog"));
    dialog->ShowWithContext(nullptr);
    // Opened only so that there is a dialog for the language change to close.
    dialog->BtnAccountClick();
    ASSERT_NE(Top<AccountDialog>(), nullptr);
    engine::GameObject* item = dialog->GetTransform()->Find("LanguageBtn")->GetGameObject();
    item->GetComponent<engine::ui::Button>()->onClick.Invoke();
    // The page lives on the phone's own dialog stack, so Top(), which asks DialogUtil, would not
    // find it.
    auto* page = dynamic_cast<LanguagePhone*>(PhoneService::Instance().dialogStack.FindByType("LanguagePhone"));
    ASSERT_NE(page, nullptr);
    auto rows = page->languagePanel->ShownRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_TRUE(rows[0]->ShowsSelected());  // English, the current one
    EXPECT_FALSE(rows[1]->ShowsSelected());
    // Picking the marked row announces nothing, so screens are not redrawn for no change.
    rows[0]->OnClick();  // the current language: nothing
    EXPECT_EQ(changes, 0);
    rows[1]->OnClick();
    EXPECT_EQ(engine::Localization::CurrentLanguage(), "fr");
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(Top<AccountDialog>(), nullptr);  // every dialog closed

    // "FR" differs from the offered "fr" only in case and is refused, so codes are compared
    // exactly.
    for (const char* code : {"xx", "", "FR"}) {
        EXPECT_FALSE(SettingDialog::ChangeLanguage(code)) << code;
        EXPECT_EQ(engine::Localization::CurrentLanguage(), "fr");
    }
    EXPECT_EQ(changes, 1);
    // The handler refers to the local counter, so it is taken off while the bus still exists.
    bus->Unsubscribe<EventChangeLanguage>(onChange);
    languages.Clear();
    PhoneService::Instance().Reset();
    // Destroyed at once, so the next test does not come upon this bus.
    engine::DestroyImmediate(busObject);
}

}  // namespace
