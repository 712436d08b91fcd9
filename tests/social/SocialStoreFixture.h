/*
 * Gives each social test a kit of its own although much of the kit is process-wide state. SetUp
 * works from the outside in: folder, preferences and database path first, then the SDK hooks, then
 * the controller, and last the player services. Outgoing frames end up in RecordingSocket,
 * incoming ones are simulated with Deliver, and tips and red dots are collected in vectors for the
 * test to inspect. TearDown detaches the hooks, which refer to the fixture, before the fixture is
 * destroyed. A derived fixture that overrides either method has to call the base version.
 */
#pragma once
// A player's social kit on a real encrypted database in a temporary folder: self id "7", a
// manual real-time clock, a recording websocket, the host's users interface forwarding to the
// user store, and a player context holding fresh User, Friend and UserState services.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <google/protobuf/unknown_field_set.h>

#include "data/db/DB.h"
#include "data/db/DBCipherSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "foundation/contexts/Context.h"
#include "game/social/DefaultSocialSdkSettings.h"
#include "social/framework/DefaultSocialUsersImpl.h"
#include "social/controller/SocialController.h"
#include "social/group/GroupDB.h"
#include "social/handlers/PlayerServices.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/WebsocketInterface.h"
#include "social/user/UserDB.h"

namespace social_test {

namespace sdk = Com::Vantor::SocialSdk;

// The frames the kit sent, decoded.
class RecordingSocket : public sdk::WebsocketInterface {
public:
    int32_t GetIdentifierConstForSendMsg() override { return 1003; }
    // Keeps the send part of the frame for inspection, then hands the untouched bytes to forward
    // when a test has set it.
    void SendMessage(const std::string& bytes) override {
        social_sdk_ws::Req req;
        req.ParseFromString(bytes);
        sent.push_back(req.sendmsgreq());
        if (forward) forward(bytes);
    }
    // Registrations are ignored; tests bring incoming messages to the controller through Deliver
    // instead.
    void RegisterEvents(const std::string&, EventCallback) override {}
    void UnregisterEvents(const std::string&) override {}
    // Returns what was recorded and empties the list in one step, so successive calls cover
    // separate stretches of a test.
    std::vector<social_sdk_ws::SendMsgReq> Take() { return std::exchange(sent, {}); }
    // Copies the matching frames and, unlike Take, leaves the record as it is.
    std::vector<social_sdk_ws::SendMsgReq> Of(const std::string& event) const {
        std::vector<social_sdk_ws::SendMsgReq> out;
        for (const auto& s : sent)
            if (s.event() == event) out.push_back(s);
        return out;
    }
    std::vector<social_sdk_ws::SendMsgReq> sent;
    std::function<void(const std::string&)> forward;
};

class SocialStoreFixture : public ::testing::Test {
public:
    // Without a nickname the id gets the prefix "n": "u2" becomes "nu2". Tests can thus tell this
    // name from one stored in the database.
    static social_sdk_ws::UserInfo UserOf(const std::string& id, const std::string& nickname = "") {
        social_sdk_ws::UserInfo u;
        u.set_userid(id);
        u.set_nickname(nickname.empty() ? "n" + id : nickname);
        return u;
    }

protected:
    void SetUp() override {
        // The process id keeps test processes running in parallel apart, and the counter does the
        // same for tests within one process. A folder left by an earlier run with the same process
        // id is removed before use.
        dir_ = std::filesystem::temp_directory_path() /
               ("socialkit_" + std::to_string(::getpid()) + "_" + std::to_string(counter_++));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Paths::SetPersistentDataPath(dir_.string());
        engine::Prefs::ResetShared();
        DB::SetFilePath(dir_.string());
        const auto secrets = dir_ / "secrets";
        ::mkdir(secrets.c_str(), 0700);
        const auto file = secrets / DBCipherSettings::kFileName;
        // The stream is a temporary, so the file is written and closed at the end of this
        // statement, before its mode is narrowed and DBCipherSettings is pointed at the folder.
        std::ofstream(file) << "TestKey1\nIv345678\n";
        ::chmod(file.c_str(), 0600);
        DBCipherSettings::SetFolder(secrets.string());
        engine::Time::SetClock(clock);
        sdk::SocialSdk::Reset();
        sdk::SocialSdk::SetDb(std::make_shared<DefaultSocialDbImpl>(self));
        sdk::SocialSdk::SetWebsocket(socket);
        sdk::SocialSdk::SetUsers(std::make_shared<DefaultSocialUsersImpl>());
        // These lambdas read self and now when called, so a test can change either member halfway
        // through and the kit sees the new value.
        sdk::SocialSdk::GetSelfUserIdFunc = [this] { return self; };
        sdk::SocialSdk::GetServerTimestampFunc = [this] { return now; };
        sdk::SocialSdk::GetGroupReqPerPageCountLimit = [] { return 50; };
        sdk::SocialSdk::ShowTipFunc = [this](const std::string& key) { tips.push_back(key); };
        // Emptied before adding, so one red dot is recorded once even if a listener was left over.
        sdk::SocialSdk::EventRedDot.Clear();
        sdk::SocialSdk::EventRedDot.Add(engine::Delegate<void(std::string, int32_t)>(
            [this](std::string key, int32_t count) { redDots.emplace_back(std::move(key), count); }));
        // Pending requests and group caches are static and would carry rows of a previous test
        // into this database.
        sdk::UserDB::ResetPendingRequests();
        sdk::GroupDB::ClearCaches();
        auto& controller = sdk::SocialController::Instance();
        // The controller is a singleton; its old handlers are dropped before OnInit runs again.
        controller.UserHandler.reset();
        controller.FriendHandler.reset();
        controller.OnInit();
        NewPlayer();
        // Discards whatever startup sent or announced, so that a test sees just the effects of its
        // own calls.
        socket->Take();
        redDots.clear();
    }
    void TearDown() override {
        // The player context goes first, then the hooks, and the database is closed before its
        // folder is deleted. The error_code overload keeps a failed removal from throwing out of
        // TearDown.
        Com::Vantor::Contexts::Context::SetPlayerContext(nullptr);
        sdk::SocialSdk::EventRedDot.Clear();
        sdk::SocialSdk::Reset();
        DB::Close();
        engine::Prefs::ResetShared();
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    // New User, Friend and UserState services in a new player context.
    void NewPlayer() {
        // A test may call this again to start over with empty services on the same database. The
        // context is installed last, once its container holds all three services.
        auto context = std::make_shared<Com::Vantor::Contexts::PlayerContext>();
        user = std::make_shared<sdk::User>();
        friends = std::make_shared<sdk::Friend>();
        state = std::make_shared<sdk::UserState>();
        context->GetContainer().Register<sdk::User>(user);
        context->GetContainer().Register<sdk::Friend>(friends);
        context->GetContainer().Register<sdk::UserState>(state);
        Com::Vantor::Contexts::Context::SetPlayerContext(context);
    }
    // Dereferences the controller's pointer unchecked, so the controller must hold a group service
    // at the time of the call.
    sdk::Group& group() { return *sdk::SocialController::Instance().group; }

    // A pushed frame through the controller's router.
    void Deliver(int32_t topic, const std::string& event, const std::string& data, int32_t errCode = 0) {
        // Goes straight to the controller, past the socket and the ordering by sequence id; seqid
        // stays at 0.
        social_sdk_ws::GeneralMsgData msg;
        msg.set_event(event);
        msg.set_topic(social_sdk_ws::TopicType(topic));
        msg.set_data(data);
        msg.set_errcode(errCode);
        sdk::SocialController::Instance().OnReceiveMessage(msg);
    }
    void Deliver(int32_t topic, const std::string& event, const google::protobuf::MessageLite& m) {
        Deliver(topic, event, m.SerializeAsString());
    }
    // The detail is serialized into a bytes field of the outer message, so a receiver parses
    // twice.
    static std::string Tip(int32_t type, const google::protobuf::MessageLite& detail) {
        social_sdk_ws::TipsComm t;
        t.set_tipstype(type);
        t.set_detail(detail.SerializeAsString());
        return t.SerializeAsString();
    }
    // The field numbers written in an encoded message, in wire order.
    static std::vector<int> FieldNumbers(const std::string& bytes) {
        // Parsing without a schema puts every field into the unknown set, so the result shows what
        // was really written. A field that occurs twice is listed twice: 1, 3, 3 gives {1, 3, 3}.
        google::protobuf::UnknownFieldSet set;
        set.ParseFromString(bytes);
        std::vector<int> out;
        for (int i = 0; i < set.field_count(); ++i) out.push_back(set.field(i).number());
        return out;
    }
    // Searches from the newest entry back. -100 means that no red dot was raised for the key,
    // which keeps it distinct from a reported count of 0.
    int32_t LastRedDot(const std::string& key) const {
        for (auto it = redDots.rbegin(); it != redDots.rend(); ++it)
            if (it->first == key) return it->second;
        return -100;
    }

    std::string self = "7";
    // The server timestamp is separate from the manual clock; advancing one does not move the
    // other.
    int64_t now = 1000;
    std::shared_ptr<engine::ManualClock> clock = std::make_shared<engine::ManualClock>();
    std::shared_ptr<RecordingSocket> socket = std::make_shared<RecordingSocket>();
    std::shared_ptr<sdk::User> user;
    std::shared_ptr<sdk::Friend> friends;
    std::shared_ptr<sdk::UserState> state;
    std::vector<std::string> tips;
    std::vector<std::pair<std::string, int32_t>> redDots;

private:
    std::filesystem::path dir_;
    static inline int counter_ = 0;
};

}  // namespace social_test
