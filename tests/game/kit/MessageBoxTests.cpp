// The message box's context: which buttons show, what a tap outside or the back key does, whether
// a button closes the box, what runs when it closes, and the canvas order and message alignment.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "engine/core/TemplateRegistry.h"
#include "tests/ui/TapButton.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

// Shows message boxes through the real dialog stack and records which context callbacks run, and
// in what order. The fixture registers a bare template with just the parts the logic needs, and
// its derived fixture removes that template so that ShowMessage has to build the box's own tree.
// Counting fills a context whose callbacks each append a word to ran. Where a button closes the
// box, "closed" comes before the button's own word. The dialog utility is static, so it is started
// for each test and destroyed after it.
class MessageBoxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Kept before the new player brings its own clock, so that TearDown can hand it back to
        // whatever runs next.
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        DialogUtil::ReloadDomain();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        DialogUtil::SetActiveScene("Home");
        // The builder captures nothing from the fixture, so it stays callable after a test ends.
        // It leaves the title and the button labels unset; the tests that read those use the box's
        // own tree.
        engine::Template::Register("Dialog/CommonMsgDialog", [](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            auto* canvas = root.AddComponent<engine::ui::Canvas>();
            // The order a box keeps when its context gives -1. It differs from the other orders
            // tested, 0 and 12.
            canvas->sortingOrder = 7;
            auto* box = root.AddComponent<CommonMsgDialog>();
            box->canvas = engine::Ref<engine::ui::Canvas>(canvas);
            auto child = [&root](const char* name) { return engine::GameObject::Create(name, root.GetTransform()); };
            box->msgTxt = engine::Ref<engine::ui::Text>(child("Message")->AddComponent<engine::ui::Text>());
            box->positiveBtn = engine::Ref<engine::ui::Button>(child("Confirm")->AddComponent<engine::ui::Button>());
            box->negativeBtn = engine::Ref<engine::ui::Button>(child("Cancel")->AddComponent<engine::ui::Button>());
            box->closeBtn = engine::Ref<engine::ui::Button>(child("Close")->AddComponent<engine::ui::Button>());
        });
    }
    void TearDown() override {
        // The dialogs go while their player still exists, then the player, and the old clock comes
        // back last.
        DialogUtil::Destroy();
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    // The callbacks hold a pointer to the fixture, so the context and its copies must not be run
    // after the test.
    CommonMsgContext Counting() {
        CommonMsgContext c;
        c.OnConfirm = [this] { ran.push_back("confirm"); };
        c.OnCancel = [this] { ran.push_back("cancel"); };
        c.OnCloseButton = [this] { ran.push_back("close"); };
        c.OnClosed = [this] { ran.push_back("closed"); };
        return c;
    }
    // Open means on top of the stack, which is enough as the tests show one box at a time. Only
    // the pointers are compared, so a box that has closed can be passed in.
    static bool IsOpen(CommonMsgDialog* box) { return DialogUtil::GetTopMostDialog() == box; }
    static bool Shown(const engine::Ref<engine::ui::Button>& b) { return b->GetGameObject()->ActiveSelf(); }

    std::vector<std::string> ran;
    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
};

// A tap outside counts as a cancel if the box has a close button or a cancel text. With a confirm
// text alone it is ignored, so the player has to confirm. A box with no button at all ignores it
// too and can be closed only from code.
TEST_F(MessageBoxTest, ButtonsFollowTheirTextsAndATapOutsideCancelsOnlyWithACloseButtonOrCancelText) {
    const struct {
        const char *confirm, *cancel;
        bool closeButton;
        bool outsideCloses;
    } cases[] = {
        {"", "", false, false},
        {"", "", true, true},
        {"OK", "", false, false},
        {"OK", "No", false, true},
    };
    for (const auto& c : cases) {
        // Closing the box of the previous case may have added words; they must not count for this
        // one.
        ran.clear();
        CommonMsgContext context = Counting();
        context.ConfirmText = c.confirm;
        context.CancelText = c.cancel;
        context.ShowCloseButton = c.closeButton;
        auto* box = CommonMsgDialog::ShowMessage(context);
        ASSERT_NE(box, nullptr);
        // Names the case in a failure: the last row reads "OK/No/-".
        const std::string name = std::string(c.confirm) + "/" + c.cancel + "/" + (c.closeButton ? "x" : "-");
        EXPECT_EQ(Shown(box->positiveBtn), *c.confirm != 0) << name;
        EXPECT_EQ(Shown(box->negativeBtn), *c.cancel != 0) << name;
        EXPECT_EQ(Shown(box->closeBtn), c.closeButton) << name;
        DialogUtil::ProcessEscapeRequest();  // the back key never closes the box
        EXPECT_TRUE(IsOpen(box)) << name;
        EXPECT_TRUE(ran.empty()) << name;
        box->OnEmptyClick();
        EXPECT_EQ(IsOpen(box), !c.outsideCloses) << name;
        // In the second case only the close button shows, yet the tap outside runs the cancel
        // action, not the close button's.
        const std::vector<std::string> expected = c.outsideCloses ? std::vector<std::string>{"closed", "cancel"} : std::vector<std::string>{};
        EXPECT_EQ(ran, expected) << name;
        // A case whose box ignored the tap leaves it open; it must go before the next case shows
        // its own.
        if (IsOpen(box)) box->Close();
        player_->Tick(0.02f);
    }
}

