/*
 * Sends commands as HTTP POST requests to a control endpoint on the local machine and hands back
 * the answer, parsed or raw. Call, ForPlayer and Bytes all go through Post, which opens the
 * connection on first use, keeps it for later calls and opens it anew when the other side has
 * dropped it. Transport errors and any status but 200 reach the caller as ControlFailure. Post
 * changes the kept connection without a lock although it is const, so one object serves one thread
 * at a time.
 */
#include "apps/client/SandboxControl.h"

#include <charconv>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/address.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include "engine/assets/SettingsOverrides.h"
#include "platform/account/LoginHelper.h"

namespace client {

namespace http = boost::beast::http;

// The stream, its read buffer and the request, kept across requests.
struct SandboxControl::Connection {
    boost::asio::io_context io;
    // Built on io, so it must be declared after it: members are constructed in this order and
    // destroyed in reverse.
    boost::beast::tcp_stream stream{io};
    boost::beast::flat_buffer buffer;
    http::request<http::string_body> request;
    bool open = false;
    bool used = false;  // a request went over it: the sandbox may have closed it since

    // Runs one asynchronous operation to its end; the stream's expiry ends it with a timeout.
    template <class Start>
    boost::beast::error_code Run(std::chrono::milliseconds timeout, Start&& start) {
        // Holds a placeholder until the handler stores the real outcome. Capturing the local by
        // reference works because io.run() returns only after the handler has run.
        boost::beast::error_code result = boost::asio::error::would_block;
        // The expiry covers operations started after it is set, so it has to come before start().
        stream.expires_after(timeout);
        start([&result](boost::beast::error_code ec, auto&&...) { result = ec; });
        // A context that has run out of work counts as stopped. Without the restart, the second
        // operation's run() would return at once and the result would stay would_block.
        io.restart();
        io.run();
        return result;
    }

