// The account kit's settings as the game builds them, and the integrator's binding questions.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "engine/core/Template.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/platform/JavaBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/account/AccountSetup.h"
#include "game/account/GameAccountIntegrator.h"
#include "game/kit/ui/CommonMsgDialog.h"
#include "network/http/HttpTypes.h"
#include "platform/PlatformAPI.h"
#include "platform/account/Defines.h"
#include "ui/dialogs/DialogPipeline.h"
#include "ui/dialogs/DialogUtil.h"

namespace {

namespace fs = std::filesystem;

// Gives each test an empty persistent folder for the file of test identities. TearDown also runs
// after a failed ASSERT, so the editor flag and the path do not leak into later tests.
class AccountSetupTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The name varies only with the process id, so tests of one process reuse the same folder.
        // Removing it first clears what an interrupted run may have left behind.
        dir = fs::temp_directory_path() / ("account_setup_" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir / "dev");
        engine::Paths::SetPersistentDataPath(dir.string());
    }
    void TearDown() override {
        engine::Application::SetInfo({});
        engine::Paths::SetPersistentDataPath("");
        fs::remove_all(dir);
    }
    void WriteTestUsers(const std::string& text) { engine::File::WriteAllText((dir / AccountSetup::kTestUserFile).string(), text); }
    fs::path dir;
};

TEST_F(AccountSetupTest, HttpSettingsCarryThePlatformHeadersAndTheEncoder) {
    auto settings = AccountSetup::CreateHttpSettings("http://127.0.0.1:1/account");
    EXPECT_EQ(settings->baseUrl, "http://127.0.0.1:1/account");
    ASSERT_TRUE(settings->headers);
    auto& api = Com::Vantor::Platform::PlatformAPI::API();
    // Find gives a pointer that is null for an absent header; the ASSERT stops the test before the
    // next line dereferences it.
    ASSERT_NE(settings->headers->Find("appid"), nullptr);
    EXPECT_EQ(*settings->headers->Find("appid"), api.GetAppId());
    ASSERT_NE(settings->headers->Find("basic-info"), nullptr);
    // The platform's header is optional. Without a value, the settings must still carry
    // "basic-info", as an empty string.
    EXPECT_EQ(*settings->headers->Find("basic-info"), api.GetHttpHeader().value_or(""));
    EXPECT_NE(settings->encoder, nullptr);
}

TEST_F(AccountSetupTest, TestIdentitiesComeFromTheDevelopmentFileInTheEditorOnly) {
    // The key of an entry becomes both its key in the result and its authType: "2" gives users[2]
    // with authType 2. Entry 2 has no name and is still accepted, while entry 3 is left out.
    WriteTestUsers(R"({"1":{"id":"fb-test","name":"FB Tester"},"2":{"id":"g-test"},"3":{"id":"apple"}})");
    EXPECT_TRUE(AccountSetup::CreateTestUserInfo().empty());  // a built client reads nothing

    engine::ApplicationInfo editor;
    editor.isEditor = true;
    engine::Application::SetInfo(editor);
    auto users = AccountSetup::CreateTestUserInfo();
    ASSERT_EQ(users.size(), 2u);  // Facebook and Google only
    EXPECT_EQ(users[1].id, "fb-test");
    EXPECT_EQ(users[1].name, "FB Tester");
    EXPECT_EQ(users[1].authType, 1);
    EXPECT_EQ(users[2].id, "g-test");
    EXPECT_EQ(users[2].authType, 2);

    // The capture has to exist before the call whose warning it looks for. Malformed text and a
    // missing file both give an empty result, not an exception.
    engine::LogCapture capture;
    WriteTestUsers("{not json");
    EXPECT_TRUE(AccountSetup::CreateTestUserInfo().empty());
    EXPECT_TRUE(capture.Contains(engine::LogLevel::Warning, "test identities"));
    fs::remove(dir / AccountSetup::kTestUserFile);
    EXPECT_TRUE(AccountSetup::CreateTestUserInfo().empty());
}

