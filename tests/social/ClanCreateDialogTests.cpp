// Clan creation and settings: validation, the creation cost and the requests.
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "social/framework/DefaultSocialRequest.h"
#include "game/kit/ui/TipManager.h"
#include "game/social/ProfileRequests.h"
#include "game/app/LanguagePack.h"
#include "game/kit/ui/SocialWidgets.h"
#include "game/social/ui/ClanCreateDialog.h"
#include "game/social/ui/ClanMainPanel.h"
#include "game/social/ui/ClanRecPanel.h"
#include "game/items/ui/PurchaseCostViews.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"
#include "model/SocialMail.h"
#include "proto/game/request.pb.h"
#include "proto/general_proto_msg.pb.h"
#include "social/SocialStoreFixture.h"
#include "social/clan/ClanConfig.h"
#include "game/kit/ui/OptionDialog.h"
#include "game/settings/ui/AvatarSelectDialog.h"
#include "tests/ui/TapButton.h"

namespace {

using namespace social_test;
using engine::GameObject;

// Exercises clan creation and clan settings from the bare editor view up to dialogs opened by real
// button taps. The fixture supplies a configuration, a banned word, the owned amounts and hooks
// that record requests and top-up offers, so a test changes one of these and checks the outcome.
// An editor works on two copies of the settings, Initial and Edited, and validation and the
// setters act on the edited one. Tests that open dialogs start the dialog pipeline first and then
// look at the topmost dialog.
class ClanCreateDialogTest : public SocialStoreFixture {
protected:
    void SetUp() override {
        SocialStoreFixture::SetUp();
        TipManager::Reset();
        config = std::make_shared<Core::Model::Social::SocialGroupCfg>();
        // Both ends are allowed: names of 3 and 12 characters pass, names of 2 and 13 fail.
        config->clanNameLimit = {3, 12};
        config->clanNotificationLimit = {0, 120};
        // Two costs, 100 of id 1 and 50 of id 2. The amounts in held match them exactly, so
        // creation is affordable unless a test lowers one.
        for (auto [join, num] : {std::pair{1, 100}, std::pair{2, 50}}) {
            sdk::ResourceData r;
            r.JoinId = join;
            r.Num = num;
            config->createClanSpend.push_back(r);
        }
        // Hands out the shared object itself, so a test can change config after this point and the
        // code under test sees the change.
        sdk::SocialSdk::GetClanConfig = [this] { return config; };
        // The pattern receives the lower and upper limit, which turns the length toast into
        // "3-12".
        engine::Localization::SetText(engine::Localization::CurrentLanguage(), "label_ui_toast_input_num", "{0}-{1}");
        auto words = std::make_shared<Core::Model::Social::SensitiveWordsCfg>();
        words->words = std::make_shared<Core::Model::Social::SensitiveWordsData>();
        words->words->list = {"Bad"};
        SensitiveWords::SetTable(words);
        DefaultSocialRequest::EnqueueFunc = [this](ws_proto::Req r) { sent.push_back(r.sendmsgreq().event()); };
        dialog = GameObject::Create("ClanCreate")->AddComponent<ClanCreateDialog>();
        // Ownership and top-up are answered by the test: held says what the player has, and offers
        // records the id and missing amount of each offer. A dialog opened through a button is
        // another instance and needs these hooks set again.
        dialog->ownedCount = [this](int32_t id) { return held[id]; };
        dialog->fillUp = [this](int32_t id, int64_t missing) { offers.emplace_back(id, missing); };
        dialog->ShowWithContext(nullptr);
    }
    void TearDown() override {
        // The request hook and the configuration source are static and capture this test, and the
        // word table and toasts are shared too. All are put back so that the next test starts from
        // nothing.
        DefaultSocialRequest::EnqueueFunc = nullptr;
        SensitiveWords::SetTable(nullptr);
        sdk::SocialSdk::GetClanConfig = nullptr;
        TipManager::Reset();
        SocialStoreFixture::TearDown();
    }

