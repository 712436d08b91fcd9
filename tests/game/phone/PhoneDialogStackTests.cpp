// The phone's own dialog stack: loading "Dialog/<name>" into the screen's container, one dialog
// per type, what the dialog under a new one is told for each show option, closing giving the
// focus back, and the home button following the focus.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/TemplateRegistry.h"
#include "engine/ui/RectTransform.h"
#include "foundation/eventbus/EngineEventBus.h"
#include "foundation/eventbus/EventRecords.h"
#include "game/phone/PhoneDialog.h"
#include "game/phone/PhoneService.h"
#include "game/prosperity/ui/ProsperityMainDialog.h"
#include "ui/UiFixture.h"

namespace {

using engine::GameObject;
using engine::Ref;

// One log for all probes, since they are built by template recipes that know nothing of the
// running test. It outlives each test, so SetUp empties it.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

// Writes "<object> <call>" for each call the stack makes on it.
class Probe : public PhoneDialog {
public:
    int homePresses = 0;
    void Note(const char* what) { Calls().push_back(GetGameObject()->Name() + " " + what); }
    // Only notes the call and does not run the base version, unlike RestoreFocus, OnHide and
    // OnRestore, which pass theirs on.
    void LoseFocus() override { Note("LoseFocus"); }
    void RestoreFocus() override {
        Note("RestoreFocus");
        PhoneDialog::RestoreFocus();
    }
    void OnHide() override {
        Note("OnHide");
        PhoneDialog::OnHide();
    }
    void OnRestore() override {
        Note("OnRestore");
        PhoneDialog::OnRestore();
    }
    // Counting replaces whatever the dialog would do on the home button, so a press in a test
    // closes nothing.
    void OnAppBackButton() override { ++homePresses; }
    void OnDestroy() override { Note("destroyed"); }

protected:
    void Show() override {
        // The note comes before the announcement. For a dialog shown outside the queue
        // RestoreFocus is not called, so this announcement is what gives it the home button.
        Note("Show");
        AnnounceShown();
    }
};

// Runs the real stack with probe dialogs under the real names. Three records are compared: Calls()
// for what each dialog was told, focus for who announced itself, and homePresses for who answered
// the button.
class PhoneDialogStackTest : public uitest::UiFixture {
protected:
    void SetUp() override {
        UiFixture::SetUp();
        Calls().clear();
        auto* busObject = GameObject::Create("Bus");
        bus_ = busObject->AddComponent<EngineEventBus>();
        busObject->AddComponent<EventBusObj>()->MyEventBus = Ref<EngineEventBus>(bus_);
        bus_->Subscribe<PhoneDialogShownEvt>(EventHandler<PhoneDialogShownEvt>([this](const PhoneDialogShownEvt& e) { focus.push_back(e.name); }));
        PhoneService::Instance().Reset();
        // The probes stand in for the real dialogs until TearDown puts those back.
        for (const char* name : {"PhoneMainDialog", "MailBoxDialog", "SettingDialog", "FriendDialog"}) {
            std::string path = std::string("Dialog/") + name;
            // Keeps the template registered so far, or an empty one if there was none; TearDown
            // tells the two apart with IsValid.
            replaced_.emplace_back(path, engine::Template::IsRegistered(path) ? engine::Template::Get(path) : engine::Template{});
            engine::Template::Register(path, [](GameObject& root) {
                root.AddComponent<engine::ui::RectTransform>();
                root.AddComponent<Probe>();
            });
        }
        screen_ = GameObject::Create("PanelContainer", canvas_->GetTransform());
        engine::Transform* container = screen_->GetTransform();
        // The pointer is captured by value, so the container is good only as long as screen_
        // lives.
        stack().container = [container] { return container; };
    }
    void TearDown() override {
        PhoneService::Instance().Reset();
        for (auto& [path, original] : replaced_) {
            if (original.IsValid())
                engine::Template::Register(path, original.GetEntry()->recipe);
            else
                engine::UnregisterTemplate(path);
        }
        UiFixture::TearDown();
    }
    static PhoneDialogStack& stack() { return PhoneService::Instance().dialogStack; }
    // Gives null both when the stack opens nothing and when the dialog it opens is not a probe.
    static Probe* Show(const char* name, DialogShowOption option) {
        return dynamic_cast<Probe*>(stack().Show(name, static_cast<int32_t>(option)));
    }
    void Press() { bus_->Publish(AppBtnEvt{}); }

