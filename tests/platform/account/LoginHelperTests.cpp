#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "platform/account/AccountTestSupport.h"

using namespace account_test;

namespace {

class LoginHelperTest : public AccountFixture {
protected:
    static UserInfoRef Record(int32_t id, std::string token) {
        auto r = std::make_shared<LoginUserInfo>();
        r->userId = id;
        r->token = std::move(token);
        return r;
    }
};

TEST_F(LoginHelperTest, SignaturesChangeTheKeyButNotTheGuestPath) {
    const std::string guestPath = LoginHelper::GuestUserInfoPath();
    LoginHelper::SetSignatures("abc");
    EXPECT_EQ(LoginHelper::PREF_KEY(), "UserAuth_abc");
    EXPECT_EQ(LoginHelper::GuestUserInfoPath(), guestPath);
    EXPECT_EQ(guestPath, (dir / "data" / "LoginUserInfo" / "UserInfo_Guest").string());
    LoginHelper::SaveUserInfo(Record(7, "t7"));
    EXPECT_TRUE(engine::Prefs::Shared().HasKey("UserAuth_abc"));
    EXPECT_FALSE(engine::Prefs::Shared().HasKey("UserAuth"));
}

TEST_F(LoginHelperTest, TheGuestPathFollowsTheDataFolder) {
    LoginHelper::SaveGuestUserInfo(Record(3, "tok-3"));
    const std::string first = LoginHelper::GuestUserInfoPath();
    const std::string folder = engine::Paths::PersistentDataPath();
    engine::Paths::SetPersistentDataPath((dir / "other").string());
    EXPECT_NE(LoginHelper::GuestUserInfoPath(), first);
    EXPECT_FALSE(LoginHelper::GetGuestUserInfo());  // another folder's guest is not this one's
    engine::Paths::SetPersistentDataPath(folder);
    EXPECT_EQ(LoginHelper::GuestUserInfoPath(), first);
    auto guest = LoginHelper::GetGuestUserInfo();
    ASSERT_TRUE(guest);
    EXPECT_EQ(guest->userId, 3);
}

TEST_F(LoginHelperTest, CacheRulesAndQueries) {
    auto r = Record(12, "tok");
    LoginHelper::SaveUserInfo(r);
    Restart();
    EXPECT_EQ(LoginHelper::GetUserId(), "");  // cache only
    ASSERT_TRUE(LoginHelper::GetLoginUserInfo());
    EXPECT_EQ(LoginHelper::GetUserId(), "12");
    EXPECT_EQ(LoginHelper::GetUserToken(), "tok");
    EXPECT_FALSE(LoginHelper::IsSelf("012"));
    EXPECT_TRUE(LoginHelper::IsLogin(0));
    EXPECT_FALSE(LoginHelper::IsLogin(4));  // guest kind, empty list

    // userId 0 is cached at once but never loaded again.
    LoginHelper::SaveUserInfo(Record(0, "zero"));
    EXPECT_EQ(LoginHelper::GetUserId(), "0");
    Restart();
    EXPECT_FALSE(LoginHelper::GetLoginUserInfo());
    LoginHelper::DeleteUserInfo();
    EXPECT_TRUE(engine::Prefs::Shared().HasKey("UserAuth"));  // left in place
}

TEST_F(LoginHelperTest, SetAuthTypeAndPlatformSupport) {
    LoginUserInfo r;
    AccountExtension::SetAuthType(r, 1);
    AccountExtension::SetAuthType(r, 1);
    EXPECT_EQ(*r.login_auth_types, std::vector<int32_t>{1});
    AccountExtension::SetAuthType(r, 2);
    EXPECT_EQ(*r.login_auth_types, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(r.authType, 2);
    r.login_auth_types.reset();
    AccountExtension::SetAuthType(r, 5);
    EXPECT_EQ(*r.login_auth_types, std::vector<int32_t>{5});
    for (auto [kind, supported] : std::vector<std::pair<int, bool>>{{0, true}, {1, true}, {4, true}, {89, true},
                                                                      {2, false}, {3, false}, {5, false}, {6, false}, {-1, false}})
        EXPECT_EQ(AccountExtension::IsPlatformSupported(kind), supported) << kind;
}

TEST_F(LoginHelperTest, PlainOlderFormIsReadAndSealedOnTheNextSave) {
    engine::Prefs::Shared().SetString("UserAuth", R"({"userId":9,"name":null,"token":"old","authType":1,"login_auth_types":[1]})");
    Restart();
    auto r = LoginHelper::GetLoginUserInfo();
    ASSERT_TRUE(r);
    EXPECT_EQ(r->userId, 9);
    EXPECT_EQ(r->authType, 1);
    LoginHelper::SaveUserInfo(r);
    EXPECT_TRUE(engine::ProtectedStore::IsProtected(engine::Prefs::Shared().GetString("UserAuth")));

    fs::create_directories(fs::path(GuestPath()).parent_path());
    engine::File::WriteAllText(GuestPath(), R"({"userId":9,"token":"old"})");
    auto guest = LoginHelper::GetGuestUserInfo();
    ASSERT_TRUE(guest);
    LoginHelper::SaveGuestUserInfo(guest);
    EXPECT_EQ(engine::File::ReadAllText(GuestPath()).rfind("pv1:", 0), 0u);
}

TEST_F(LoginHelperTest, StoredValuesWeDidNotWriteReadAsAbsent) {
    LoginHelper::SaveUserInfo(Record(3, "tok-3"));
    LoginHelper::SaveGuestUserInfo(Record(3, "tok-3"));
    std::string sealed = engine::Prefs::Shared().GetString("UserAuth");
    std::string flipped = sealed;
    flipped[10] = flipped[10] == 'A' ? 'B' : 'A';
    struct Case {
        const char* name;
        std::string value;
    } cases[] = {
        {"flipped", flipped},
        {"truncated", sealed.substr(0, 20)},
        {"not a record", "[1,2]"},
        {"mistyped", R"({"userId":"x"})"},
        {"out of range", R"({"userId":4294967296})"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        engine::Prefs::Shared().SetString("UserAuth", c.value);
        LoginHelper::Reset();
        engine::LogCapture capture;
        EXPECT_FALSE(LoginHelper::GetLoginUserInfo());
        EXPECT_FALSE(capture.Contains("tok-3"));
    }
    // A bad guest file is set aside.
    engine::File::WriteAllText(GuestPath(), "pv1:AAAA" + sealed.substr(8));
    EXPECT_FALSE(LoginHelper::GetGuestUserInfo());
    EXPECT_FALSE(engine::File::Exists(GuestPath()));
    EXPECT_TRUE(engine::File::Exists(GuestPath() + ".corrupt-1"));
    // Another key: both read as absent, nothing crashes.
    LoginHelper::SaveGuestUserInfo(Record(3, "tok-3"));
    engine::SecretsFolder::SetFolder((dir / "other-secrets").string());
    Restart();
    EXPECT_FALSE(LoginHelper::GetGuestUserInfo());
}

TEST_F(LoginHelperTest, RecordsWriteTheirKeysInOrderWithNullForUnsetTexts) {
    LoginUserInfo r;
    r.userId = 5;
    r.name = "N\xc3\xa9";
    EXPECT_EQ(ToJsonText(r),
              R"({"userId":5,"name":"N\u00e9","profile":null,"token":null,"authType":4,"login_auth_types":[]})");
    ThirdBindInfo t;
    t.id = "1";
    t.authType = 2;
    t.name = "\xf0\x9f\x98\x80";
    EXPECT_EQ(ToJsonText(t),
              R"({"id":"1","name":"\ud83d\ude00","authType":2,"email":null,"credential":null,"picture":null,"gameCenter":null,"ext":null})");
}

}  // namespace
