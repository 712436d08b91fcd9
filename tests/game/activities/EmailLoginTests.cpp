// The e-mail login dialog: address pattern, terms notice, code request, code cells, back key.
#include <gtest/gtest.h>

#include "engine/core/GameObject.h"
#include "engine/core/Player.h"
#include "engine/core/Time.h"
#include "engine/l10n/Localization.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/kit/ui/TipManager.h"
#include "game/account/ui/EmailLoginDialog.h"

namespace {

using engine::GameObject;

// Checks the address pattern on its own and then the login dialog, built by hand from objects and
// fields. In the dialog an address goes from the input field through the static EmailLogin hook; a
// result of 200 opens the panel for the code, another result gives a tip, and a confirmed code
// ends in the context's Submit. The tests put their own functions in both places and note what
// arrives. The hook must be set before Confirm, and TearDown clears it.
TEST(EmailAddress, PatternTable) {
    const std::pair<const char*, bool> cases[] = {
        {"a@b.co", true},    {"a@b.c", false},        {"a@bco", false},       {"a b@c.de", false},
        {"a@b.co.uk", true}, {"x.y+z%_-@mail-1.example.org", true}, {"a@b..co", false}, {"a@.b.co", false},
        {"@b.co", false},    {"a@b.co.", false},      {"a@b.c0", false},      {"", false},
    };
    // The accepted addresses end in a part of at least two letters, so .c and .c0 fail. Spaces
    // fail too, as do two dots in a row and a dot right after the @ or at the end. The address is
    // printed with a failure to tell the rows apart.
    for (const auto& [address, ok] : cases) EXPECT_EQ(EmailLoginPanelCode::IsValidAddress(address), ok) << address;
}

class EmailLoginTest : public ::testing::Test {
protected:
    void SetUp() override {
        saved_ = engine::Time::ClockPtr();
        player_ = std::make_unique<engine::Player>(std::make_shared<engine::ManualClock>());
        engine::Localization::Clear();
        // The terms and privacy titles take the places {0} and {1}, each wrapped in a coloured
        // link, which gives the exact text compared in the first dialog test.
        engine::Localization::SetText("en", "label_ui_terms_desc_format", "Read {0} and {1}");
        engine::Localization::SetText("en", "TOFText", "Terms");
        engine::Localization::SetText("en", "PPText", "Privacy");
        engine::Localization::SetText("en", "label_ui_verify_code_desc_format", "Code sent to {0}");
        engine::Localization::SetText("en", "label_bad_network", "Bad network");
        // The shown tips are kept in a static list, and a test compares the whole list, so tips of
        // an earlier test must be gone.
        TipManager::Reset();

        auto* root = GameObject::Create("EmailLoginDialog");
        dialog = root->AddComponent<EmailLoginDialog>();
        auto* code = GameObject::Create("PanelCode", root->GetTransform());
        dialog->panelCode = code->AddComponent<EmailLoginPanelCode>();
        dialog->panelCode->privacyText = GameObject::Create("Privacy", code->GetTransform())->AddComponent<engine::ui::RichText>();
        dialog->panelCode->email = GameObject::Create("Email", code->GetTransform())->AddComponent<engine::ui::InputField>();
        dialog->panelCode->inputError = GameObject::Create("InputError", code->GetTransform());
        auto* verify = GameObject::Create("PanelVerify", root->GetTransform());
        dialog->panelVerify = verify->AddComponent<EmailLoginPanelVerify>();
        // Six cells show the code, one character each. They limit what is displayed, not what can
        // be entered.
        for (int i = 0; i < 6; ++i)
            dialog->panelVerify->verifyTexts.emplace_back(GameObject::Create("Cell", verify->GetTransform())->AddComponent<engine::ui::Text>());
        dialog->panelVerify->verifyInput = GameObject::Create("Input", verify->GetTransform())->AddComponent<engine::ui::InputField>();
        dialog->panelVerify->errorText = GameObject::Create("Error", verify->GetTransform());
        dialog->panelVerify->contentText = GameObject::Create("Content", verify->GetTransform())->AddComponent<engine::ui::Text>();
        dialog->loading = GameObject::Create("Loading", root->GetTransform());

        auto context = std::make_shared<EmailLoginContext>();
        // Notes address and code as one string instead of sending them. The closure holds this and
        // is kept by the context, so the dialog must not submit after the test has ended.
        context->Submit = [this](std::string address, std::string code) -> engine::Task<void> {
            submitted.push_back(address + "/" + code);
            co_return;
        };
        // Comes after all fields are assigned, because showing the dialog already fills in the
        // terms text and the panels' first state.
        dialog->ShowWithContext(context);
        player_->Tick(0.01f);
    }
    void TearDown() override {
        // The hook is static while the function in it holds this test's this, so it is cleared
        // before the fixture goes and a later call would reach a dead object.
        EmailLoginDialog::EmailLogin = nullptr;
        player_.reset();
        engine::Time::SetClock(saved_);
    }
    void Confirm(const std::string& address) {
        dialog->panelCode->email->SetText(address);
        dialog->panelCode->OnConfirmClick();
        // The request is a task, so these ticks give it time to finish and the dialog time to act
        // on the result.
        for (int i = 0; i < 3; ++i) player_->Tick(0.01f);
    }