    EngineEventBus* bus_ = nullptr;
    GameObject* screen_ = nullptr;
    std::vector<std::string> focus;
    std::vector<std::pair<std::string, engine::Template>> replaced_;
};

TEST_F(PhoneDialogStackTest, ADialogComesOnTheScreenOncePerType) {
    Probe* first = Show("MailBoxDialog", DialogShowOption::kStack);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetGameObject()->Name(), "MailBoxDialog(Clone)");
    EXPECT_EQ(first->GetTransform()->Parent(), screen_->GetTransform());
    // The recipe sets no size, so this one is given while the dialog is put on the screen.
    EXPECT_EQ(first->GetGameObject()->GetComponent<engine::ui::RectTransform>()->sizeDelta, (engine::Vector2{840, 1480}));
    EXPECT_EQ(Calls(), (std::vector<std::string>{"MailBoxDialog(Clone) RestoreFocus", "MailBoxDialog(Clone) Show"}));
    // The raw pointer cannot be asked once the object is gone. The Ref turns false when it is
    // destroyed, which is checked after the tick.
    Ref<Probe> firstRef(first);
    Calls().clear();
    Probe* second = Show("MailBoxDialog", DialogShowOption::kStack);
    ASSERT_NE(second, nullptr);
    // The first copy left the stack (and goes at the frame's end) before the second was made.
    EXPECT_EQ(stack().dialogs.size(), 1u);
    EXPECT_EQ(stack().Top(), second);
    EXPECT_TRUE(stack().Contains("MailBoxDialog"));
    Tick();
    EXPECT_FALSE(firstRef);
    EXPECT_EQ(Calls().front(), "MailBoxDialog(Clone) RestoreFocus");  // the second's; the first had nothing under it
    EXPECT_EQ(Calls().back(), "MailBoxDialog(Clone) destroyed");
}

TEST_F(PhoneDialogStackTest, EachOptionTellsTheDialogUnderIt) {
    struct Case {
        DialogShowOption option;
        std::vector<std::string> calls;  // on the home dialog and the new one, in order
        bool homeActive;
        size_t depth;
    };
    // A toast takes the focus from the home dialog but leaves it visible. Stacking hides it as
    // well, after LoseFocus. With ignoreQueue the home dialog is told nothing, and the new one
    // does not enter the stack, so the depth stays at 1.
    const Case cases[] = {
        {DialogShowOption::kToast, {"PhoneMainDialog(Clone) LoseFocus", "SettingDialog(Clone) RestoreFocus", "SettingDialog(Clone) Show"}, true, 2},
        {DialogShowOption::kStack,
         {"PhoneMainDialog(Clone) LoseFocus", "PhoneMainDialog(Clone) OnHide", "SettingDialog(Clone) RestoreFocus", "SettingDialog(Clone) Show"},
         false,
         2},
        {DialogShowOption::ignoreQueue, {"SettingDialog(Clone) Show"}, true, 1},
    };
    for (const Case& c : cases) {
        stack().Clear();
        Probe* home = Show("PhoneMainDialog", DialogShowOption::kStack);
        // Drops the notes from opening the home dialog itself, so that the expected list starts
        // with the second one.
        Calls().clear();
        focus.clear();
        Probe* top = Show("SettingDialog", c.option);
        ASSERT_NE(top, nullptr);
        EXPECT_EQ(Calls(), c.calls) << static_cast<int>(c.option);
        EXPECT_EQ(home->GetGameObject()->ActiveSelf(), c.homeActive) << static_cast<int>(c.option);
        EXPECT_EQ(stack().dialogs.size(), c.depth);
        // The dialog that showed last answers the home button, also out of the queue.
        ASSERT_FALSE(focus.empty());
        EXPECT_EQ(focus.back(), "SettingDialog(Clone)");
        Press();
        EXPECT_EQ(top->homePresses, 1);
        EXPECT_EQ(home->homePresses, 0);
        // Clear cannot reach a dialog that never entered the stack, so both are destroyed by hand
        // before the next case.
        engine::DestroyImmediate(top->GetGameObject());
        engine::DestroyImmediate(home->GetGameObject());
    }
}

