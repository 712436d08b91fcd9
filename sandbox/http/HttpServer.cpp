#include "sandbox/http/HttpServer.h"

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <cctype>
#include <chrono>
#include <cstring>
#include <nlohmann/json.hpp>
#include <thread>

#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "network/http/ByteShiftCodec.h"
#include "sandbox/stats/HandlingTime.h"

namespace sandbox {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using Codec = Vantor::Framework::Network::Http::Core::ByteShiftCodec;

// The argument must already be lower case, since Answer stores the names that way and the
// comparison is exact. With repeated headers the first one wins, and an absent header looks the
// same as an empty one.
std::string HttpServer::Request::Header(const std::string& lowerName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerName) return value;
    return {};
}

// Shared ownership is needed because the thread, the pending accept and each session hold a
// reference while they work.
struct HttpServer::Impl : std::enable_shared_from_this<HttpServer::Impl> {
    asio::io_context io;
    tcp::acceptor acceptor{io};
    std::thread thread;
    mutable std::mutex mutex;
    std::map<std::string, Reply> replies;
    std::vector<std::pair<std::string, Handler>> handlers;
    std::string fileRoot;
    std::vector<Request> requests;
    // Holding the socket here is what keeps a stalled connection open: its session has no pending
    // operation left and is destroyed, and without this reference the socket would close with it.
    std::vector<std::shared_ptr<tcp::socket>> stalled;
    // Weak references let a finished session release its socket by itself, while the destructor
    // can still close the ones that are alive.
    std::vector<std::weak_ptr<tcp::socket>> sockets;  // I/O thread only
    std::vector<std::weak_ptr<asio::steady_timer>> timers;  // I/O thread only

    // Each accepted connection arms the next accept. Closing the acceptor arrives here as an
    // error, which ends the loop.
    void Accept() {
        acceptor.async_accept([self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
            if (ec) return;
            auto session = std::make_shared<Session>(self, std::move(socket));
            std::erase_if(self->sockets, [](const std::weak_ptr<tcp::socket>& w) { return w.expired(); });
            self->sockets.push_back(session->socket);
            session->Read();
            self->Accept();
        });
    }

    // Nothing owns a session but the handlers of its pending operations, each holding `self`. Once
    // a handler returns without starting another operation, the session is gone.
    struct Session : std::enable_shared_from_this<Session> {
        Session(std::shared_ptr<Impl> owner, tcp::socket s) : impl(std::move(owner)), socket(std::make_shared<tcp::socket>(std::move(s))) {}
        std::shared_ptr<Impl> impl;
        std::shared_ptr<tcp::socket> socket;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        http::response<http::string_body> response;

        void Read() {
            // The parsed message must start empty for each request on a kept-alive connection.
            // `buffer` is deliberately not cleared, as it may already hold the first bytes of the
            // next request.
            request = {};
            http::async_read(*socket, buffer, request, [self = shared_from_this()](beast::error_code ec, size_t) {
                if (ec) return;
                self->Handle();
            });
        }
        void Handle() {
            int delayMs = 0;
            bool answered;
            {
                // The inner block ends this scope right after the answer is worked out, so a
                // requested delay and the write fall outside it.
                HandlingTime::Scope handling;
                answered = impl->Answer(request, response, socket, delayMs);
            }
            if (!answered) return;  // stalled
            response.prepare_payload();
            if (delayMs > 0) {
                // The wait's handler captures the timer because `timers` holds only a weak
                // reference; otherwise the timer would be destroyed on return and the wait
                // cancelled. A cancelled wait reports an error and writes nothing.
                auto timer = std::make_shared<asio::steady_timer>(socket->get_executor(), std::chrono::milliseconds(delayMs));
                std::erase_if(impl->timers, [](const std::weak_ptr<asio::steady_timer>& w) { return w.expired(); });
                impl->timers.push_back(timer);
                timer->async_wait([self = shared_from_this(), timer](beast::error_code ec) {
                    if (!ec) self->Write();
                });
                return;
            }
            Write();
        }
        void Write() {
            // The response is a member because it must stay alive until the asynchronous write
            // completes. When the message ends the connection, the sending side is shut down and
            // no read follows; otherwise the session waits for the next request.
            http::async_write(*socket, response, [self = shared_from_this()](beast::error_code ec, size_t) {
                if (ec) return;
                if (self->response.need_eof()) {
                    beast::error_code ignored;
                    self->socket->shutdown(tcp::socket::shutdown_send, ignored);
                    return;
                }
                self->Read();
            });
        }
    };