    engine::Player player{clock};
    std::shared_ptr<Core::Model::Social::SocialGroupCfg> config;
    ClanCreateDialog* dialog = nullptr;
    std::map<int32_t, int64_t> held{{1, 100}, {2, 50}};
    std::vector<std::pair<int32_t, int64_t>> offers;
    std::vector<std::string> sent;
};

// Walks the length limits from just outside to just inside, then a banned word. "so bAD clan" has
// 11 characters, so its length is fine and it can fail only on the word; it also shows that the
// match ignores case and finds the word inside a longer name.
TEST_F(ClanCreateDialogTest, NameLimitsAndBannedWords) {
    struct Case {
        std::string name;
        bool ok;
        std::string toast;
    };
    for (const Case& c : {Case{"ab", false, "3-12"}, Case{"abc", true, ""}, Case{"abcdefghijkl", true, ""},
                          Case{"abcdefghijklm", false, "3-12"}, Case{"so bAD clan", false, "tip_text_illegal"}}) {
        // Shown collects toasts, so it is emptied for each name; otherwise an earlier "3-12" would
        // be compared with the next case.
        TipManager::Reset();
        dialog->settingView.Edited.GroupName = c.name;
        EXPECT_EQ(dialog->settingView.Validate(), c.ok) << c.name;
        EXPECT_EQ(TipManager::Shown, c.toast.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.toast}) << c.name;
    }
    // The default name "..." is 3 long: with a lower bound of 4 it fails.
    config->clanNameLimit = {4, 12};
    // The same dialog is used after the change, so the limits are read when validating and not
    // kept from when it was shown.
    dialog->settingView.Edited.GroupName = "...";
    EXPECT_FALSE(dialog->settingView.Validate());
}

// Creation checks the costs before sending. With 100 of id 1 the first cost is met; with 20 of id
// 2 against 50 the offer is for the missing 30, and no request goes out. Holding exactly the cost
// is enough, so the second click sends the creation request.
TEST_F(ClanCreateDialogTest, TheFirstShortCostIsOfferedForItsExactLack) {
    dialog->settingView.Edited.GroupName = "Oaks";
    held[2] = 20;
    EXPECT_FALSE(dialog->OnCreateClick());
    EXPECT_EQ(offers, (std::vector<std::pair<int32_t, int64_t>>{{2, 30}}));
    EXPECT_TRUE(sent.empty());
    held[2] = 50;
    EXPECT_TRUE(dialog->OnCreateClick());
    EXPECT_EQ(sent, std::vector<std::string>{"social.group.create"});
}

// Default settings must work with an empty configuration: no face gives an empty address and no
// verification option gives 0. Once the configuration has entries, the defaults come from them.
TEST_F(ClanCreateDialogTest, DefaultsWithoutFacesOrOptions) {
    auto d = ClanCreateDialog::CreateDefaultSettings();
    EXPECT_EQ(d.GroupName, "...");
    EXPECT_EQ(d.FaceURL, "");
    EXPECT_EQ(d.NeedVerification, 0);
    // With a single face the result is fixed; with several the starting face is picked at random.
    config->clanDefaultProfile = {{"face://a"}};
    auto option = std::make_shared<Core::Model::Social::OptionData>();
    option->option = 2;
    // The default takes the option's value, 2, and not its position in the list, which would be 0.
    config->clanVerifyOption = {option};
    d = ClanCreateDialog::CreateDefaultSettings();
    EXPECT_EQ(d.FaceURL, "face://a");
    EXPECT_EQ(d.NeedVerification, 2);
}

TEST_F(ClanCreateDialogTest, SavingSettingsToastsAtOnce) {
    auto* settings = GameObject::Create("ClanSetting")->AddComponent<ClanSettingDialog>();
    auto context = std::make_shared<ClanSettingContext>();
    context->Group.GroupID = "G";
    context->Group.GroupName = "Oaks";
    settings->ShowWithContext(context);
    // The context leaves the introduction unset, and the editor starts with the placeholder "..."
    // in its place.
    EXPECT_EQ(settings->settingView.Edited.Introduction, "...");
    socket->Take();
    EXPECT_TRUE(settings->OnConfirmClick());
    // No reply is delivered between the click and this check, so the success toast does not wait
    // for one.
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"label_ui_toast_modify_success"});
}

}  // namespace