TEST_F(PhoneDialogStackTest, ClosingAToastGivesTheFocusBackToTheHomeScreen) {
    Probe* home = Show("PhoneMainDialog", DialogShowOption::kStack);
    Probe* settings = Show("SettingDialog", DialogShowOption::kToast);
    Calls().clear();
    focus.clear();
    settings->Close();
    // The home dialog gets OnRestore although a toast never hid it. Its Show does not run again,
    // so the single announcement checked next comes from the base calls the probe passes on.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"PhoneMainDialog(Clone) OnRestore", "PhoneMainDialog(Clone) RestoreFocus"}));
    EXPECT_EQ(focus, (std::vector<std::string>{"PhoneMainDialog(Clone)"}));
    EXPECT_EQ(stack().Top(), home);
    Press();
    EXPECT_EQ(home->homePresses, 1);
    Tick();
    EXPECT_FALSE(stack().Contains("SettingDialog"));
}

TEST_F(PhoneDialogStackTest, ReplacingClosesTheTopAndRestoresTheOneBelowFirst) {
    Probe* home = Show("PhoneMainDialog", DialogShowOption::kStack);
    Ref<Probe> mail(Show("MailBoxDialog", DialogShowOption::kStack));
    Calls().clear();
    Probe* friends = Show("FriendDialog", DialogShowOption::kReplaceCurrent);
    ASSERT_NE(friends, nullptr);
    // The mail dialog only loses the focus and is not told to hide. The home dialog is fully back
    // before the new dialog gets its first call. The depth stays at 2: one left and one came.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"MailBoxDialog(Clone) LoseFocus", "PhoneMainDialog(Clone) OnRestore",
                                                 "PhoneMainDialog(Clone) RestoreFocus", "FriendDialog(Clone) RestoreFocus",
                                                 "FriendDialog(Clone) Show"}));
    ASSERT_EQ(stack().dialogs.size(), 2u);
    EXPECT_EQ(stack().dialogs[0].Get(), home);
    EXPECT_EQ(stack().Top(), friends);
    Tick();
    EXPECT_FALSE(mail);
}

TEST_F(PhoneDialogStackTest, DestroyedEntriesAreDroppedAndMissingDialogsLogged) {
    Show("PhoneMainDialog", DialogShowOption::kStack);
    Probe* mail = Show("MailBoxDialog", DialogShowOption::kStack);
    // Destroyed without telling the stack, so its entry is still there. The search accepts any
    // dialog, and its answer 0 means that the dead top entry was passed over and the living home
    // dialog found. The size checked next shows the entry was removed too.
    engine::DestroyImmediate(mail->GetGameObject());
    EXPECT_EQ(stack().FindFromTop([](DialogBase*) { return true; }), 0);
    EXPECT_EQ(stack().dialogs.size(), 1u);

    engine::LogCapture log;
    EXPECT_EQ(stack().Show("NoSuchDialog", 0), nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "no find dialog => NoSuchDialog"));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "engine log -> no find dialog => NoSuchDialog"));
    // A dialog that cannot be found must leave the stack as it was, with the home dialog still in
    // it.
    EXPECT_EQ(stack().dialogs.size(), 1u);
}

}  // namespace

TEST_F(PhoneDialogStackTest, TheProsperityAppOpensTheRoadOnceAsAToastOverTheHome) {
    // The test sets no handler of its own, so the app opens through what the registry holds after
    // a reset.
    PhoneAppRegistry::Reset();
    Probe* home = Show("PhoneMainDialog", DialogShowOption::kStack);
    ASSERT_NE(home, nullptr);
    engine::LogCapture log;
    // Opened twice on purpose: a depth of 2 below means the home dialog and one road, not two
    // roads.
    for (int i = 0; i < 2; ++i) PhoneAppRegistry::Open(ModuleType::Prosperity, false);
    // This name is not among those replaced by probes, so the cast checks that the real dialog
    // came up.
    auto* road = dynamic_cast<ProsperityMainDialog*>(stack().Top());
    ASSERT_NE(road, nullptr);
    EXPECT_EQ(road->GetGameObject()->Name(), "ProsperityMainDialog(Clone)");
    EXPECT_EQ(stack().dialogs.size(), 2u);
    EXPECT_TRUE(home->GetGameObject()->ActiveSelf());  // a toast keeps the home up
    EXPECT_FALSE(log.Contains(engine::LogLevel::Warning, "No handler registered"));
}