// Every message box built by the template, newest last. It is a global so that the builder need
// not capture the fixture: TearDown does not take the registration back.
std::vector<engine::Ref<CommonMsgDialog>> g_boxes;

class IntegratorTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_boxes.clear();
        DialogUtil::Startup(std::make_shared<DefaultDialogPipeline>());
        // Builds the dialog from code under the name it is opened by, and records it so that Shown
        // can find it.
        engine::Template::Register("Dialog/CommonMsgDialog", [](engine::GameObject& root) {
            root.AddComponent<engine::ui::RectTransform>();
            root.AddComponent<engine::ui::Canvas>();
            g_boxes.emplace_back(root.AddComponent<CommonMsgDialog>());
        });
    }
    void TearDown() override {
        DialogUtil::Destroy();
        Frames(3);
        g_boxes.clear();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) player.Tick(0.02f);
    }
    // The context of the box shown last.
    const CommonMsgContext* Shown() {
        // The limit is wall time because the player runs on a manual clock, which says nothing
        // about how long the test has waited. Frames are ticked until the newest box has its
        // context.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(2);
        while ((g_boxes.empty() || !g_boxes.back() || !g_boxes.back()->dialogContext) &&
               std::chrono::steady_clock::now() < deadline)
            Frames(1);
        // The loop also ends on the deadline, so the condition is tested again and a box that
        // never came gives nullptr. The pointer returned otherwise belongs to the dialog and must
        // not be used after the box is gone.
        if (g_boxes.empty() || !g_boxes.back() || !g_boxes.back()->dialogContext) return nullptr;
        return g_boxes.back()->dialogContext.get();
    }
    engine::Player player{std::make_shared<engine::ManualClock>()};
};

// Covers both questions with both answers. The callbacks are called directly and not through the
// buttons, so the rule that only the first answer counts has to be kept by the callbacks
// themselves.
TEST_F(IntegratorTest, BindingQuestionsRunExactlyOneAction) {
    struct Case {
        bool guestBind;
        bool confirm;
        const char* message;
    };
    for (const Case c : {Case{true, true, "Account_Bind_New"}, Case{true, false, "Account_Bind_New"},
                         Case{false, true, "Account_Bind_Old"}, Case{false, false, "Account_Bind_Old"}}) {
        GameAccountIntegrator integrator;
        // The callbacks hold these counters by reference, and they live for one iteration only.
        // That is why the box is closed before the iteration ends.
        int yes = 0, no = 0;
        if (c.guestBind)
            integrator.WaitGuestBindChoose(1, [&] { ++yes; }, [&] { ++no; });
        else
            integrator.WaitAccountSwitch(2, [&] { ++yes; }, [&] { ++no; });
        const CommonMsgContext* shown = Shown();
        ASSERT_NE(shown, nullptr) << c.message;
        EXPECT_EQ(shown->Title, "Tip_Title");
        EXPECT_EQ(shown->Message, c.message);
        EXPECT_EQ(shown->ConfirmText, "Confirm");
        EXPECT_EQ(shown->CancelText, "Cancel");
        // A copy, because answering may close the dialog and free its context while the other
        // callback is still to be called.
        const CommonMsgContext context = *shown;
        (c.confirm ? context.OnConfirm : context.OnCancel)();
        (c.confirm ? context.OnCancel : context.OnConfirm)();  // a second press changes nothing
        // For {true, false} OnCancel runs first and OnConfirm second, which must leave no at 1 and
        // yes at 0.
        EXPECT_EQ(yes, c.confirm ? 1 : 0) << c.message;
        EXPECT_EQ(no, c.confirm ? 0 : 1) << c.message;
        DialogUtil::CloseAll();
        Frames(2);
        // Shown looks at the last entry, so a box kept from this case could be taken for the next
        // one.
        g_boxes.clear();
    }
}

}  // namespace