namespace {

// Builds the editor from loose widgets instead of a dialog, to check what Init and the setters
// write to each widget and which copy of the settings they change.
TEST_F(ClanCreateDialogTest, TheEditorShowsItsCopyAndKeepsTheInitialSettings) {
    // The manifest is static. It is filled here with one language and reset at the end so that
    // later tests do not see it.
    LanguagePack::Manifest = LangManifest{};
    LangData de;
    de.code = "de";
    de.name = "Deutsch";
    LanguagePack::Manifest->languages.push_back(de);
    auto open = std::make_shared<Core::Model::Social::OptionData>();
    open->option = 0;
    open->optionName = "label_open";
    config->clanVerifyOption = {open};
    auto* root = GameObject::Create("Editor");
    ClanSettingView view;
    view.clanAvatar = engine::Ref<ClanAvatarFrame>(root->AddComponent<ClanAvatarFrame>());
    view.nameInput = engine::Ref<engine::ui::InputField>(GameObject::Create("Name", root->GetTransform())->AddComponent<engine::ui::InputField>());
    view.introduceInput = engine::Ref<engine::ui::InputField>(GameObject::Create("Intro", root->GetTransform())->AddComponent<engine::ui::InputField>());
    view.languageText = engine::Ref<engine::ui::Text>(GameObject::Create("Lang", root->GetTransform())->AddComponent<engine::ui::Text>());
    view.verificationText = engine::Ref<engine::ui::Text>(GameObject::Create("Verify", root->GetTransform())->AddComponent<engine::ui::Text>());

    ClanSettingData initial;
    initial.GroupName = "Oaks";
    initial.FaceURL = "face1";
    initial.Introduction = "hello";
    initial.Lang = "de";
    initial.NeedVerification = 0;
    // The widgets must be attached before this call, because Init fills them from the given
    // settings.
    view.Init(initial);
    EXPECT_EQ(view.nameInput->text(), "Oaks");
    EXPECT_EQ(view.introduceInput->text(), "hello");
    EXPECT_EQ(view.clanAvatar->Face(), "face1");
    EXPECT_EQ(view.languageText->text, "Deutsch");
    EXPECT_EQ(view.verificationText->text, "label_open");

    // The two fallbacks differ: a language that the manifest lacks shows an empty label, while a
    // verification value without an option shows the number itself, here "7". The second case
    // returns to known values, so a fallback must not stick.
    struct Case {
        const char* lang;
        int verification;
        const char* langShown;
        const char* verificationShown;
    } cases[] = {{"xx", 7, "", "7"}, {"de", 0, "Deutsch", "label_open"}};
    for (const Case& c : cases) {
        view.SetLanguage(c.lang);
        view.SetVerification(c.verification);
        EXPECT_EQ(view.languageText->text, c.langShown) << c.lang;
        EXPECT_EQ(view.verificationText->text, c.verificationShown) << c.verification;
    }
    view.SetAvatar("face2");
    // The end-of-edit handler is called directly, standing in for the player leaving the input
    // field.
    view.OnNameInputEndEdit("Pines");
    EXPECT_EQ(view.Edited.FaceURL, "face2");
    EXPECT_EQ(view.Edited.GroupName, "Pines");
    // The initial copy must stay as it was given, even though both the avatar and the name have
    // just been edited.
    EXPECT_EQ(view.Initial.FaceURL, "face1");
    EXPECT_EQ(view.Initial.GroupName, "Oaks");
    engine::DestroyImmediate(root);
    LanguagePack::Manifest.reset();
}

// Checks the lists handed to the choice dialog without opening it: the entries, the current
// selection and the callback that writes the choice back.
TEST_F(ClanCreateDialogTest, TheChoiceListsOfferTheManifestAndTheVerificationOptions) {
    LanguagePack::Manifest = LangManifest{};
    for (const char* code : {"en", "de"}) {
        LangData lang;
        lang.code = code;
        // Only "de" gets a name, so the list shows what happens without one: "en" stays an entry
        // with an empty name and is not replaced by its code.
        if (std::string(code) == "de") lang.name = "Deutsch";
        LanguagePack::Manifest->languages.push_back(lang);
    }
    for (int value : {0, 2}) {
        auto o = std::make_shared<Core::Model::Social::OptionData>();
        o->option = value;
        o->optionName = "verify_" + std::to_string(value);
        config->clanVerifyOption.push_back(o);
    }
    // No widget is attached to this view, so Init and the selections below must cope with empty
    // references.
    ClanSettingView view;
    ClanSettingData initial;
    initial.Lang = "de";
    initial.NeedVerification = 2;
    view.Init(initial);

    OptionContext langs = view.LanguageOptions();
    EXPECT_EQ(langs.Selected, "de");
    ASSERT_EQ(langs.Entries.size(), 2u);
    EXPECT_EQ(langs.Entries[0].Code, "en");
    EXPECT_EQ(langs.Entries[0].Name, "");
    EXPECT_EQ(langs.Entries[1].Name, "Deutsch");
    // The callback changes the view that built the list, so that view has to live as long as the
    // list is in use.
    langs.OnSelect("en");
    EXPECT_EQ(view.Edited.Lang, "en");

    OptionContext verify = view.VerificationOptions();
    // Choice entries are keyed by text, so the numeric option 2 becomes "2" here and is turned
    // back into a number when selected.
    EXPECT_EQ(verify.Selected, "2");
    ASSERT_EQ(verify.Entries.size(), 2u);
    EXPECT_EQ(verify.Entries[0].Code, "0");
    EXPECT_EQ(verify.Entries[0].Name, "verify_0");
    verify.OnSelect("0");
    EXPECT_EQ(view.Edited.NeedVerification, 0);
    verify.OnSelect("x");  // not a number: nothing changes
    EXPECT_EQ(view.Edited.NeedVerification, 0);
    // Selecting changes the edited copy alone; the value the editor began with is still 2.
    EXPECT_EQ(view.Initial.NeedVerification, 2);
    LanguagePack::Manifest.reset();
}

// The recommendations' create button opens the registered dialog with one cost line per creation
// cost; its create button offers the first lack and stays, or closes and sends.
TEST_F(ClanCreateDialogTest, TheCreateButtonOpensTheDialogWithItsCosts) {
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    for (size_t i = 0; i < config->createClanSpend.size(); ++i) {
        // Id and JoinId play different parts. The cost rows show the item by Id, here 100 and 101,
        // while the ownership check and the top-up offer use JoinId, here 1 and 2.
        config->createClanSpend[i].Id = 100 + int32_t(i);
        config->createClanSpend[i].Type = 1;
    }
    auto* panel = GameObject::Create("ClanRec")->AddComponent<ClanRecPanel>();
    panel->OnClickCreate();
    // This is a new dialog made by the pipeline, not the fixture's own, so the checks and hooks
    // below go to this one.
    auto* shown = dynamic_cast<ClanCreateDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->settingView.Edited.GroupName, "...");
    ASSERT_NE(shown->costTips, nullptr);
    std::vector<std::pair<int32_t, std::string>> rows;
    for (ResourceCostItem* row : shown->costTips->Rows()) rows.emplace_back(row->item.id(), row->rewardCount->text);
    EXPECT_EQ(rows, (std::vector<std::pair<int32_t, std::string>>{{100, "100"}, {101, "50"}}));