    std::shared_ptr<engine::IClock> saved_;
    std::unique_ptr<engine::Player> player_;
    EmailLoginDialog* dialog = nullptr;
    std::vector<std::string> requested, submitted;
};

TEST_F(EmailLoginTest, TermsNoticeAndRefusedAddress) {
    EXPECT_EQ(dialog->panelCode->privacyText->text,
              "Read <color=#0076CF><link=\"https://example.com/terms\">Terms</link></color> and "
              "<color=#0076CF><link=\"https://example.com/privacy\">Privacy</link></color>");
    EXPECT_FALSE(dialog->panelCode->inputError->ActiveSelf());
    EmailLoginDialog::EmailLogin = [this](std::string a) -> engine::Task<int32_t> {
        requested.push_back(a);
        co_return 200;
    };
    // The address has no dot after the @ and fails the pattern, so the error shows and the hook is
    // not called, although it would have answered 200.
    Confirm("a@b");
    EXPECT_TRUE(dialog->panelCode->inputError->ActiveSelf());
    EXPECT_TRUE(requested.empty());
    // Back is answered with false on the address panel, and likewise on the code panel at the end
    // of the next test.
    EXPECT_FALSE(dialog->HandleBackEvent());
}

TEST_F(EmailLoginTest, CodeRequestThenCells) {
    EmailLoginDialog::EmailLogin = [this](std::string a) -> engine::Task<int32_t> {
        requested.push_back(a);
        co_return a == "a@b.co.uk" ? 200 : 500;
    };
    // Valid by the pattern, so the failure comes from the result 500: a tip appears, the loading
    // sign goes away and the address panel stays open for another try.
    Confirm("x@y.zz");
    EXPECT_EQ(TipManager::Shown, std::vector<std::string>{"Bad network"});
    EXPECT_TRUE(dialog->panelCode->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(dialog->loading->ActiveSelf());

    Confirm("a@b.co.uk");
    // Both attempts reached the hook, so a failed request does not block the next one.
    ASSERT_EQ(requested.size(), 2u);
    auto* verify = dialog->panelVerify.Get();
    EXPECT_TRUE(verify->GetGameObject()->ActiveSelf());
    EXPECT_FALSE(dialog->panelCode->GetGameObject()->ActiveSelf());
    EXPECT_EQ(verify->contentText->text, "Code sent to a@b.co.uk");

    // Each character goes to its own cell and the remaining cells are blank. Two characters are
    // too few, so confirming shows the error and submits nothing.
    verify->verifyInput->SetText("12");
    std::vector<std::string> cells;
    for (auto& c : verify->verifyTexts) cells.push_back(c->text);
    EXPECT_EQ(cells, (std::vector<std::string>{"1", "2", "", "", "", ""}));
    verify->OnConfirmClick();
    EXPECT_TRUE(verify->errorText->ActiveSelf());
    EXPECT_TRUE(submitted.empty());

    // One character more than there are cells: the sixth cell shows 6, the 7 is not displayed, yet
    // all seven are submitted. The error from the attempt before is hidden again.
    verify->verifyInput->SetText("1234567");
    verify->OnConfirmClick();
    EXPECT_FALSE(verify->errorText->ActiveSelf());
    EXPECT_EQ(submitted, std::vector<std::string>{"a@b.co.uk/1234567"});
    EXPECT_EQ(verify->verifyTexts[5]->text, "6");
    EXPECT_FALSE(dialog->HandleBackEvent());
}

}  // namespace
