#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Exceptions.h"
#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/io/File.h"
#include "network/http/ByteShiftCodec.h"
#include "network/http/HttpClient.h"
#include "sandbox/http/HttpServer.h"

using namespace Vantor::Framework::Network::Http::Core;
using Framework::Network::Http::Extension::HttpEncoder;
using nlohmann::json;

namespace {

struct Echo {
    std::string method, target, query, body;
    json headers;
};
void from_json(const json& j, Echo& e) {
    j.at("method").get_to(e.method);
    j.at("target").get_to(e.target);
    j.at("query").get_to(e.query);
    j.at("body").get_to(e.body);
    e.headers = j.at("headers");
}

struct LoginBody {
    std::string user;
    int32_t level = 0;
};
void to_json(json& j, const LoginBody& b) { j = json{{"user", b.user}, {"level", b.level}}; }

class HttpClientTest : public ::testing::Test {
protected:
    // Runs frames until the task is done (5 s of real time at most).
    template <class T>
    T Await(engine::Task<T> task) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) player.Tick(0.01f);
        EXPECT_TRUE(task.IsCompleted());
        return std::move(task).GetResult();
    }
    HttpClient Client(std::string base = {}) {
        settings->baseUrl = base.empty() ? server.BaseUrl() : base;
        return HttpClient(settings);
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    sandbox::HttpServer server;
    std::shared_ptr<HttpSettings> settings = std::make_shared<HttpSettings>();
};

}  // namespace

TEST_F(HttpClientTest, RequestsJoinTheBaseAndKeepQueryOrderWithEscaping) {
    auto client = Client("http://h.test/api/");
    EXPECT_EQ(client.MakeReq().url, "http://h.test/api/");
    EXPECT_EQ(client.MakeReq("login").url, "http://h.test/api//login");  // nothing trimmed
    Req req = Req::Gen("http://h.test/x");
    EXPECT_EQ(req.Uri(), "http://h.test/x");
    req.AddParam("z", "1").AddParam("a", "a b&c").AddParam("z", "2").AddParam("k\xc3\xa9", "=/?");
    EXPECT_EQ(req.Uri(), "http://h.test/x?z=2&a=a+b%26c&k%c3%a9=%3d%2f%3f");
    EXPECT_THROW(Req::Gen("not a uri").Uri(), engine::FormatException);
    EXPECT_THROW(Req::Gen("").Uri(), engine::FormatException);
    // The call's task ends with that error.
    auto failed = HttpClient(settings).GetText(Req::Gen("/relative"));
    EXPECT_TRUE(failed.IsFaulted());
}

TEST_F(HttpClientTest, EnvelopeSuccessIsCode200EvenWithoutData) {
    server.SetReply("/ok", {200, R"({"code":200,"msg":"fine","extra":1})"});
    server.SetReply("/nocode", {200, R"({"msg":"x","data":{"a":1}})"});
    server.SetReply("/notjson", {200, "<html>"});
    server.SetReply("/badcode", {200, R"({"code":"200"})"});
    server.SetReply("/floatcode", {200, R"({"code":200.0})"});
    auto client = Client();
    auto ok = Await(client.Get<json>(client.MakeReq("ok")));
    EXPECT_TRUE(ok.successful());
    EXPECT_EQ(ok.msg, "fine");
    EXPECT_FALSE(ok.data.has_value());
    auto noCode = Await(client.Get<json>(client.MakeReq("nocode")));
    EXPECT_FALSE(noCode.successful());
    EXPECT_EQ(noCode.code, 0);
    EXPECT_EQ((*noCode.data)["a"], 1);
    EXPECT_TRUE(Await(client.Get<json>(client.MakeReq("floatcode"))).successful());
    for (const char* path : {"notjson", "badcode"}) {
        auto task = client.Get<json>(client.MakeReq(path));
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!task.IsCompleted() && std::chrono::steady_clock::now() < deadline) player.Tick(0.01f);
        EXPECT_TRUE(task.IsFaulted()) << path;
        EXPECT_THROW(std::rethrow_exception(task.Exception()), engine::FormatException);
    }
}

TEST_F(HttpClientTest, FailuresComeBackAsFailedReplies) {
    auto client = Client();
    auto missing = Await(client.Get<json>(client.MakeReq("status/404")));
    EXPECT_FALSE(missing.successful());
    EXPECT_EQ(missing.code, HttpCode::ProtocolError);
    EXPECT_EQ(missing.msg, "HTTP/1.1 404 Not Found");
    EXPECT_EQ(Await(client.GetText(client.MakeReq("status/500"))), "");

    auto empty = Await(client.Get(client.MakeReq("status/204")));
    EXPECT_EQ(empty.code, 204);
    EXPECT_FALSE(empty.successful());
    EXPECT_TRUE(empty.data->empty());
    EXPECT_FALSE(empty.msg.has_value());

    uint16_t closedPort;
    {
        sandbox::HttpServer gone;
        closedPort = gone.Port();
    }
    auto refused = Await(client.Get<json>(Req::Gen("http://127.0.0.1:" + std::to_string(closedPort) + "/x")));
    EXPECT_EQ(refused.code, HttpCode::ConnectionError);
    EXPECT_FALSE(refused.msg->empty());

    HttpClient::MaxReplyBytes = 1000;
    auto huge = Await(client.Get(client.MakeReq("huge").AddParam("bytes", "5000")));
    HttpClient::MaxReplyBytes = 16ll << 20;
    EXPECT_EQ(huge.code, HttpCode::DataProcessingError);
}