    shown->ownedCount = [this](int32_t id) { return held[id]; };
    shown->fillUp = [this](int32_t id, int64_t missing) { offers.emplace_back(id, missing); };
    shown->settingView.Edited.GroupName = "Oaks";
    auto* create = shown->GetTransform()->Find("Create")->GetGameObject()->GetComponent<engine::ui::Button>();
    ASSERT_NE(create, nullptr);
    // Now the first cost is the short one: 40 of 100 gives an offer of 60, while the second cost
    // is still covered by 50.
    held[1] = 40;
    create->onClick.Invoke();
    EXPECT_EQ(offers, (std::vector<std::pair<int32_t, int64_t>>{{1, 60}}));
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(DialogUtil::IsDialogShowing<ClanCreateDialog>());
    // After the lack is filled, the same open dialog can be used again. The amount is asked for on
    // each click, so nothing has to be refreshed.
    held[1] = 100;
    create->onClick.Invoke();
    EXPECT_EQ(sent, std::vector<std::string>{"social.group.create"});
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ClanCreateDialog>());
}

// The editor's language and verification rows open the product's choice dialog with their title.
TEST_F(ClanCreateDialogTest, TheChoiceRowsOpenTheChoiceDialog) {
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    engine::Localization::SetText("en", "label_language", "Language");
    engine::Localization::SetText("en", "label_ui_guild_type_title_2", "Joining");
    GameObject::Create("ClanRec")->AddComponent<ClanRecPanel>()->OnClickCreate();
    auto* shown = dynamic_cast<ClanCreateDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(shown, nullptr);
    struct Case {
        engine::GameObject* row;
        const char* title;
    };
    for (const Case& c : {Case{shown->settingView.languageText->GetGameObject(), "Language"},
                          Case{shown->settingView.verificationText->GetGameObject(), "Joining"}}) {
        // The empty path taps the row object itself rather than a child of it.
        ASSERT_TRUE(TapButton(c.row, "")) << c.title;
        auto* options = dynamic_cast<OptionDialog*>(DialogUtil::GetTopMostDialog());
        ASSERT_NE(options, nullptr) << c.title;
        EXPECT_EQ(options->titleText->text, c.title);
        // Closing the choice must bring the creation dialog back on top, which is also the state
        // the second row needs for its tap.
        options->Close();
        EXPECT_EQ(DialogUtil::GetTopMostDialog(), shown);
    }
}

