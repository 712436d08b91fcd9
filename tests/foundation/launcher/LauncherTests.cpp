/*
 * Plays whole launches and judges them by their traces: the numbered step lines in the log, the
 * frames they carry and the calls the bridge recorded. A typical test prepares files, loads the
 * launch scene, ticks until GameLauncher::launched is set and then compares positions and frames.
 * Other tests cover a start that fails, a world that ends early, objects surviving a scene load,
 * and the build number and camera helpers called directly.
 */
#include <regex>

#include "engine/render/Camera.h"
#include "platform/pay/QuilletPay.h"
#include "platform/account/AccountSDK.h"
#include "game/kit/ViewCameraManager.h"
#include "tests/foundation/launcher/LauncherFixture.h"

namespace launchtest {
namespace {

// Roots kept across scene loads, without the managers the runtime creates before the first scene.
int TemplateRootCount() {
    int n = 0;
    // The dialog container is matched by the start of its name, so a suffix such as "(Clone)" does
    // not make it count.
    for (auto* go : engine::SceneManager::DontDestroyOnLoadScene().GetRootGameObjects())
        // Engine services, and the dialogs' container (the login's failure box may be up).
        if (go->Name() != "WebImageDownloadManager" && go->Name() != "[Tweens]" && !go->Name().starts_with("DialogContainer"))
            ++n;
    return n;
}


using Com::Vantor::Platform::PlatformAPI;

// Adds nothing to the fixture; it gives these tests a suite name of their own.
class LauncherTest : public LauncherFixture {};

TEST_F(LauncherTest, StepsRunInOrderThenSplashPlatformSplashAndLogin) {
    WriteAsset("BuildNo.txt", "1.2.3");
    LoadLaunchScene();
    // Carries the position of the last step found, so each search starts there and a step logged
    // too early is not found.
    int at = 0;
    for (int n = 1; n <= 16; ++n) {
        SCOPED_TRACE(n);
        // The blank after the number keeps "step 1" from matching "step 10".
        int i = IndexOf("[FrameworkInit] step " + std::to_string(n) + " ", at);
        // A missing step gives -1, which is below `at` even on the first pass, when it is 0.
        ASSERT_GE(i, at);
        at = i;
    }
    int shown = IndexOf("[SplashPage] shown");
    int login = IndexOf("[LoginSequence] StartLogin");
    EXPECT_GT(shown, at);
    EXPECT_GT(login, shown);
    EXPECT_TRUE(GameLauncher::launched);
    // The build number is read without waiting: not there yet when the login starts.
    EXPECT_EQ(PlatformAPI::BuildNo, "old");
    EXPECT_NE(IndexOf("[SplashPage] progress 1"), -1);  // the login's first stage, 10 to 14
    // The platform splash goes one frame later, at the end of that frame.
    EXPECT_TRUE(bridge_->CallsNamed("HidePlatformSplash").empty());
    // Taken before the tick, so the splash call can be pinned to exactly the next frame.
    const int64_t startFrame = engine::Time::FrameCount();
    Tick();
    ASSERT_EQ(bridge_->CallsNamed("HidePlatformSplash").size(), 1u);
    EXPECT_EQ(FrameOf("[PlatformAPI] HidePlatformSplash"), startFrame + 1);

    // What the steps installed.
    EXPECT_EQ(DialogUtil::ActiveScene(), "CoreScene_Adventure");
    EXPECT_TRUE(TipManager::CameraGetter);
    EXPECT_EQ(TimeKit::GetServerTime(), 1'700'000'000);
    EXPECT_TRUE(ConfigLoader::AssetFileLoader);
    EXPECT_EQ(ConfigLoader::DownloadPath, (root_ / "data" / "ConfigFiles").string());
    EXPECT_TRUE(Vantor::Framework::Account::Core::AccountSDK::client);
    EXPECT_FALSE(Vantor::Pay::QuilletPayLog::IsDebugLog);
    // The read finishes during later frames, so the test has to tick before the new number can
    // appear.
    ASSERT_TRUE(TickUntil([] { return PlatformAPI::BuildNo != "old"; }));
    EXPECT_EQ(PlatformAPI::BuildNo, "1.2.3");

    auto launch = bridge_->CallsNamed("ReportEventByFireBase");
    ASSERT_GE(launch.size(), 1u);  // the login's own events follow
    EXPECT_EQ(launch[0].args.at(0), "launch");
    // The run time differs between runs, so it may be any number, exponent included; everything
    // else, field order too, has to match exactly.
    EXPECT_TRUE(std::regex_match(launch[0].args.at(1),
                                 std::regex(R"(\{"info":"","local_time":"1700000000","app_runtime":"[0-9.E+-]+"\})")))
        << launch[0].args.at(1);
}

TEST_F(LauncherTest, ALaunchWhoseWorldEndsBeforeTheNextFrameLeavesTheNextStartsSplash) {
    LoadLaunchScene();
    ASSERT_TRUE(GameLauncher::launched);
    // Destroys the world with the hiding of the splash still pending for the next frame.
    player_ = nullptr;  // the first world ends before the frame that hides the splash
    player_ = std::make_unique<engine::Player>(clock_);
    // The hiding was due one frame after the launch, so two ticks would reveal a call carried over
    // into the new world.
    Tick();
    Tick();
    EXPECT_TRUE(bridge_->CallsNamed("HidePlatformSplash").empty());
}

TEST_F(LauncherTest, AssetAndConfigurationStepsAreAwaitedTheRestIsNot) {
    WriteAsset("BuildNo.txt", "1.2.3");
    // With entries to verify, step 10 cannot finish in frame 0, which makes the waiting visible.
    AddLocalBundle("bundle_a", "{}", 2, "");
    AddLocalBundle("bundle_b", "{}", 2, "");
    LoadLaunchScene();
    // The asset loader verifies its local entries in a later frame; the configuration waits.
    EXPECT_EQ(FrameOf("[FrameworkInit] step 10 "), 0);
    EXPECT_EQ(IndexOf("[FrameworkInit] step 11 "), -1);
    ASSERT_TRUE(TickUntil([] { return GameLauncher::launched; }));
    EXPECT_GE(FrameOf("[FrameworkInit] step 11 "), 1);
    EXPECT_NE(IndexOf("[FrameworkInit] asset versions: "), -1);
}

TEST_F(LauncherTest, BuildNumberIsTrimmedOrLeftWhenAbsent) {
    struct Case {
        const char* content;  // nullptr: no resource
        const char* buildNo;
    };
    for (const Case& c : {Case{" \t4.5.6\r\n", "4.5.6"}, Case{nullptr, "old"}}) {
        SCOPED_TRACE(c.buildNo);
        // Removes the previous case's file; removing one that does not exist is not an error.
        std::filesystem::remove(root_ / "assets" / "BuildNo.txt");
        if (c.content) WriteAsset("BuildNo.txt", c.content);
        // Otherwise the build number recorded by the first case would still be there in the case
        // without a resource.
        engine::CrashReport::Clear();
        PlatformAPI::BuildNo = "old";
        auto task = FrameworkInit::LoadApplicationBuildNo();
        ASSERT_TRUE(TickUntil([&] { return task.IsCompleted(); }));
        task.GetResult();
        EXPECT_EQ(PlatformAPI::BuildNo, c.buildNo);
        // The crash report gets a build number only if the resource was found, whereas the
        // platform name below is expected in both cases.
        EXPECT_EQ(engine::CrashReport::GetUserMetadata("buildNo").has_value(), c.content != nullptr);
        if (c.content) {
            EXPECT_EQ(*engine::CrashReport::GetUserMetadata("buildNo"), c.buildNo);
        }
        EXPECT_EQ(engine::CrashReport::GetUserMetadata("app platform").value_or(""), "LinuxPlayer");
    }
}

TEST_F(LauncherTest, NoTemplatesStillStarts) {
    // The asset step needs an AssetStartup, and with no template to supply it the scene creates
    // one itself.
    LoadLaunchScene({}, /*assetStartupInScene=*/true);
    ASSERT_TRUE(TickUntil([] { return GameLauncher::launched; }));
    EXPECT_EQ(TemplateRootCount(), 0);
    EXPECT_NE(IndexOf("[FrameworkInit] step 16 "), -1);
}

TEST_F(LauncherTest, ApplicationObjectsOutliveASceneLoad) {
    LoadLaunchScene();
    ASSERT_TRUE(TickUntil([] { return GameLauncher::launched; }));
    ASSERT_TRUE(AppInstance::Instance());
    // The suffix shows that the running object is an instance of the template, not the template
    // itself.
    EXPECT_EQ(AppInstance::Instance()->GetGameObject()->Name(), "AppInstance(Clone)");
    engine::SceneManager::RegisterScene("Other", [](engine::Scene&) { engine::GameObject::Create("Other"); });
    engine::SceneManager::LoadScene("Other");
    Tick();
    EXPECT_TRUE(AppInstance::Instance());
    EXPECT_TRUE(AssetStartup::Instance());
    EXPECT_TRUE(SplashPage::Instance());
    // One root for each of the three default templates: none lost and none duplicated by the scene
    // change.
    EXPECT_EQ(TemplateRootCount(), 3);
}

TEST_F(LauncherTest, FailedAssetStartStopsTheStartWithTheStepLogged) {
    // Done before the scene loads, as the manifest is read during the asset step.
    BreakLocalManifest();
    engine::AssetUpdater::AutoTimeSlicing = true;
    LoadLaunchScene();
    // The checks below are mostly for things that must not happen, so a few frames are run to give
    // later steps the chance to appear.
    for (int i = 0; i < 5; ++i) Tick();
    EXPECT_EQ(FrameworkInit::failedStep, "10 AssetStartup.StartInit");
    EXPECT_NE(IndexOf("[FrameworkInit] start step 10 AssetStartup.StartInit failed: "), -1);
    EXPECT_EQ(IndexOf("[FrameworkInit] step 11 "), -1);
    EXPECT_EQ(IndexOf("configuration start"), -1);
    EXPECT_EQ(IndexOf("[SplashPage] shown"), -1);
    EXPECT_EQ(IndexOf("[LoginSequence] StartLogin"), -1);
    EXPECT_TRUE(bridge_->CallsNamed("HidePlatformSplash").empty());
    EXPECT_FALSE(GameLauncher::launched);
    EXPECT_TRUE(engine::AssetUpdater::AutoTimeSlicing);  // restored although the step failed
}

TEST_F(LauncherTest, UICameraComesFromTheCameraManager) {
    EXPECT_EQ(FrameworkInit::GetUICamera(), nullptr);  // no manager
    auto* go = engine::GameObject::Create("Cameras");
    auto* cameras = go->AddComponent<ViewCameraManager>();
    EXPECT_EQ(FrameworkInit::GetUICamera(), nullptr);  // no camera for the tag
    auto* ui = engine::GameObject::Create("UICamera")->AddComponent<engine::Camera>();
    // A second camera under another tag shows that the lookup goes by tag and does not take
    // whichever is registered first.
    cameras->Register(CameraTag::Game, engine::GameObject::Create("Game")->AddComponent<engine::Camera>());
    cameras->Register(CameraTag::UI, ui);
    EXPECT_EQ(FrameworkInit::GetUICamera(), ui);
    LoadLaunchScene();
    // The camera is looked up when asked for, so after the scene change the answer is null and not
    // a pointer to a destroyed camera.
    EXPECT_EQ(DialogUtil::Pipeline()->GetRenderCamera(), nullptr);  // the scene load destroyed them
}

}  // namespace
}  // namespace launchtest
