/*
 * Builds the chat kit anew for each test and lets the test play both the server and the player.
 * SetUp points paths, preferences, database and cipher settings at one temporary folder, installs
 * the SDK's hooks and parts, and starts the controller last, when everything it may ask for is in
 * place. Incoming traffic goes through Push, which wraps a payload in an envelope for the
 * controller; outgoing traffic ends in the websocket's list, where Requests decodes it. The hooks
 * read the fixture's fields at each call, so a test can change the player or the clock midway.
 */
#pragma once
// The chat kit on a real encrypted database in a temporary folder, with a recording websocket,
// the player "A" and a fixed server clock. Pushes are fed to the controller's router.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "data/db/DB.h"
#include "data/db/DBCipherSettings.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "social/framework/ChatViewExt.h"
#include "game/social/DefaultSocialSdkSettings.h"
#include "social/chat/ChatCacheDb.h"
#include "social/controller/SocialController.h"
#include "social/protocol/SocialProto.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/UsersInterface.h"
#include "social/sdk/WebsocketInterface.h"

namespace chat_test {

namespace sw = social_sdk_ws;
namespace kit = Com::Vantor::SocialSdk;

class RecordingWebsocket : public kit::WebsocketInterface {
public:
    int32_t GetIdentifierConstForSendMsg() override { return 1003; }
    void SendMessage(const std::string& bytes) override { sent.push_back(bytes); }
    void RegisterEvents(const std::string&, EventCallback) override {}
    void UnregisterEvents(const std::string&) override {}
    // The requests of one event, decoded.
    template <class M>
    std::vector<M> Requests(const std::string& event) const {
        std::vector<M> out;
        for (const std::string& bytes : sent) {
            sw::Req req;
            // Bytes that do not parse as a request are passed over like those of other events, so
            // the result keeps the sending order of the matching ones.
            if (!req.ParseFromString(bytes) || req.sendmsgreq().event() != event) continue;
            out.emplace_back().ParseFromString(req.sendmsgreq().data());
        }
        return out;
    }
    // Grows through the whole test; clear it before a step whose requests are to be counted alone.
    std::vector<std::string> sent;
};

// Texts by key (arguments after a '|'); previews through the chat view helpers.
class KeyLocalization : public kit::LocalizationInterface {
public:
    std::string Get(const std::string& key) override { return key; }
    std::string Get(const std::string& key, const std::vector<std::string>& args) override {
        // Key "k" with arguments "a" and "b" gives "k|a|b", so a check on the text covers the
        // arguments too.
        std::string out = key;
        for (const auto& a : args) out += "|" + a;
        return out;
    }
    std::string GetContentText(const kit::MsgStruct& msg) override { return ChatViewExt::GetContentText(msg); }
};

class ChatKitTest : public ::testing::Test {
protected:
    static constexpr int64_t kServerSeconds = 1700000000;

    void SetUp() override {
        // The process id keeps test programs running side by side apart. Tests within one process
        // share the path, hence the removal before use.
        dir_ = std::filesystem::temp_directory_path() / ("chatkit_" + std::to_string(::getpid()));
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        engine::Paths::SetPersistentDataPath(dir_.string());
        engine::Prefs::ResetShared();
        DB::SetFilePath(dir_.string());
        const auto secrets = dir_ / "secrets";
        ::mkdir(secrets.c_str(), 0700);
        const auto file = secrets / DBCipherSettings::kFileName;
        // The unnamed stream is destroyed at the end of this statement, so the file is written and
        // closed before its mode is changed and the settings look for it.
        std::ofstream(file) << "TestKey1\nIv345678\n";
        ::chmod(file.c_str(), 0600);
        DBCipherSettings::SetFolder(secrets.string());
        kit::SocialSdk::Reset();
        kit::SocialSdk::GetSelfUserIdFunc = [this] { return self; };
        kit::SocialSdk::GetServerTimestampFunc = [this] { return serverSeconds; };
        kit::SocialSdk::EventAddTopicFinish = [this](int32_t topic) { topicsFinished.push_back(topic); };
        kit::SocialSdk::SetWebsocket(websocket);
        kit::SocialSdk::SetLocalization(std::make_shared<KeyLocalization>());
        OpenDb();
        kit::ChatCacheDb::Clear();
        // Added before OnInit, so counts raised while the controller starts are recorded as well.
        kit::SocialSdk::EventRedDot.Add(redDot_);
        controller().OnInit();
    }
    void TearDown() override {
        kit::SocialSdk::EventRedDot.Remove(redDot_);
        kit::SocialSdk::Reset();
        kit::ChatCacheDb::Clear();
        DB::Close();
        engine::Prefs::ResetShared();
        // With an error code the removal reports failure without throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    void OpenDb() { kit::SocialSdk::SetDb(std::make_shared<DefaultSocialDbImpl>(self)); }

    static kit::SocialController& controller() { return kit::SocialController::Instance(); }

    void Push(const std::string& event, const std::string& data, uint32_t seq = 0, int32_t topic = 3) {
        sw::GeneralMsgData msg;
        msg.set_event(event);
        msg.set_topic(sw::TopicType(topic));
        msg.set_seqid(seq);
        msg.set_data(data);
        controller().OnReceiveMessage(msg);
    }
    // A message of `from` to `to` (a user or a group).
    static sw::MsgData Message(const std::string& id, const std::string& from, const std::string& to, int32_t sessionType,
                               const std::string& content, int64_t sendTime, int32_t contentType = 101) {
        sw::MsgData d;
        d.set_clientmsgid(id);
        d.set_sendid(from);
        d.set_recvid(to);
        // Filled for one-to-one messages too; sessionType tells which kind it is. Callers give
        // sendTime in milliseconds, unlike serverSeconds.
        d.set_groupid(to);
        d.set_sessiontype(sessionType);
        d.set_msgfrom(100);
        d.set_contenttype(contentType);
        d.set_content(content);
        d.set_sendtime(sendTime);
        d.set_createtime(sendTime);
        d.set_senderplatformid(2);
        return d;
    }
    void Receive(const sw::MsgData& d, uint32_t seq = 0) { Push("im.msg.receive", d.SerializeAsString(), seq); }
    // The red dots of the last recount, in raised order.
    std::vector<std::pair<std::string, int32_t>> LastRedDots() const {
        // A recount raises five counts, one per chat kind. With twelve entries recorded the result
        // is entries 7 to 11; with fewer than five it is all there are.
        if (redDots.size() < 5) return redDots;
        return {redDots.end() - 5, redDots.end()};
    }

    std::string self = "A";
    int64_t serverSeconds = kServerSeconds;
    std::shared_ptr<RecordingWebsocket> websocket = std::make_shared<RecordingWebsocket>();
    std::vector<std::pair<std::string, int32_t>> redDots;
    std::vector<int32_t> topicsFinished;
    engine::Player player{std::make_shared<engine::ManualClock>()};

private:
    // Captures the fixture and must be the same object for Add and Remove.
    engine::Delegate<void(std::string, int32_t)> redDot_{[this](std::string key, int32_t n) { redDots.emplace_back(key, n); }};
    std::filesystem::path dir_;
};

}  // namespace chat_test
