// The phone's home screen: icons in the configuration's order for the apps the phone holds, no
// duplicates on a second show, taps on icons and the stage button, the guide hand, the player's
// details following the record, the home button putting the phone away.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Template.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/Button.h"
#include "engine/ui/DumpTree.h"
#include "engine/ui/Text.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/phone/PhoneService.h"
#include "game/app/GameData.h"
#include "game/guide/ui/CommonGuideDialog.h"
#include "game/phone/ui/AppItem.h"
#include "game/phone/ui/PhoneGuide.h"
#include "game/phone/ui/PhoneMainDialog.h"
#include "game/account/ui/PersonalizationDialog.h"
#include "game/kit/ui/PlayerHeadItem.h"
#include "model/Component.h"
#include "model/SocialMail.h"
#include "model/UserData.h"
#include "platform/PlatformAPI.h"
#include "ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;

// Keeps the context it was shown with.
class RecordingDialog : public PhoneDialog {
public:
    // Stays null when the dialog is opened without a context, which the last test relies on for
    // the rename dialog.
    std::shared_ptr<DialogContext> context;
    void ShowWithContext(std::shared_ptr<DialogContext> c) override { context = std::move(c); }
};

// Builds the home screen by hand around a small icon template and swaps the app handlers for
// recorders. The tests read what happened from guides, announced and opened, and set up their apps
// with Configure before Build.
class PhoneMainDialogTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        GameData::Reset();
        auto* busObject = GameObject::Create("Bus");
        bus_ = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = Ref<EngineEventBus>(bus_);
        bus_->Subscribe<PhoneUiGuideEvt>(EventHandler<PhoneUiGuideEvt>([this](const PhoneUiGuideEvt& e) { guides.push_back(e.state); }));
        bus_->Subscribe<PhoneDialogShownEvt>(EventHandler<PhoneDialogShownEvt>([this](const PhoneDialogShownEvt& e) { announced.push_back(e.name); }));
        ModuleUnlock::ModuleGuideConfig = std::make_shared<Core::Model::ModuleGuide::ModuleGuideCfgBundle>();
        // Configure dereferences the list without a check, so it has to exist before any test
        // calls it.
        ModuleUnlock::ModuleGuideConfig->phoneConfig.emplace();
        PhoneService::Instance().Reset();
        PhoneAppRegistry::Reset();
        // The recorders keep a tap from opening a real dialog. The module is captured by value
        // because each handler runs long after its turn of the loop is over.
        for (ModuleType m : {ModuleType::Settings, ModuleType::Shop, ModuleType::Mail, ModuleType::Prosperity})
            PhoneAppRegistry::SetHandler(m, [this, m](bool fromGuide) { opened.push_back({m, fromGuide}); });
        engine::Template::Register("PhoneAppIcon", [](GameObject& root) {
            auto* rt = root.AddComponent<engine::ui::RectTransform>();
            // With anchors and pivot at the lower left corner, an icon's position is simply that
            // corner, and a tap point can be worked out by adding.
            rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
            rt->sizeDelta = {150, 150};
            auto* item = root.AddComponent<AppItem>();
            auto* icon = GameObject::Create("icon", root.GetTransform());
            auto* irt = icon->AddComponent<engine::ui::RectTransform>();
            irt->anchorMin = irt->anchorMax = irt->pivot = {0, 0};
            irt->sizeDelta = {150, 150};
            icon->AddComponent<engine::ui::Image>();
            // The button sits on the child with the image, the graphic a ray cast can hit, and not
            // on the item's root.
            item->icon = Ref<engine::ui::Button>(icon->AddComponent<engine::ui::Button>());
            item->nameText = Ref<engine::ui::Text>(GameObject::Create("name", root.GetTransform())->AddComponent<engine::ui::Text>());
            item->maskPanel = Ref<GameObject>(GameObject::Create("mask", root.GetTransform()));
            item->maskPanel->SetActive(false);
        });
        // Starting values the tests compare with: the level is shown as text, and gender 1 is
        // expected to come out as male.
        auto& social = *GameData::User().social;
        social.nickname.SetValue("Mira");
        social.mainHomeLv.SetValue(7);
        social.gender.SetValue(1);
    }
    void TearDown() override {
        PhoneService::Instance().Reset();
        // The recorders hold a pointer to this fixture, so they must leave the registry before the
        // fixture is gone.
        PhoneAppRegistry::Reset();
        ModuleUnlock::ModuleGuideConfig = nullptr;
        GameData::Reset();
        UiFixture::TearDown();
    }
    // The table sets the order and the configuration of the apps; held says which of them the
    // phone has. A held module missing from the table gets no entry. Old entries are cleared
    // first, so the method can be called again within a test, but a mark such as isNew must then
    // be set after it.
    void Configure(std::initializer_list<ModuleType> table, std::initializer_list<ModuleType> held) {
        auto& list = *ModuleUnlock::ModuleGuideConfig->phoneConfig;
        list.clear();
        PhoneService::Instance().apps.clear();
        for (ModuleType m : table) {
            auto cfg = std::make_shared<Core::Model::Phone::PhoneAppConfig>();
            cfg->moduleId = static_cast<int>(m);
            cfg->name = "app_" + std::to_string(cfg->moduleId);
            cfg->desc = "tip_" + std::to_string(cfg->moduleId);
            list.push_back(cfg);
            for (ModuleType h : held)
                if (h == m) PhoneService::Instance().apps[m].config = cfg;
        }
    }
    PhoneMainDialog* Build() {
        auto* root = Widget("PhoneMainDialog(Clone)", {0, 0}, {1080, 1920});
        // The root covers the whole screen and the content lies under the icons. Neither may catch
        // the ray, so that a tap is left to the icons.
        root->GetComponent<engine::ui::Image>()->raycastTarget = false;
        auto* d = root->AddComponent<PhoneMainDialog>();
        auto* content = Widget("content", {0, 0}, {1080, 400}, root);
        content->GetComponent<engine::ui::Image>()->raycastTarget = false;
        d->content = Ref<engine::Transform>(content->GetTransform());
        d->appItemPrefab = engine::Template::Get("PhoneAppIcon");
        d->nameText = Ref<engine::ui::Text>(GameObject::Create("name", root->GetTransform())->AddComponent<engine::ui::Text>());
        d->lvText = Ref<engine::ui::Text>(GameObject::Create("lv", root->GetTransform())->AddComponent<engine::ui::Text>());
        d->versionText = Ref<engine::ui::Text>(GameObject::Create("version", root->GetTransform())->AddComponent<engine::ui::Text>());
        auto* guide = GameObject::Create("guide", root->GetTransform());
        auto* g = guide->AddComponent<PhoneGuide>();
        g->rect = Ref<engine::ui::RectTransform>(guide->AddComponent<engine::ui::RectTransform>());
        g->handler = Ref<HandClickAnim>(GameObject::Create("hand", guide->GetTransform())->AddComponent<HandClickAnim>());
        g->tipsPanel = Ref<GameObject>(GameObject::Create("tipsPanel", guide->GetTransform()));
        g->tips = Ref<engine::ui::Text>(GameObject::Create("tips", g->tipsPanel->GetTransform())->AddComponent<engine::ui::Text>());
        g->maskObj = Ref<GameObject>(GameObject::Create("dim", guide->GetTransform()));
        g->raycastObj = Ref<GameObject>(GameObject::Create("blocker", guide->GetTransform()));
        g->maskObj->SetActive(false);
        // The guide starts switched off, so finding it on after a show means the dialog turned it
        // on.
        guide->SetActive(false);
        d->phoneGuide = Ref<PhoneGuide>(g);
        return d;
    }
    // The icons under the content, in sibling order, placed side by side.
    std::vector<std::string> Icons(PhoneMainDialog* d) {
        std::vector<std::string> names;
        for (size_t i = 0; i < d->appItems.size(); ++i) {
            AppItem* item = d->appItems[i].Get();
            // The icons are placed by hand, 200 apart and 150 wide: the second covers x from 200
            // to 350, with its middle at 275. Taps count on this, so Icons has to run before Tap.
            item->GetGameObject()->GetComponent<engine::ui::RectTransform>()->anchoredPosition = {float(i) * 200.0f, 0};
            names.push_back(item->nameText->text);
        }
        Tick();  // lays the icons out
        return names;
    }
    // A tap by ray cast: the top-most graphic's nearest button takes it.
    bool Tap(engine::Vector2 p) { return system_->ClickAt(p); }

    EngineEventBus* bus_ = nullptr;
    std::vector<bool> guides;
    std::vector<std::string> announced;
    std::vector<std::pair<ModuleType, bool>> opened;
};

