// The sandbox's control endpoint over real HTTP: off unless asked for, every request refused
// without the token, the commands acting on the player's own record.
#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <string>

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include "engine/msgpack/MessagePackSerializer.h"
#include "model/Item.h"
#include "model/UserData.h"
#include "sandbox/game/GameServer.h"
#include "sandbox/host/SandboxHost.h"

namespace {

namespace http = boost::beast::http;
using sandbox::SandboxHost;

struct Answer {
    int status = 0;
    std::string body, contentType;
};

// One request to the control endpoint's port; `authorization` as sent (none when empty).
Answer Send(const std::string& url, http::verb verb, const std::string& target, const std::string& authorization,
            const std::string& body) {
    const std::string prefix = "http://127.0.0.1:";
    const std::string port = url.substr(prefix.size(), url.find('/', prefix.size()) - prefix.size());
    boost::asio::io_context io;
    boost::asio::ip::tcp::resolver resolver(io);
    boost::beast::tcp_stream stream(io);
    stream.connect(resolver.resolve("127.0.0.1", port));
    http::request<http::string_body> request{verb, target, 11};
    request.set(http::field::host, "127.0.0.1");
    if (!authorization.empty()) request.set(http::field::authorization, authorization);
    request.body() = body;
    request.prepare_payload();
    http::write(stream, request);
    boost::beast::flat_buffer buffer;
    http::response<http::string_body> reply;
    http::read(stream, buffer, reply);
    return {int(reply.result_int()), reply.body(), std::string(reply[http::field::content_type])};
}

class SandboxControlTest : public ::testing::Test {
protected:
    SandboxControlTest() : host_([] {
        SandboxHost::Options options;
        options.control = true;
        return options;
    }()) {}
    Answer Call(const std::string& command, const nlohmann::json& body) {
        return Send(host_.ControlUrl(), http::verb::post, "/control/" + command, "Bearer " + host_.ControlToken(), body.dump());
    }
    SandboxHost host_;
};

TEST(SandboxControlOff, NoEndpointUnlessAskedFor) {
    SandboxHost host(SandboxHost::Options{});
    EXPECT_EQ(host.ControlUrl(), "");
    EXPECT_EQ(host.ControlToken(), "");
}

TEST_F(SandboxControlTest, RefusesRequestsThatDoNotCarryTheTokenOrDoNotFit) {
    ASSERT_EQ(host_.ControlUrl().rfind("http://127.0.0.1:", 0), 0u) << host_.ControlUrl();
    const std::string token = host_.ControlToken();
    ASSERT_GE(token.size(), 32u);
    std::string changed = token;
    changed.back() = changed.back() == 'a' ? 'b' : 'a';
    const std::string user = R"({"user": 123, "items": [[101, 0]]})";
    struct Case {
        const char* what;
        http::verb verb;
        std::string target, authorization, body;
        int status;
    };
    const Case cases[] = {
        {"no token", http::verb::post, "/control/count", "", user, 401},
        {"another token of the same length", http::verb::post, "/control/count", "Bearer " + changed, user, 401},
        {"the token cut short", http::verb::post, "/control/count", "Bearer " + token.substr(0, token.size() - 1), user, 401},
        {"the token without its scheme", http::verb::post, "/control/count", token, user, 401},
        {"a built-in route of the HTTP server", http::verb::get, "/echo", "", "", 401},
        {"a GET", http::verb::get, "/control/count", "Bearer " + token, user, 404},
        {"an unknown command", http::verb::post, "/control/explode", "Bearer " + token, user, 404},
        {"a player who never logged in", http::verb::post, "/control/count", "Bearer " + token, R"({"user": 99999})", 404},
        {"a body that is no JSON object", http::verb::post, "/control/count", "Bearer " + token, "[1, 2]", 400},
        {"items that are no pairs", http::verb::post, "/control/grant", "Bearer " + token, R"({"user": 123, "items": [101]})", 400},
        {"a fault naming no event", http::verb::post, "/control/fault", "Bearer " + token, R"({"close_after_push": ""})", 400},
        {"a fault naming no player", http::verb::post, "/control/fault", "Bearer " + token,
         R"({"close_after_push": "game.login.check"})", 400},
        {"a fault naming an empty device", http::verb::post, "/control/fault", "Bearer " + token,
         R"({"device": "", "close_after_push": "game.login.check"})", 400},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Answer a = Send(host_.ControlUrl(), c.verb, c.target, c.authorization, c.body);
        EXPECT_EQ(a.status, c.status) << a.body;
        EXPECT_TRUE(nlohmann::json::parse(a.body, nullptr, false).contains("error")) << a.body;
    }
    // Nothing the refused grant asked for was given.
    const Answer count = Call("count", {{"user", 123}, {"items", {{101, 0}}}});
    ASSERT_EQ(count.status, 200) << count.body;
    EXPECT_EQ(nlohmann::json::parse(count.body)["counts"]["101"], 0);
}

// How many frames a game connection of `token` receives before the server closes it, at most
// `enough` (a connection still open after them).
int FramesBeforeClose(const std::string& wsUrl, const std::string& token, int enough) {
    namespace websocket = boost::beast::websocket;
    const std::string prefix = "ws://127.0.0.1:";
    const std::string port = wsUrl.substr(prefix.size(), wsUrl.find('/', prefix.size()) - prefix.size());
    boost::asio::io_context io;
    boost::asio::ip::tcp::resolver resolver(io);
    websocket::stream<boost::beast::tcp_stream> ws(io);
    boost::beast::get_lowest_layer(ws).connect(resolver.resolve("127.0.0.1", port));
    ws.set_option(websocket::stream_base::decorator([](websocket::request_type& req) {
        req.set("appId", "app");
        req.set(http::field::cookie, "Basic-Info=info");
    }));
    ws.handshake("127.0.0.1:" + port, "/ws?token=" + token + "&platformID=1&asv=1");
    int frames = 0;
    for (; frames < enough; ++frames) {
        boost::beast::flat_buffer buffer;
        boost::beast::error_code ec;
        ws.read(buffer, ec);
        if (ec) break;
    }
    return frames;
}

TEST_F(SandboxControlTest, FaultDropsOnlyTheConnectionOfThePlayerItNames) {
    host_.Game().AcceptToken("tok-a", 201);
    host_.Game().AcceptToken("tok-b", 202);
    const Answer fault = Call("fault", {{"user", 201}, {"close_after_push", "game.login.check"}});
    ASSERT_EQ(fault.status, 200) << fault.body;
    // The launch pushes game.login.check first: the named player's connection ends right after it.
    EXPECT_EQ(FramesBeforeClose(host_.GameWsUrl(), "tok-b", 3), 3);
    EXPECT_EQ(FramesBeforeClose(host_.GameWsUrl(), "tok-a", 3), 1);
    EXPECT_EQ(FramesBeforeClose(host_.GameWsUrl(), "tok-a", 3), 3);  // once
}

TEST_F(SandboxControlTest, GrantsReachThePlayersRecordAndTheRecordComesAsMessagePack) {
    const Answer grant = Call("grant", {{"user", SandboxHost::kFirstGuest}, {"items", {{101, 40}}}});
    ASSERT_EQ(grant.status, 200) << grant.body;
    EXPECT_EQ(nlohmann::json::parse(grant.body)["counts"]["101"], 40);  // a new record holds no coins

    const Answer record = Call("record", {{"user", SandboxHost::kFirstGuest}});
    ASSERT_EQ(record.status, 200);
    EXPECT_EQ(record.contentType, "application/x-msgpack");
    const auto user = engine::MessagePackSerializer::Deserialize<Core::Model::Base::UserData>(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(record.body.data()), record.body.size()));
    ASSERT_TRUE(user.baseData);
    const auto* coins = user.baseData->items.Find(101);
    ASSERT_TRUE(coins && *coins);
    EXPECT_EQ((*coins)->count, 40);
}

}  // namespace
