#pragma once
// A fresh process for the account kit: temporary data and secrets folders, the sandbox account
// service, scripted sign-ins and an integrator whose answers the test chooses.
#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "engine/platform/JavaBridge.h"
#include "engine/platform/ProtectedStore.h"
#include "engine/platform/SecretsFolder.h"
#include "engine/platform/SignIn.h"
#include "engine/tasks/Task.h"
#include "network/http/ByteShiftCodec.h"
#include "platform/account/AccountSDK.h"
#include "platform/account/GoogleLogin.h"
#include "platform/account/LoginHelper.h"
#include "sandbox/account/AccountService.h"
#include "sandbox/http/HttpServer.h"

namespace account_test {

namespace fs = std::filesystem;
using namespace Vantor::Framework::Account::Core;
using namespace Vantor::Framework::Account::Core::Defines;

class Integrator : public IAccountIntegrator {
public:
    std::deque<bool> answers;  // consumed by the questions, in order
    std::vector<std::string> asked;
    std::vector<UserInfoRef> autoLinked;
    bool classic = true;

    void OnAutoLinkUser(UserInfoRef userInfo) override { autoLinked.push_back(userInfo); }
    void WaitGuestBindChoose(int32_t, std::function<void()> yes, std::function<void()> no) override {
        Answer("guest-bind", yes, no);
    }
    void WaitAccountSwitch(int32_t, std::function<void()> yes, std::function<void()> no) override {
        Answer("switch", yes, no);
    }
    bool FBClassicLoginEnable() override { return classic; }

private:
    void Answer(const char* what, const std::function<void()>& yes, const std::function<void()>& no) {
        asked.push_back(what);
        if (answers.empty()) return;  // the player has not answered
        const bool a = answers.front();
        answers.pop_front();
        (a ? yes : no)();
    }
};

class AccountFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("account_" + std::to_string(::getpid()) + "_" +
                                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        engine::Paths::SetPersistentDataPath((dir / "data").string());
        engine::SecretsFolder::SetFolder((dir / "secrets").string());
        engine::Application::SetInfo({});
        engine::JavaClassRegistry::Clear();
        engine::GooglePlayGames::Reset();
        engine::FacebookSdk::Reset();
        GoogleLogin::isActivate = false;
        Restart();
        httpSettings = MakeSettings(service.AccountBaseUrl());
        emailSettings = MakeSettings(service.EmailBaseUrl());
        acSettings = std::make_shared<AccountSettings>();
        acSettings->deviceId = "device-1";
        acSettings->integrator = integrator;
        AccountSDK::Startup(httpSettings, emailSettings, acSettings);
    }
    void TearDown() override {
        engine::Prefs::ResetShared();
        LoginHelper::Reset();
        engine::ProtectedStore::ResetKey();
        engine::SecretsFolder::SetFolder("");
        engine::Paths::SetPersistentDataPath("");
        fs::remove_all(dir);
    }

    // A new process: nothing cached, files and preferences read again.
    void Restart() {
        engine::Prefs::ResetShared();
        LoginHelper::Reset();
        engine::ProtectedStore::ResetKey();
    }

    std::shared_ptr<AccountSDK::HttpSettings> MakeSettings(std::string base) {
        auto s = std::make_shared<AccountSDK::HttpSettings>();
        s->baseUrl = std::move(base);
        s->headers.emplace();
        (*s->headers)["basic-info"] = "eyJhIjoxfQ==";
        (*s->headers)["appid"] = "10086";
        s->encoder = std::make_shared<Framework::Network::Http::Extension::HttpEncoder>();
        return s;
    }

    template <class T>
    T Await(engine::Task<T> task) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) player.Tick(0.02f);
        EXPECT_TRUE(task.IsCompleted());
        return std::move(task).GetResult();
    }
    // Runs frames until pred() holds (5 s of real time at most); whether it held.
    template <class Pred>
    bool Until(Pred pred) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!pred() && std::chrono::steady_clock::now() < deadline) player.Tick(0.02f);
        return pred();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) player.Tick(0.02f);
    }

    static engine::SignInIdentity Google(std::string id, std::string code) { return {std::move(id), "G " + id, "", std::move(code)}; }
    void PushGoogle(std::string id, std::string code) {
        engine::GooglePlayGames::Push({engine::GooglePlayGames::Outcome::Identity, 0, Google(std::move(id), std::move(code))});
    }

    std::string GuestPath() const { return (dir / "data" / "LoginUserInfo" / "UserInfo_Guest").string(); }

    fs::path dir;
    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::HttpServer server;
    sandbox::AccountService service{server};
    std::shared_ptr<Integrator> integrator = std::make_shared<Integrator>();
    std::shared_ptr<AccountSDK::HttpSettings> httpSettings, emailSettings;
    std::shared_ptr<AccountSettings> acSettings;
};

}  // namespace account_test