TEST_F(PhoneMainDialogTest, IconsFollowTheTableForHeldAppsAndASecondShowAddsNone) {
    // The held apps are given in another order than the table and without the shop, so the result
    // must take its order from the table and leave out what the phone lacks.
    Configure({ModuleType::Mail, ModuleType::Shop, ModuleType::Settings}, {ModuleType::Settings, ModuleType::Mail});
    PhoneService::Instance().apps[ModuleType::Settings].isNew = true;
    PhoneMainDialog* d = Build();
    d->ShowWithContext(std::make_shared<PhoneMainDialogContext>());
    // No text has been set for these names, so the key itself appears. Mail comes first, as in the
    // table, and the shop between the two is skipped.
    EXPECT_EQ(Icons(d), (std::vector<std::string>{"app_14", "app_2"}));
    EXPECT_EQ(d->content->ChildCount(), 2);
    EXPECT_TRUE(d->phoneGuide->GetGameObject()->ActiveSelf());
    EXPECT_EQ(announced, std::vector<std::string>{"PhoneMainDialog(Clone)"});
    EXPECT_EQ(d->versionText->text, "v " + Com::Vantor::Platform::PlatformAPI::API().GetVersionName());

    // Switched off by hand, so that the second show has to turn it on again instead of finding it
    // still on.
    d->phoneGuide->GetGameObject()->SetActive(false);
    d->ShowWithContext(std::make_shared<PhoneMainDialogContext>());
    EXPECT_EQ(d->content->ChildCount(), 2) << engine::ui::DumpTree({d->GetGameObject()});
    EXPECT_TRUE(d->phoneGuide->GetGameObject()->ActiveSelf()) << "still marked: the guide comes on again";
}

