// The control client's kept connection against a small local server that closes connections
// the way a server may: while idle after an answer, or announcing it with "Connection: close".
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "apps/client/SandboxControl.h"

namespace {

namespace asio = boost::asio;
namespace http = boost::beast::http;
using asio::ip::tcp;

// Each value fixes where Serve leaves its read loop. Announced and IdleAfterEachAnswer both close
// after one answer, but only the first tells the client, which in the second case finds the kept
// connection dead when it next uses it.
enum class Closing { Never, IdleAfterEachAnswer, Announced, BeforeAnswering, NeverAnswering };

// Answers every POST with {"n": <requests so far>}; counts the connections it accepted.
class ControlServer {
public:
    // Port 0 lets the system choose a free port, which Url reads back. The thread starts in the
    // body, when every member, also those declared after thread_, is initialised.
    explicit ControlServer(Closing closing) : closing_(closing), acceptor_(io_, {asio::ip::make_address("127.0.0.1"), 0}) {
        thread_ = std::thread([this] { Serve(); });
    }
    ~ControlServer() {
        // stop_ must be set before the poke: the connection wakes a blocked accept, and Serve then
        // returns without counting it. The client must be gone by now, since in Never mode Serve
        // can sit in a read on its open connection and join would wait for it.
        stop_ = true;
        boost::system::error_code ignored;
        tcp::socket poke(io_);
        poke.connect(acceptor_.local_endpoint(), ignored);
        thread_.join();
    }
    std::string Url() const { return "http://127.0.0.1:" + std::to_string(acceptor_.local_endpoint().port()) + "/control"; }
    int connections() const { return connections_; }
    std::vector<std::string> targets() const {
        std::lock_guard lock(mutex_);
        return targets_;
    }

private:
    void Serve() {
        while (!stop_) {
            tcp::socket socket(io_);
            boost::system::error_code ec;
            acceptor_.accept(socket, ec);
            if (ec || stop_) return;
            ++connections_;
            // Lives as long as the connection, not the request, because a read may take in bytes
            // that belong to the next request.
            boost::beast::flat_buffer buffer;
            for (;;) {
                http::request<http::string_body> request;
                http::read(socket, buffer, request, ec);
                if (ec) break;
                {
                    std::lock_guard lock(mutex_);
                    targets_.push_back(std::string(request.target()) + " " + std::string(request[http::field::authorization]));
                }
                if (closing_ == Closing::BeforeAnswering) break;
                // Polls stop_ so that the destructor's join can end; the client sees an open
                // connection and no answer.
                if (closing_ == Closing::NeverAnswering) {
                    while (!stop_) std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    break;
                }
                http::response<http::string_body> reply{http::status::ok, 11};
                reply.set(http::field::content_type, "application/json");
                reply.keep_alive(closing_ != Closing::Announced);
                // Counts over all connections, so three calls see 1, 2 and 3 even when each uses a
                // new connection. Only the server thread touches the counter.
                reply.body() = "{\"n\":" + std::to_string(++answered_) + "}";
                // Sets the content length, by which the client finds the end of the answer on a
                // connection that stays open.
                reply.prepare_payload();
                http::write(socket, reply, ec);
                if (ec || closing_ != Closing::Never) break;
            }
            socket.shutdown(tcp::socket::shutdown_both, ec);
            socket.close(ec);
        }
    }

    const Closing closing_;
    asio::io_context io_;
    tcp::acceptor acceptor_;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> connections_{0};
    int answered_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> targets_;
};

TEST(SandboxControlTest, RequestsShareOneConnectionUntilTheServerClosesIt) {
    struct Case {
        Closing closing;
        int connections;
    };
    for (const auto& [closing, connections] : {Case{Closing::Never, 1}, Case{Closing::IdleAfterEachAnswer, 3},
                                               Case{Closing::Announced, 3}}) {
        SCOPED_TRACE(int(closing));
        ControlServer server(closing);
        client::SandboxControl control(server.Url(), "secret");
        for (int n = 1; n <= 3; ++n) {
            EXPECT_EQ(control.Call("fill_task", {{"task", n}}).at("n"), n);
        }
        EXPECT_EQ(server.connections(), connections);
        // Exactly three entries: a call that was sent twice on its way to a new connection would
        // add a fourth.
        EXPECT_EQ(server.targets(), (std::vector<std::string>(3, "/control/fill_task Bearer secret")));
    }
}

// A new connection that fails is a failure, not a loop of new ones: the request went once.
TEST(SandboxControlTest, ANewConnectionClosedWithoutAnAnswerFails) {
    ControlServer server(Closing::BeforeAnswering);
    client::SandboxControl control(server.Url(), "secret");
    EXPECT_THROW(control.Call("fill_task", nlohmann::json::object()), client::ControlFailure);
    // One connection and one recorded target together show that the client did not send the
    // request again.
    EXPECT_EQ(server.connections(), 1);
    EXPECT_EQ(server.targets().size(), 1u);
}

// A sandbox that takes the request and never answers ends the request at its timeout.
TEST(SandboxControlTest, ASandboxThatNeverAnswersFailsAtTheTimeout) {
    ControlServer server(Closing::NeverAnswering);
    client::SandboxControl control(server.Url(), "secret");
    // Far below the life of the server, which holds the request until its destructor runs.
    control.SetTimeout(std::chrono::milliseconds(200));
    try {
        control.Call("fill_task", nlohmann::json::object());
        FAIL() << "no failure";
    } catch (const client::ControlFailure& e) {
        EXPECT_NE(std::string(e.what()).find("sandbox control fill_task: "), std::string::npos) << e.what();
    }
    EXPECT_EQ(server.targets().size(), 1u);
}

}  // namespace
