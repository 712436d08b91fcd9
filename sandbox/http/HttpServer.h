#pragma once
// A local HTTP/1.1 server for tests and the main job, on 127.0.0.1 with an ephemeral port and
// an I/O thread of its own. Routes:
//   scripted replies (SetReply) by exact path, first;
//   "/echo": the JSON envelope {"code":200,"msg":"ok","data":{method, target, path, query,
//            headers (lower-case names), body}};
//   "/scrambled/echo": as /echo, with the body unscrambled and the reply scrambled (byte shift);
//   "/status/<n>": status n with an empty body;
//   "/files/<name>": the file under the file root (never outside it), 404 when missing;
//   "/huge?bytes=<n>": n bytes of 'x';
//   "/stall": never answers (the connection stays open until the server stops);
//   "/delay?ms=<n>": "delayed" (text) after n milliseconds;
//   "/trickle?total=<n>&sent=<m>": headers with Content-Length n, m bytes of the body, then
//            silence (the connection stays open until the server stops);
//   anything else: 404 with {"code":404,"msg":"not found"}.
// Public calls are thread-safe.
#include <cstdint>
#include <functional>
#include <optional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace sandbox {

class HttpServer {
public:
    struct Request {
        std::string method;
        std::string target;  // path and query as sent
        std::vector<std::pair<std::string, std::string>> headers;  // lower-case names, in order
        std::string body;
        std::string Header(const std::string& lowerName) const;
    };
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "application/json";
        // Extra reply headers (a redirect's Location, for example).
        std::vector<std::pair<std::string, std::string>> headers{};
        bool stall = false;   // never answer (the connection stays open until the server stops)
        int delayMs = 0;      // answer after this long
    };
    // Answers requests whose path starts with `prefix` (after scripted replies); nullopt passes
    // the request on. Called on the I/O thread.
    using Handler = std::function<std::optional<Reply>(const Request&)>;

    // `port` 0 takes an ephemeral one.
    explicit HttpServer(uint16_t port = 0);
    ~HttpServer();
    HttpServer(const HttpServer&) = delete;
    HttpServer& operator=(const HttpServer&) = delete;

    uint16_t Port() const { return port_; }
    std::string BaseUrl() const;  // "http://127.0.0.1:<port>"

    void SetReply(const std::string& path, Reply reply);
    void SetHandler(const std::string& prefix, Handler handler);
    void SetFileRoot(const std::string& folder);
    std::vector<Request> Requests() const;
    size_t RequestCount() const;
    // Requests whose path (without the query) is `path`.
    size_t RequestCount(const std::string& path) const;
    // Connections waiting on "/stall".
    size_t StalledCount() const;

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
    uint16_t port_ = 0;
};

}  // namespace sandbox