// The editor's avatar opens the product's emblem choice on the configured faces, starting at the
// face the editor began with; a tapped emblem and Save hand it back to the editor.
TEST_F(ClanCreateDialogTest, TheAvatarOpensTheEmblemChoiceAndASaveSetsTheEditedFace) {
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    // Two faces are configured before the dialog opens, since its default settings choose the
    // starting face from this list.
    for (const char* face : {"face://a", "face://b"}) config->clanDefaultProfile.push_back({face});
    GameObject::Create("ClanRec")->AddComponent<ClanRecPanel>()->OnClickCreate();
    auto* shown = dynamic_cast<ClanCreateDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(shown, nullptr);
    const std::string initial = shown->settingView.Initial.FaceURL;  // one of the two, at random
    // The index of the face that was not drawn, so the test holds whichever of the two the editor
    // started with.
    const size_t other = initial == "face://a" ? 1 : 0;
    const std::string otherFace = config->clanDefaultProfile[other].profile;
    // Picked and saved; opened again, the choice starts at the initial face; closing keeps the pick.
    for (const char* last : {"Save", "SaveClose"}) {
        ASSERT_TRUE(TapButton(shown->GetGameObject(), "Settings/Avatar"));
        auto* choice = dynamic_cast<AvatarSelectDialog*>(DialogUtil::GetTopMostDialog());
        ASSERT_NE(choice, nullptr);
        // On the second round the edited face is already the other one, yet the choice still
        // begins at the initial face. That is why Save cannot be tapped until an emblem is picked
        // again.
        EXPECT_EQ(choice->selectedAvatar, initial) << last;
        ASSERT_EQ(choice->Cells().size(), 2u);
        auto* emblem = dynamic_cast<AvatarSelectItemClan*>(choice->Cells()[other].Get());
        ASSERT_NE(emblem, nullptr);
        EXPECT_EQ(emblem->clanAvatarFrame->Face(), otherFace);
        EXPECT_FALSE(TapButton(choice->GetGameObject(), "Save"));  // nothing else picked yet
        // Only the first round picks an emblem. The second leaves through "SaveClose" without a
        // pick, and the face saved in the first round must survive it.
        if (std::string(last) == "Save") {
            ASSERT_TRUE(TapButton(emblem->GetGameObject(), ""));
        }
        ASSERT_TRUE(TapButton(choice->GetGameObject(), last));
        EXPECT_EQ(DialogUtil::GetTopMostDialog(), shown) << last;
        // The stored setting and the avatar on screen are checked separately, because a save has
        // to update both.
        EXPECT_EQ(shown->settingView.Edited.FaceURL, otherFace) << last;
        EXPECT_EQ(shown->settingView.clanAvatar->Face(), otherFace) << last;
    }
}

// The own clan's menu opens the settings dialog on that clan; losing another clan leaves it,
// losing this one closes it.
TEST_F(ClanCreateDialogTest, TheSettingsDialogOpensFromTheMenuAndClosesWhenItsClanIsLost) {
    DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
    auto* bubble = GameObject::Create("Bubble")->AddComponent<ClanMainBubble>();
    // The settings dialog is given its clan through the context, so its editor starts from that
    // clan's values and not from the creation defaults.
    bubble->group.GroupID = "G";
    bubble->group.GroupName = "Oaks";
    bubble->OnClickSetting();
    auto* shown = dynamic_cast<ClanSettingDialog*>(DialogUtil::GetTopMostDialog());
    ASSERT_NE(shown, nullptr);
    // The dialog takes its clan from the bubble that opened it; the store has no entry for "G" in
    // this test.
    EXPECT_EQ(shown->settingView.Edited.GroupName, "Oaks");
    sdk::LocalGroup other;
    other.GroupID = "H";
    // An event without a group and one for clan "H" are both tried. Neither names the clan being
    // edited, so the dialog must stay open.
    for (const std::optional<sdk::LocalGroup>& lost : {std::optional<sdk::LocalGroup>{}, std::optional<sdk::LocalGroup>{other}}) {
        group().listener->OnJoinedGroupDeleted.Invoke(lost);
        EXPECT_TRUE(DialogUtil::IsDialogShowing<ClanSettingDialog>());
    }
    group().listener->OnJoinedGroupDeleted.Invoke(bubble->group);
    EXPECT_FALSE(DialogUtil::IsDialogShowing<ClanSettingDialog>());
}

}  // namespace