    // The target is split at the first '?': "/echo?a=1" gives path "/echo" and query "a=1", and
    // without a '?' the path is the whole target. A repeated header keeps its last value, since
    // the object has one entry per name.
    static std::string Echo(const Request& r) {
        nlohmann::ordered_json headers = nlohmann::ordered_json::object();
        for (const auto& [name, value] : r.headers) headers[name] = value;
        std::string path = r.target.substr(0, r.target.find('?'));
        size_t q = r.target.find('?');
        nlohmann::ordered_json data = {{"method", r.method},
                                       {"target", r.target},
                                       {"path", path},
                                       {"query", q == std::string::npos ? "" : r.target.substr(q + 1)},
                                       {"headers", headers},
                                       {"body", r.body}};
        nlohmann::ordered_json envelope = {{"code", 200}, {"msg", "ok"}, {"data", data}};
        return envelope.dump();
    }

    // Fills `out`; false when the request is to stall.
    bool Answer(const http::request<http::string_body>& in, http::response<http::string_body>& out,
                const std::shared_ptr<tcp::socket>& socket, int& delayMs) {
        Request r;
        r.method = std::string(in.method_string());
        r.target = std::string(in.target());
        for (const auto& field : in) {
            std::string name(field.name_string());
            // The cast is required because tolower is undefined for negative values, which a plain
            // char may hold.
            for (char& c : name) c = char(std::tolower(static_cast<unsigned char>(c)));
            r.headers.emplace_back(name, std::string(field.value()));
        }
        r.body = in.body();
        std::string path = r.target.substr(0, r.target.find('?'));
        Reply reply;
        bool scripted = false;
        {
            std::lock_guard lock(mutex);
            // Logged before any answer is chosen, so stalled and unknown requests are counted too.
            requests.push_back(r);
            if (auto it = replies.find(path); it != replies.end()) {
                reply = it->second;
                scripted = true;
            }
        }
        if (!scripted) {
            Handler handler;
            {
                std::lock_guard lock(mutex);
                // The loop does not stop at a match, so the handler registered last wins, whatever
                // its prefix length. With "/a" then "/a/b" registered, "/a/b/c" goes to the
                // second; registered the other way round, it goes to "/a".
                for (const auto& [prefix, h] : handlers)
                    if (path.rfind(prefix, 0) == 0) handler = h;
            }
            // The handler was copied so that it runs without the mutex, which is not recursive; it
            // can therefore call this server's own methods. An empty result falls through to the
            // built-in paths.
            if (handler)
                if (auto answer = handler(r)) {
                    reply = std::move(*answer);
                    scripted = true;
                }
        }
        if (scripted && reply.stall) {
            std::lock_guard lock(mutex);
            stalled.push_back(socket);
            return false;
        }
        delayMs = scripted ? reply.delayMs : 0;
        // Clears what the previous request on this connection left in the response. The version is
        // set before keep-alive, because the Connection header needed depends on it.
        out = {};
        out.version(in.version());
        out.keep_alive(in.keep_alive());
        if (!scripted) {
            if (path == "/stall") {
                std::lock_guard lock(mutex);
                stalled.push_back(socket);
                return false;
            } else if (path == "/trickle") {
                // Headers promising `total` bytes, the first `sent` of them, then silence.
                auto number = [&](const char* key) -> size_t {
                    size_t at = r.target.find(key);
                    return at == std::string::npos ? 0 : std::strtoull(r.target.c_str() + at + std::strlen(key), nullptr, 10);
                };
                // For "/trickle?total=100&sent=40" the header promises 100 bytes and 40 follow,
                // leaving the client waiting for 60. `sent` is capped at `total`, and a missing
                // number counts as 0.
                const size_t total = number("total="), sent = std::min(number("sent="), total);
                auto raw = std::make_shared<std::string>("HTTP/1.1 200 OK\r\nContent-Type: application/octet-stream\r\nContent-Length: " +
                                                         std::to_string(total) + "\r\n\r\n" + std::string(sent, 'x'));
                // The handler captures the string to keep the bytes alive until the write ends.
                // This bypasses the session's own Write, hence the false returned below.
                asio::async_write(*socket, asio::buffer(*raw), [raw](beast::error_code, size_t) {});
                std::lock_guard lock(mutex);
                stalled.push_back(socket);
                return false;
            } else if (path == "/delay") {
                size_t at = r.target.find("ms=");
                delayMs = at == std::string::npos ? 0 : std::atoi(r.target.c_str() + at + 3);
                reply.body = "delayed";
                reply.contentType = "text/plain";
            } else if (path == "/echo") {
                reply.body = Echo(r);
            } else if (path == "/scrambled/echo") {
                Request plain = r;
                plain.body = Codec::DecodeBytes(r.body);
                reply.body = Codec::EncodeText(Echo(plain));
            } else if (path.rfind("/status/", 0) == 0) {
                // "/status/503" skips the 8 characters of the prefix and answers 503 with an empty
                // body.
                reply.status = std::atoi(path.c_str() + 8);
                reply.body.clear();
            } else if (path.rfind("/files/", 0) == 0) {
                std::string root;
                {
                    std::lock_guard lock(mutex);
                    root = fileRoot;
                }
                // "/files/a/b.txt" asks for "a/b.txt" under the root. An unset root or a path that
                // does not resolve gives the same 404 as a missing file.
                auto file = root.empty() ? std::nullopt : engine::Paths::TryResolveUnder(root, path.substr(7));
                if (file && engine::File::Exists(*file)) {
                    reply.body = engine::File::ReadAllText(*file);
                    reply.contentType = "application/octet-stream";
                } else {
                    reply.status = 404;
                    reply.body = R"({"code":404,"msg":"not found"})";
                }
            } else if (path == "/huge") {
                size_t q = r.target.find("bytes=");
                size_t n = q == std::string::npos ? 0 : std::strtoull(r.target.c_str() + q + 6, nullptr, 10);
                reply.body.assign(n, 'x');
                reply.contentType = "text/plain";
            } else {
                reply.status = 404;
                reply.body = R"({"code":404,"msg":"not found"})";
            }
        }
        out.result(static_cast<http::status>(reply.status));
        if (!reply.body.empty() || reply.status != 204) out.set(http::field::content_type, reply.contentType);
        // Set after the content type, so a Content-Type among the reply's own headers replaces it.
        for (const auto& [name, value] : reply.headers) out.set(name, value);
        out.body() = reply.body;
        return true;
    }
};