TEST_F(MessageBoxTest, AButtonThatDoesNotCloseKeepsTheBoxAndTheCloseButtonRunsItsOwnAction) {
    CommonMsgContext context = Counting();
    context.ConfirmText = "OK";
    context.CancelText = "No";
    context.ShowCloseButton = true;
    // These two flags cover the confirm and cancel buttons only. Their actions still run, without
    // "closed", and the close button below closes the box all the same.
    context.CloseOnConfirm = false;
    context.CloseOnCancel = false;
    auto* box = CommonMsgDialog::ShowMessage(context);
    ASSERT_NE(box, nullptr);
    box->positiveBtn->Click();
    box->negativeBtn->Click();
    EXPECT_TRUE(IsOpen(box));
    EXPECT_EQ(ran, (std::vector<std::string>{"confirm", "cancel"}));
    box->closeBtn->Click();
    EXPECT_FALSE(IsOpen(box));
    EXPECT_EQ(ran, (std::vector<std::string>{"confirm", "cancel", "closed", "close"}));
    box->Close();  // closed already: the close action does not run again
    EXPECT_EQ(ran.size(), 4u);
}

TEST_F(MessageBoxTest, SortingOrderAndAlignmentAreAppliedWhenShown) {
    using A = engine::ui::TextAnchor;
    // An order of -1 leaves the canvas at the template's 7, while 0 is a real order and is
    // applied. The alignment codes are matched to anchors one by one; a code that matches none
    // must not change the text.
    const struct {
        int32_t order, expectedOrder;
        int32_t alignment;
        A expectedAnchor;
    } cases[] = {
        {-1, 7, 514, A::MiddleCenter},
        {0, 0, 257, A::UpperLeft},
        {12, 12, 1028, A::LowerRight},
        {-1, 7, 999, A::UpperLeft},  // not an alignment: the text keeps its own
    };
    for (const auto& c : cases) {
        CommonMsgContext context;
        context.SortingOrder = c.order;
        context.Alignment = c.alignment;
        auto* box = CommonMsgDialog::ShowMessage(context);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->canvas->sortingOrder, c.expectedOrder) << c.order;
        EXPECT_EQ(box->msgTxt->alignment, c.expectedAnchor) << c.alignment;
        box->Close();
        player_->Tick(0.02f);
    }
}

// The box's own tree, as ShowMessage registers it: its buttons and the mask outside the box are
// what a tap reaches.
class OwnMessageBoxTest : public MessageBoxTest {
protected:
    void SetUp() override {
        MessageBoxTest::SetUp();
        // Comes after the base SetUp, which registers the bare template. With the name free again,
        // ShowMessage registers the full tree, the one with the Mask and Box paths tapped below.
        engine::UnregisterTemplate(CommonMsgDialog::kTemplate);
    }
};

TEST_F(OwnMessageBoxTest, TapsOnTheButtonsAndOutsideTheBox) {
    CommonMsgContext context = Counting();
    context.Title = "Leave?";
    context.ConfirmText = "OK";
    auto* box = CommonMsgDialog::ShowMessage(context);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->titleTxt->text, "Leave?");
    EXPECT_EQ(box->btnPositiveTxt->text, "OK");
    EXPECT_FALSE(Shown(box->negativeBtn));
    EXPECT_FALSE(TapButton(box->GetGameObject(), "Box/Close"));  // hidden
    ASSERT_TRUE(TapButton(box->GetGameObject(), "Mask"));       // no cancel: the tap is ignored
    EXPECT_TRUE(IsOpen(box));
    ASSERT_TRUE(TapButton(box->GetGameObject(), "Box/Positive"));
    EXPECT_EQ(ran, (std::vector<std::string>{"closed", "confirm"}));
    player_->Tick(0.02f);

    ran.clear();
    // The same context is shown again with one field changed, so only the cancel text can explain
    // why the mask now closes the box.
    context.CancelText = "No";
    box = CommonMsgDialog::ShowMessage(context);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(TapButton(box->GetGameObject(), "Mask"));  // with a cancel text: the cancel
    EXPECT_EQ(ran, (std::vector<std::string>{"closed", "cancel"}));
}

// The login-failure box carries the same buttons: a failed login can be retried or left.
TEST_F(OwnMessageBoxTest, TheLoginFailureBoxTakesTheTapsOfItsButtons) {
    // The login box has a template name of its own, which the fixture's SetUp does not clear.
    // Removing it makes ShowLoginFail build its own tree here too.
    engine::UnregisterTemplate(LoginFailDialog::kTemplate);
    CommonMsgContext context = Counting();
    context.Title = "Login failed";
    context.ConfirmText = "Retry";
    context.CancelText = "Quit";
    auto* box = LoginFailDialog::ShowLoginFail(context);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->titleTxt->text, "Login failed");
    EXPECT_EQ(box->btnPositiveTxt->text, "Retry");
    EXPECT_EQ(box->btnNegativeTxt->text, "Quit");
    ASSERT_TRUE(TapButton(box->GetGameObject(), "Box/Positive"));
    EXPECT_EQ(ran, (std::vector<std::string>{"closed", "confirm"}));
    player_->Tick(0.02f);

    ran.clear();
    box = LoginFailDialog::ShowLoginFail(context);
    ASSERT_NE(box, nullptr);
    ASSERT_TRUE(TapButton(box->GetGameObject(), "Box/Negative"));
    EXPECT_EQ(ran, (std::vector<std::string>{"closed", "cancel"}));
}

}  // namespace
