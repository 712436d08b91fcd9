/*
 * Checks the platform layer on both sides: the Android API over a registry of fake Java classes,
 * and the desktop API with its call record and stored device id, along with the analytics event
 * JSON. An Android test defines classes, calls Initialize to bind them, then compares converted
 * results and the calls the registry recorded. The desktop id tests work in a temporary data
 * folder instead. Registry, application info, build number, settings overrides and analytics hooks
 * are static, so tests must reset what they touch.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/assets/SettingsOverrides.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/platform/JavaBridge.h"
#include "platform/AnalyticsUtil.h"
#include "platform/DesktopAPI.h"
#include "platform/PlatformAPI.h"

using namespace Com::Vantor::Platform;
using engine::JavaClassRegistry;
using engine::JavaValue;

namespace {

class PlatformAPITest : public ::testing::Test {
protected:
    void SetUp() override {
        JavaClassRegistry::Clear();
        engine::CrashReport::Clear();
        engine::ApplicationInfo info;
        info.identifier = "com.test.app";
        info.version = "1.4.2";
        engine::Application::SetInfo(info);
        PlatformAPI::BuildNo = "318";
        // Created but not initialized: each test first decides which Java classes exist, since
        // Initialize binds against what is defined at that moment.
        api = std::make_shared<AndroidAPI>();
    }
    void TearDown() override {
        JavaClassRegistry::Clear();
        PlatformAPI::BuildNo.clear();
        engine::Application::SetInfo({});
    }
    // Defines the classes without any methods. The prefix has to equal the identifier set in
    // SetUp, because the API looks its classes up under the application's package.
    void DefineAll() {
        for (const char* c : {"PlayerActivity", "util.Utility", "engineInterface.EngineBridge", "analytics.AnalyticsHelper",
                              "notification.NotificationUtil", "analytics.FirebaseAnalyticsHelper"})
            JavaClassRegistry::DefineClass(std::string("com.test.app.") + c);
    }
    std::shared_ptr<AndroidAPI> api;
};

// The classes exist here, so the fallbacks come only from Initialize not having run, and the empty
// call list shows that Java is not reached at all.
TEST_F(PlatformAPITest, BeforeInitializeEveryOperationGivesItsFallback) {
    DefineAll();
    EXPECT_EQ(api->GetAppId(), "0");
    EXPECT_FALSE(api->GetDeviceId());
    EXPECT_EQ(api->GetInstallTime(), 0);
    EXPECT_FALSE(api->IsAppInstalled("x"));
    EXPECT_EQ(api->GetVersionName(), "1.4.2-318");
    PlatformAPI::BuildNo.clear();
    // The dash stays even when there is no build number to follow it.
    EXPECT_EQ(api->GetVersionName(), "1.4.2-");
    api->ShareText("a", "b");
    EXPECT_TRUE(JavaClassRegistry::Calls().empty());
}

TEST_F(PlatformAPITest, BoundOperationsConvertJavaResults) {
    DefineAll();
    // Java answers in milliseconds and the API gives whole seconds, rounded down: 1999 / 1000 is
    // 1.
    JavaClassRegistry::DefineMethod("com.test.app.util.Utility", "getInstallTime", [](auto&) { return JavaValue(int64_t(1999)); });
    JavaClassRegistry::DefineMethod("com.test.app.util.Utility", "getAppId", [](auto&) { return JavaValue(std::string("10086")); });
    JavaClassRegistry::DefineMethod("com.test.app.PlayerActivity", "getVersionName", [](auto&) { return JavaValue(std::string("2.0")); });
    std::vector<int8_t> seen;
    // Keeps the bytes as Java sees them and returns them unchanged, so both directions of the
    // conversion can be checked.
    JavaClassRegistry::DefineMethod("com.test.app.PlayerActivity", "EUD", [&](const std::vector<JavaValue>& a) {
        seen = std::get<engine::JavaBytes>(a.at(0));
        return a.at(0);
    });
    api->Initialize();
    EXPECT_FALSE(JavaClassRegistry::Debug());
    EXPECT_EQ(api->GetInstallTime(), 1);
    EXPECT_EQ(api->GetAppId(), "10086");
    EXPECT_EQ(api->GetVersionName(), "2.0-318");
    // Java bytes are signed: 200 arrives as 200 - 256 = -56 and comes back as the character 0xC8,
    // while 65 stays the letter A.
    auto back = api->eud(std::vector<uint8_t>{200, 65});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], -56);
    EXPECT_EQ(*back, std::string("\xc8") + "A");
    api->ReportEvent("cat", std::nullopt, "7");
    auto calls = JavaClassRegistry::CallsOf("com.test.app.analytics.AnalyticsHelper", "sendEvents");
    ASSERT_EQ(calls.size(), 1u);
    // A missing argument must reach Java as null, in its own position, and not as an empty text.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(calls[0].args[1]));
}

TEST_F(PlatformAPITest, AMissingClassStopsBindingOnceAndKeepsWhatWasBound) {
    JavaClassRegistry::DefineClass("com.test.app.PlayerActivity");
    // Two of the six classes are defined, so binding starts well and then meets one that is
    // missing.
    JavaClassRegistry::DefineClass("com.test.app.engineInterface.EngineBridge");
    engine::LogCapture capture;
    api->Initialize();
    // The whole failure gives one message, not one for each class left unbound.
    EXPECT_EQ(capture.Count(engine::LogLevel::Info), 1u);
    EXPECT_TRUE(capture.Contains("API initialize failed!"));
    // Defined only after Initialize, and the call still arrives: binding depends on the class
    // being there, not on its methods.
    JavaClassRegistry::DefineMethod("com.test.app.PlayerActivity", "vibrate", [](auto&) { return JavaValue{}; });
    api->Vibrate(30);
    EXPECT_EQ(JavaClassRegistry::CallsOf("com.test.app.PlayerActivity", "vibrate").size(), 1u);
    api->ContactUs();  // the bridge class came after the missing one
    EXPECT_TRUE(JavaClassRegistry::CallsOf("com.test.app.engineInterface.EngineBridge", "sendFeedback").empty());
}

TEST_F(PlatformAPITest, SaveUserIdRecordsCrashMetadataEverywhere) {
    auto info = engine::Application::Info();
    // Off Android the Java call is skipped although every class is defined and bound, while the
    // crash metadata is still written.
    info.isAndroid = false;
    engine::Application::SetInfo(info);
    DefineAll();
    api->Initialize();
    api->SaveUserId("42");
    EXPECT_EQ(engine::CrashReport::GetUserMetadata("userId"), "42");
    EXPECT_TRUE(JavaClassRegistry::CallsOf("com.test.app.PlayerActivity", "saveUserId").empty());
}

TEST_F(PlatformAPITest, TheApiIsMadeOnFirstReadAndKept) {
    // Drops any instance an earlier test left, so that the next read has to choose an
    // implementation again.
    PlatformAPI::SetAPI(nullptr);
    DefineAll();
    auto& first = PlatformAPI::API();
    EXPECT_EQ(&first, &PlatformAPI::API());
    EXPECT_NE(dynamic_cast<AndroidAPI*>(&first), nullptr);

    // The choice follows the registry: with the Java classes defined the read above made an
    // AndroidAPI, and with none it makes a DesktopAPI.
    JavaClassRegistry::Clear();  // off the phone
    PlatformAPI::SetAPI(nullptr);
    EXPECT_NE(dynamic_cast<DesktopAPI*>(&PlatformAPI::API()), nullptr);
    PlatformAPI::SetAPI(nullptr);
}

using Vantor::Framework::FireBaseBundles::Basic::AnalyticsUtil;

TEST(AnalyticsUtilTest, LaunchEventJsonAndTheMissingSender) {
    std::vector<std::pair<std::string, std::string>> sent;
    AnalyticsUtil::EventSender = [&](const std::string& n, const std::string& j) { sent.emplace_back(n, j); };
    // With no time source the event still goes out, carrying "0" as its local time.
    AnalyticsUtil::ServerTimeGetter = nullptr;
    AnalyticsUtil::SendEvent("launch");
    AnalyticsUtil::ServerTimeGetter = [] { return int64_t(1700000000); };
    AnalyticsUtil::SendEvent("buy", "", "");
    // The second argument ends up under "ext" and the third under "info", as the checks on the
    // last event show.
    AnalyticsUtil::SendEvent("buy", "sku-1", "i");
    ASSERT_EQ(sent.size(), 3u);
    EXPECT_EQ(sent[0].first, "launch");
    // An ordered parse keeps the keys as they were written; the plain json type would sort them by
    // name and hide their order.
    auto launch = nlohmann::ordered_json::parse(sent[0].second);
    std::vector<std::string> keys;
    for (auto& [k, v] : launch.items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"info", "local_time", "app_runtime"}));
    EXPECT_EQ(launch["info"], "");
    EXPECT_EQ(launch["local_time"], "0");
    EXPECT_TRUE(launch["app_runtime"].is_string());
    EXPECT_EQ(nlohmann::json::parse(sent[1].second).count("ext"), 0u);
    auto full = nlohmann::json::parse(sent[2].second);
    EXPECT_EQ(full["local_time"], "1700000000");
    EXPECT_EQ(full["ext"], "sku-1");
    EXPECT_EQ(full["info"], "i");

    // The sender holds a reference to the local list, so it must be removed before the test ends.
    // Sending without one logs an error and does not throw.
    AnalyticsUtil::EventSender = nullptr;
    engine::LogCapture capture;
    AnalyticsUtil::SendEvent("launch");
    EXPECT_EQ(capture.Texts(engine::LogLevel::Error), std::vector<std::string>{"EventSender is null, please set it first!"});
    AnalyticsUtil::ServerTimeGetter = nullptr;
}

}  // namespace

#include "engine/platform/AndroidDevice.h"

namespace {

TEST(AndroidDeviceTest, AProfileGivesTheBridgeItsValuesAndJournalsAnalytics) {
    engine::JavaClassRegistry::Clear();
    // The profile stands in for defining classes and methods by hand. Its 5000 ms install time is
    // read as 5 seconds, and the HTTP header, which it does not give, comes back as no value.
    engine::AndroidDevice::Install(R"({"package":"com.dev.app","deviceId":"dev-1","appId":"7","installTimeMs":5000,
        "versionName":"2.1","versionCode":21})");
    AndroidAPI api;
    api.Initialize();
    EXPECT_EQ(api.GetDeviceId(), "dev-1");
    EXPECT_EQ(api.GetAppId(), "7");
    EXPECT_EQ(api.GetInstallTime(), 5);
    EXPECT_EQ(api.GetVersionCode(), 21);
    EXPECT_FALSE(api.GetHttpHeader());
    api.ReportEventByFireBase("launch", "{}");
    EXPECT_EQ(engine::AndroidDevice::AnalyticsJournal(), std::vector<std::string>{"firebase launch {}"});
    EXPECT_THROW(engine::AndroidDevice::Install("[1]"), engine::FormatException);
    // Values are not converted: an appId given as the number 7 is refused, where the text "7"
    // above is accepted.
    EXPECT_THROW(engine::AndroidDevice::Install(R"({"appId":7})"), engine::FormatException);
    engine::AndroidDevice::Uninstall();
    engine::JavaClassRegistry::Clear();
    engine::Application::SetInfo({});
}


// Off the phone each install is its own device: the id is made once per data folder and kept
// there, unless the settings record sets one.
class DesktopDeviceIdTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test runs going on at the same time out of each other's folders,
        // and the removal below clears what an earlier process with the same id may have left.
        dir = std::filesystem::temp_directory_path() / ("device_id_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir);
        Use("a");
    }
    void TearDown() override {
        engine::SettingsOverrides::Remove(PlatformSettings::kResourceName);
        engine::Paths::SetPersistentDataPath("");
        std::filesystem::remove_all(dir);
    }
    void Use(const std::string& folder) { engine::Paths::SetPersistentDataPath((dir / folder).string()); }
    // Makes a fresh DesktopAPI each time, so an id that repeats can only have come from the data
    // folder or the settings, not from memory.
    std::string IdOfNewInstall() {
        DesktopAPI api;
        api.Initialize();
        return api.GetDeviceId().value_or("");
    }
    std::filesystem::path dir;
};

TEST(DesktopCallsTest, TheRecordKeepsTheLatestCallsOfALongSession) {
    DesktopAPI api;
    engine::LogCapture quiet;
    // Runs past the limit three times over. Each call carries its own number, which lets the check
    // below spot a gap or a wrong order.
    for (int32_t i = 0; i < int32_t(DesktopAPI::kKeptCalls) * 3 + 7; ++i) api.Vibrate(i);
    const auto& calls = api.Calls();
    ASSERT_LE(calls.size(), DesktopAPI::kKeptCalls);
    // The record may drop a block of old calls at once, so its size is only bounded, between half
    // the limit and the limit.
    ASSERT_GE(calls.size(), DesktopAPI::kKeptCalls / 2);
    // Oldest first, ending with the last call, none skipped in between.
    const int32_t last = int32_t(DesktopAPI::kKeptCalls) * 3 + 6;
    for (size_t i = 0; i < calls.size(); ++i)
        ASSERT_EQ(calls[i].args, std::vector<std::string>{std::to_string(last - int32_t(calls.size() - 1 - i))}) << i;
}

TEST_F(DesktopDeviceIdTest, OneIdPerDataFolderKeptAcrossStarts) {
    const std::string a = IdOfNewInstall();
    EXPECT_EQ(a.rfind("desktop-", 0), 0u) << a;
    EXPECT_EQ(IdOfNewInstall(), a);  // the next start of the same install
    struct stat st {};
    ASSERT_EQ(::stat((dir / "a" / DesktopAPI::kDeviceIdFile).c_str(), &st), 0);
    // Only the owner may read or write the id file; the mask removes the file type bits from the
    // mode.
    EXPECT_EQ(st.st_mode & 0777, 0600u);

    Use("b");
    const std::string b = IdOfNewInstall();
    EXPECT_FALSE(b.empty());
    EXPECT_NE(b, a);

    // One instance that moves to another folder takes that folder's id.
    DesktopAPI api;
    api.Initialize();
    EXPECT_EQ(api.GetDeviceId(), b);
    // The instance is not initialized again, so it has to notice the new folder by itself and must
    // not go on answering with the id it already gave.
    Use("a");
    EXPECT_EQ(api.GetDeviceId(), a);
}

TEST_F(DesktopDeviceIdTest, ABrokenKeptIdIsReplacedAndTheSettingsIdWins) {
    // The file is planted before any API has run, so nothing else has made the folder yet.
    std::filesystem::create_directories(dir / "a");
    for (const char* kept : {"", "two words\n", "\x01\x02"}) {
        SCOPED_TRACE(kept);
        // Overwrites the good id left by the previous round. The temporary stream closes at the
        // end of the statement, so the text is on disk before the API reads it.
        std::ofstream(dir / "a" / DesktopAPI::kDeviceIdFile, std::ios::trunc) << kept;
        engine::LogCapture capture;
        const std::string id = IdOfNewInstall();
        EXPECT_EQ(id.rfind("desktop-", 0), 0u) << id;
        EXPECT_EQ(IdOfNewInstall(), id);
        // The capture covers both starts: the first warns and replaces the text, and the second
        // finds a good id and stays quiet.
        EXPECT_EQ(capture.Texts(engine::LogLevel::Warning).size(), 1u);
    }
    // The folder holds a valid id from the last round, so this shows the setting winning over a
    // kept id, not just filling a gap.
    engine::SettingsOverrides::Set(PlatformSettings::kResourceName, {{"deviceId", "set-by-deployment"}});
    EXPECT_EQ(IdOfNewInstall(), "set-by-deployment");
}

}  // namespace