TEST_F(PhoneMainDialogTest, TappingAnIconEndsItsGuideOnlyWhenMarked) {
    struct Case {
        bool marked;
        std::vector<bool> guides;
    };
    // The second round marks the shop as new. Its handler must then hear that the tap came from
    // the guide, and exactly one event with false must end the guide; the unmarked round sends
    // none.
    for (const Case& c : {Case{false, {}}, Case{true, {false}}}) {
        SCOPED_TRACE(c.marked ? "marked" : "plain");
        opened.clear();
        Configure({ModuleType::Mail, ModuleType::Shop}, {ModuleType::Mail, ModuleType::Shop});
        // Set after Configure, which clears the apps and would take the mark with it.
        PhoneService::Instance().apps[ModuleType::Shop].isNew = c.marked;
        PhoneMainDialog* d = Build();
        d->ShowWithContext(std::make_shared<PhoneMainDialogContext>());
        ASSERT_EQ(Icons(d).size(), 2u);
        // Showing a marked app sends guide events of its own, so the list is emptied to keep only
        // those from the tap.
        guides.clear();
        EXPECT_TRUE(Tap({275, 75}));  // the second icon
        EXPECT_EQ(opened, (std::vector<std::pair<ModuleType, bool>>{{ModuleType::Shop, c.marked}}));
        EXPECT_EQ(guides, c.guides);
        EXPECT_FALSE(d->phoneGuide->GetGameObject()->ActiveSelf());
        // Without this the first round's icons would still lie at the same place when the second
        // round taps.
        engine::DestroyImmediate(d->GetGameObject());
    }
}

TEST_F(PhoneMainDialogTest, TheGuideHandPointsAtTheTargetWithOrWithoutATip) {
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "tip_mail", "Read your mail");
    struct Case {
        std::string desc;
        bool tipShown;
        std::string tip;
    };
    // The tip arrives as a key and is shown as its text. An empty key hides the tip panel and
    // leaves the text empty, while the hand still plays and points.
    for (const Case& c : {Case{"tip_mail", true, "Read your mail"}, Case{"", false, ""}}) {
        SCOPED_TRACE(c.desc);
        PhoneMainDialog* d = Build();
        PhoneGuide* g = d->phoneGuide.Get();
        // Build leaves the guide off and the dialog is not shown in this test, so it is switched
        // on by hand.
        g->GetGameObject()->SetActive(true);
        bus_->Publish(PhoneUiGuideEvt{c.desc, true, {30, 40, 0}});
        // While pointing, maskObj is on and raycastObj is off.
        EXPECT_TRUE(g->maskObj->ActiveSelf());
        EXPECT_FALSE(g->raycastObj->ActiveSelf());
        EXPECT_EQ(g->tipsPanel->ActiveSelf(), c.tipShown);
        EXPECT_EQ(g->tips->text, c.tip);
        EXPECT_TRUE(g->handler->Playing());
        EXPECT_FLOAT_EQ(g->rect->GetGameObject()->GetTransform()->Position().x, 30.0f);
        // An event with false switches the whole guide object off, with no need for a tip or a
        // position.
        bus_->Publish(PhoneUiGuideEvt{"", false, {}});
        EXPECT_FALSE(g->GetGameObject()->ActiveSelf());
        engine::DestroyImmediate(d->GetGameObject());
    }
}