// Port 0 lets the system choose, so the real port is read back after binding. The first accept is
// queued before the thread starts, as run() would return at once with no work. A failed bind or
// listen throws before there is a thread to join.
HttpServer::HttpServer(uint16_t port) : impl_(std::make_shared<Impl>()) {
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    impl_->acceptor.open(endpoint.protocol());
    impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    port_ = impl_->acceptor.local_endpoint().port();
    impl_->Accept();
    impl_->thread = std::thread([impl = impl_] { impl->io.run(); });
}

// Must not run on the I/O thread, for instance inside a handler, because the join would wait for
// itself. The closing is posted since sockets may not be used from two threads at once, and the
// raw pointer holds because the join comes before `impl_` is released.
HttpServer::~HttpServer() {
    // Closing every socket ends every pending operation; the thread then runs out of work.
    asio::post(impl_->io, [impl = impl_.get()] {
        beast::error_code ignored;
        impl->acceptor.close(ignored);
        for (auto& weak : impl->sockets)
            if (auto socket = weak.lock()) socket->close(ignored);
        impl->sockets.clear();
        // Without the cancel, a reply delayed by a minute would hold up the join for that minute.
        for (auto& weak : impl->timers)
            if (auto timer = weak.lock()) timer->cancel();
        impl->timers.clear();
        std::lock_guard lock(impl->mutex);
        impl->stalled.clear();
    });
    impl_->thread.join();
}

std::string HttpServer::BaseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

// The path is matched whole and without its query; a second call for the same path replaces the
// reply, also while the server is running.
void HttpServer::SetReply(const std::string& path, Reply reply) {
    std::lock_guard lock(impl_->mutex);
    impl_->replies[path] = std::move(reply);
}

// Handlers add up and are not replaced. They run on the I/O thread, so a slow one holds up the
// other connections.
void HttpServer::SetHandler(const std::string& prefix, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers.emplace_back(prefix, std::move(handler));
}

void HttpServer::SetFileRoot(const std::string& folder) {
    std::lock_guard lock(impl_->mutex);
    impl_->fileRoot = folder;
}

// Returns a copy, so the caller can go through it while new requests arrive.
std::vector<HttpServer::Request> HttpServer::Requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests;
}

size_t HttpServer::RequestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->requests.size();
}

// Queries are ignored: "/echo?a=1" counts for "/echo".
size_t HttpServer::RequestCount(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    size_t n = 0;
    for (const auto& r : impl_->requests)
        if (r.target.substr(0, r.target.find('?')) == path) ++n;
    return n;
}

// A client that hangs up stays counted, as nothing reads from a stalled socket and the list is
// emptied only on destruction.
size_t HttpServer::StalledCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->stalled.size();
}

}  // namespace sandbox