TEST_F(HttpClientTest, CancellingAStalledCallEndsItAtOnce) {
    auto client = Client();
    engine::CancellationTokenSource cts;
    auto task = client.Post<json>(client.MakeReq("stall"), std::string("{}"), cts.Token());
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (server.StalledCount() == 0 && std::chrono::steady_clock::now() < deadline) player.Tick(0.01f);
    ASSERT_EQ(server.StalledCount(), 1u);
    EXPECT_FALSE(task.IsCompleted());
    cts.Cancel();
    auto reply = Await(std::move(task));
    EXPECT_EQ(reply.code, HttpCode::Canceled);
    EXPECT_FALSE(reply.successful());
}

TEST_F(HttpClientTest, HeadersFollowTheirPrecedenceAndPostIsAlwaysJson) {
    settings->headers.emplace();
    settings->headers->Set("X-Both", "settings");
    settings->headers->Set("X-Settings", "s");
    settings->headers->Set("Content-Type", "text/plain");
    auto client = Client();
    Req req = client.MakeReq("echo");
    req.AddHeader("X-Both", "request").AddHeader("content-type", "text/xml");
    auto got = Await(client.Get<Echo>(req));
    ASSERT_TRUE(got.successful());
    EXPECT_EQ(got.data->headers["x-both"], "request");
    EXPECT_EQ(got.data->headers["x-settings"], "s");
    EXPECT_EQ(got.data->headers["content-type"], "text/xml");

    auto posted = Await(client.Post<Echo>(req, LoginBody{"ann", 3}));
    ASSERT_TRUE(posted.successful());
    EXPECT_EQ(posted.data->method, "POST");
    EXPECT_EQ(posted.data->headers["content-type"], "application/json");
    EXPECT_EQ(posted.data->body, R"({"level":3,"user":"ann"})");
}

TEST_F(HttpClientTest, QueryOrderIsKeptOnTheWire) {
    auto client = Client();
    auto got = Await(client.Get<Echo>(client.MakeReq("echo").AddParam("z", "1").AddParam("a", "x y").AddParam("m", "3")));
    ASSERT_TRUE(got.successful());
    EXPECT_EQ(got.data->query, "z=1&a=x+y&m=3");
}

TEST_F(HttpClientTest, ScrambledBodiesRoundTrip) {
    settings->encoder = std::make_shared<HttpEncoder>();
    settings->headers.emplace();
    settings->headers->Set("Content-Type", "text/plain");
    auto client = Client();
    std::string body = R"({"user":"ann","pass":"secret"})";
    auto reply = Await(client.Post<Echo>(client.MakeReq("scrambled/echo"), body));
    ASSERT_TRUE(reply.successful());
    EXPECT_EQ(reply.data->body, body);  // the server unscrambled what it got
    auto sent = server.Requests().back();
    EXPECT_EQ(sent.body, ByteShiftCodec::EncodeText(body));
    EXPECT_NE(sent.body, body);
    EXPECT_EQ(sent.Header("content-type"), "application/json");

    settings->encoder = nullptr;  // later calls see the change
    Await(client.Post<json>(client.MakeReq("echo"), body));
    EXPECT_EQ(server.Requests().back().body, body);
}

TEST_F(HttpClientTest, RawDownloadsOfServedFiles) {
    auto dir = std::filesystem::temp_directory_path() / ("http_files_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::File::WriteAllText((dir / "config.bin").string(), std::string("\x00\x01\xff", 3));
    server.SetFileRoot(dir.string());
    auto client = Client();
    auto file = Await(client.Get(client.MakeReq("files/config.bin")));
    EXPECT_EQ(file.code, 200);
    EXPECT_EQ(*file.data, (Bytes{0x00, 0x01, 0xff}));
    auto outside = Await(client.Get(client.MakeReq("files/..%2f..%2fetc%2fpasswd")));
    EXPECT_EQ(outside.code, HttpCode::ProtocolError);
    std::filesystem::remove_all(dir);
}

TEST(ByteShiftCodecTest, ShiftsIntoSevenBitsWithAConfigurableOffset) {
    EXPECT_EQ(ByteShiftCodec::Offset(), ByteShiftCodec::kDefaultOffset);
    EXPECT_EQ(ByteShiftCodec::Shift(std::string("\x00", 1), -5), std::string("\x7b"));  // 128 - 5
    EXPECT_EQ(ByteShiftCodec::Shift("\x7e", 3), std::string("\x01"));
    std::string ascii = R"({"a":[1,2,"~ "]})";
    EXPECT_EQ(ByteShiftCodec::DecodeBytes(ByteShiftCodec::EncodeText(ascii)), ascii);
    EXPECT_EQ(ByteShiftCodec::DecodeText(ByteShiftCodec::EncodeText(ascii)), ascii);
    for (unsigned char c : ByteShiftCodec::EncodeText("\xc3\xa9")) EXPECT_LT(c, 0x80);
    EXPECT_NE(ByteShiftCodec::DecodeBytes(ByteShiftCodec::EncodeText("\xc3\xa9")), "\xc3\xa9");
    ByteShiftCodec::SetOffset(100);
    EXPECT_EQ(ByteShiftCodec::EncodeText("A"), std::string(1, char((65 + 100) % 128)));
    EXPECT_EQ(ByteShiftCodec::DecodeBytes(ByteShiftCodec::EncodeText(ascii)), ascii);
    ByteShiftCodec::SetOffset(ByteShiftCodec::kDefaultOffset);
    EXPECT_THROW(ByteShiftCodec::SetOffset(0), engine::ArgumentOutOfRangeException);
    EXPECT_THROW(ByteShiftCodec::SetOffset(128), engine::ArgumentOutOfRangeException);
}