    // A shutdown error is ignored, as the peer may be gone already. Clearing the buffer keeps
    // leftover bytes of one answer from being read as the start of the next.
    void Close() {
        boost::beast::error_code ignored;
        stream.socket().shutdown(boost::asio::ip::tcp::socket::shutdown_both, ignored);
        stream.close();
        buffer.clear();
        open = used = false;
    }
};

SandboxControl::SandboxControl(const std::string& url, std::string token) : token_(std::move(token)) {
    const std::string scheme = "http://127.0.0.1:";
    // The prefix includes the colon, so a longer host name that merely begins with these digits is
    // refused as well.
    if (url.rfind(scheme, 0) != 0) throw std::invalid_argument("the sandbox control is reached on http://127.0.0.1 only, not " + url);
    const std::string rest = url.substr(scheme.size());
    const size_t slash = rest.find('/');
    // With "8080/control/" left after the scheme, port_ becomes "8080" and path_ "/control":
    // trailing slashes go, because Post puts its own before the command.
    port_ = rest.substr(0, slash);
    path_ = slash == std::string::npos ? "" : rest.substr(slash);
    uint32_t port = 0;
    const auto [end, ec] = std::from_chars(port_.data(), port_.data() + port_.size(), port);
    // The whole text must be digits, so "80x" is refused. Parsing into 32 bits lets 70000 be read
    // and then refused by range, and Post relies on this when it narrows the port to 16 bits.
    if (port_.empty() || ec != std::errc() || end != port_.data() + port_.size() || port == 0 || port > 65535)
        throw std::invalid_argument("the sandbox control's address has no port: " + url);
    while (!path_.empty() && path_.back() == '/') path_.pop_back();
    host_ = "127.0.0.1";
}

// The moves and the destructor are defined here because unique_ptr needs the complete Connection,
// which the header only declares.
SandboxControl::SandboxControl(SandboxControl&&) noexcept = default;
SandboxControl& SandboxControl::operator=(SandboxControl&&) noexcept = default;
SandboxControl::~SandboxControl() {
    if (connection_ && connection_->open) connection_->Close();
}

std::optional<SandboxControl> SandboxControl::FromSettings() {
    const auto record = engine::SettingsOverrides::LoadRecord("SandboxControl");
    // Without a usable "url" there is no control and no error, but a url the constructor refuses
    // still throws. A "token" that is absent or not a string becomes an empty one.
    if (!record || !record->contains("url") || !(*record)["url"].is_string()) return std::nullopt;
    const auto& token = record->contains("token") ? (*record)["token"] : nlohmann::ordered_json();
    return SandboxControl((*record)["url"].get<std::string>(), token.is_string() ? token.get<std::string>() : "");
}

int32_t SandboxControl::Player() {
    const std::string id = Vantor::Framework::Account::Core::LoginHelper::GetUserId();
    int32_t user = 0;
    const auto [end, ec] = std::from_chars(id.data(), id.data() + id.size(), user);
    // The id counts only if all of it is a number that fits: "", "12a" and an overflowing value
    // all give 0.
    return ec == std::errc() && end == id.data() + id.size() ? user : 0;
}

std::string SandboxControl::Post(const std::string& command, std::string body) const {
    if (!connection_) connection_ = std::make_unique<Connection>();
    Connection& c = *connection_;
    try {
        c.request.method(http::verb::post);
        c.request.version(11);
        c.request.target(path_ + "/" + command);
        // These fields are the same for every request of this object, so they are set once on the
        // kept request; only target and body change.
        if (c.request.find(http::field::host) == c.request.end()) {
            c.request.set(http::field::host, host_ + ":" + port_);
            c.request.set(http::field::authorization, "Bearer " + token_);
            c.request.set(http::field::content_type, "application/json");
        }
        c.request.keep_alive(true);
        c.request.body() = std::move(body);
        // Sets the content length from the body, so it must follow the assignment above or the
        // previous request's length would be sent.
        c.request.prepare_payload();
        http::response<http::string_body> reply;
        // A kept connection the sandbox closed while idle fails before any answer arrives: the
        // request then goes once more over a new one.
        for (;;) {
            // Read before used is set below, so it tells whether an earlier request went over this
            // connection.
            const bool reused = c.used;
            // Asynchronous operations under the stream's expiry: the blocking forms ignore it, and
            // a sandbox that accepts but never answers would hold the step for good.
            if (!c.open) {
                const boost::asio::ip::tcp::endpoint at(boost::asio::ip::make_address(host_), uint16_t(std::stoi(port_)));
                const auto ec = c.Run(timeout_, [&](auto done) { c.stream.async_connect(at, done); });
                if (ec) throw boost::system::system_error(ec);
                c.open = true;
            }
            c.used = true;
            boost::beast::error_code ec = c.Run(timeout_, [&](auto done) { http::async_write(c.stream, c.request, done); });
            // A parser reads a single message, so each round needs a new one.
            http::response_parser<http::string_body> parser;
            if (!ec) ec = c.Run(timeout_, [&](auto done) { http::async_read(c.stream, c.buffer, parser, done); });
            if (!ec) {
                reply = parser.release();
                break;
            }
            // Sending again is limited to a connection used before, with no byte of an answer and
            // an error that means the peer closed it. A timeout is not repeated, since the command
            // may already have been carried out. Close() clears used, so the second round cannot
            // qualify again.
            const bool closedIdle = reused && !parser.got_some() &&
                                    (ec == http::error::end_of_stream || ec == boost::asio::error::eof ||
                                     ec == boost::asio::error::connection_reset || ec == boost::asio::error::broken_pipe);
            c.Close();
            if (!closedIdle) throw boost::system::system_error(ec);
        }
        if (!reply.keep_alive()) c.Close();
        if (reply.result_int() != 200) {
            // Parsing without exceptions: a body that is not JSON yields a value that is no
            // object, and the raw text then serves as the reason.
            const auto answer = nlohmann::json::parse(reply.body(), nullptr, false);
            const std::string why = answer.is_object() && answer.contains("error") && answer["error"].is_string()
                                        ? answer["error"].get<std::string>()
                                        : reply.body();
            throw ControlFailure("sandbox control " + command + ": " + std::to_string(reply.result_int()) + " " + why);
        }
        return std::move(reply.body());
    } catch (const boost::system::system_error& e) {
        // After a transport error the connection may hold half an exchange, so the next request
        // starts on a new one. A refused command throws ControlFailure, which passes this handler
        // by and leaves the connection open.
        c.Close();
        throw ControlFailure("sandbox control " + command + ": " + e.what());
    }
}

nlohmann::json SandboxControl::Call(const std::string& command, const nlohmann::json& body) const {
    const std::string text = Post(command, body.dump());
    auto answer = nlohmann::json::parse(text, nullptr, false);
    if (!answer.is_object()) throw ControlFailure("sandbox control " + command + ": the answer is not a JSON object");
    return answer;
}

nlohmann::json SandboxControl::ForPlayer(const std::string& command, nlohmann::json body) const {
    const int32_t user = Player();
    // Checked before anything is sent. The id then replaces any "user" the caller put in the body.
    if (user <= 0) throw ControlFailure("sandbox control " + command + ": no player has logged in");
    body["user"] = user;
    return Call(command, body);
}

std::string SandboxControl::Bytes(const std::string& command, const nlohmann::json& body) const {
    return Post(command, body.dump());
}

}  // namespace client