TEST_F(PhoneMainDialogTest, PlayerDetailsFollowTheRecordAndFocusReannounces) {
    Configure({ModuleType::Mail}, {ModuleType::Mail});
    PhoneMainDialog* d = Build();
    auto* mark = GameObject::Create("gender", d->GetTransform())->AddComponent<PlayerGenderMark>();
    mark->markImage = Ref<engine::ui::Image>(mark->GetGameObject()->AddComponent<engine::ui::Image>());
    // Two separate sprite objects, so comparing pointers is enough to tell which one was chosen.
    mark->markSprites.sprites = {{Gender::Male, std::make_shared<engine::ui::Sprite>()}, {Gender::Female, std::make_shared<engine::ui::Sprite>()}};
    d->genderMark = Ref<PlayerGenderMark>(mark);
    d->ShowWithContext(std::make_shared<PhoneMainDialogContext>());
    EXPECT_EQ(d->nameText->text, "Mira");
    EXPECT_EQ(d->lvText->text, "7");
    EXPECT_EQ(mark->markImage->sprite, mark->markSprites.Get(Gender::Male));
    // Nothing is called on the dialog between the change and the check, so the mark has to follow
    // the record by itself.
    GameData::User().social->gender.SetValue(0);
    EXPECT_EQ(mark->markImage->sprite, mark->markSprites.Get(Gender::Female));

    GameData::User().social->nickname.SetValue("Mira2");
    // The icon already exists and shows its key. Regaining the focus must look up its text again,
    // not just announce the dialog.
    engine::Localization::SetText(engine::Localization::CurrentLanguage(), "app_14", "Mail");
    announced.clear();
    d->RestoreFocus();
    EXPECT_EQ(announced, std::vector<std::string>{"PhoneMainDialog(Clone)"});
    EXPECT_EQ(d->nameText->text, "Mira2");
    EXPECT_EQ(d->appItems.front()->nameText->text, "Mail");
}

TEST_F(PhoneMainDialogTest, HomeButtonPutsThePhoneAwayAndTheStageButtonOpensProsperity) {
    auto& phone = PhoneService::Instance();
    std::vector<bool> slides;
    // Stands in for the real slide and notes each call; putting the phone away is expected to call
    // it once, with false.
    phone.slideInterface = [&](bool hide) { slides.push_back(hide); };
    // Set to shown first, as otherwise the check that the button puts the phone away would pass
    // without anything happening.
    phone.isShown = true;
    PhoneMainDialog* d = Build();
    bool closed = false;
    auto context = std::make_shared<PhoneMainDialogContext>();
    context->onCloseAction = [&] { closed = true; };
    d->ShowWithContext(context);
    bus_->Publish(AppBtnEvt{});
    EXPECT_FALSE(phone.isShown);
    EXPECT_EQ(slides, std::vector<bool>{false});

    // Build does not set stageRoot, hence the check before it is used. The click must work with
    // the stage hidden or absent.
    if (d->stageRoot) d->stageRoot->SetActive(false);
    d->OnStageButtonClick();
    // The stage button counts as an ordinary opening, not one led by the guide, so the flag is
    // false.
    EXPECT_EQ(opened, (std::vector<std::pair<ModuleType, bool>>{{ModuleType::Prosperity, false}}));
    d->Close();
    EXPECT_TRUE(closed);
}

TEST_F(PhoneMainDialogTest, HeadAndNameOpenTheirDialogsOverTheHomeScreen) {
    struct Opened {
        std::string name;
        int32_t option;
        RecordingDialog* dialog;
    };
    std::vector<Opened> opens;
    // Replaces how the stack creates a dialog: any name gives a recording dialog, and the name and
    // option are kept for the checks. The stack still tracks what is returned, which the last
    // check on Top depends on.
    PhoneService::Instance().dialogStack.open = [&](const std::string& name, int32_t option) -> DialogBase* {
        auto* dialog = GameObject::Create(name + "(Clone)")->AddComponent<RecordingDialog>();
        opens.push_back({name, option, dialog});
        return dialog;
    };
    PhoneMainDialog* d = Build();
    // The dialog has not been shown here, so both actions must work from the player's record
    // alone.
    d->OnSelectPlayerHead();
    d->OnChangeName();
    ASSERT_EQ(opens.size(), 2u);
    const int32_t toast = static_cast<int32_t>(DialogShowOption::kToast);
    EXPECT_EQ(opens[0].name, "PersonalizationDialog");
    EXPECT_EQ(opens[0].option, toast);
    // The cast gives null for a context of another type as well as for none, so the assertion
    // after it covers both. The gender it carries comes from the 1 set in the record, and onSave
    // is checked to be set but is not run.
    auto context = std::dynamic_pointer_cast<PersonalizationContext>(opens[0].dialog->context);
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(context->gender, Gender::Male);
    EXPECT_EQ(context->genderOptions, (std::vector<Gender>{Gender::Male, Gender::Female}));
    EXPECT_TRUE(static_cast<bool>(context->onSave));
    EXPECT_EQ(opens[1].name, "SettingRenameDialog");
    EXPECT_EQ(opens[1].option, toast);
    EXPECT_EQ(opens[1].dialog->context, nullptr);
    EXPECT_EQ(PhoneService::Instance().dialogStack.Top(), opens[1].dialog);
}

}  // namespace
