#pragma once
// One HTTP(S) or file request over libcurl. The transfer runs on a thread of its own; Send
// completes on the main thread. Nothing is retried, and a transfer may take as long as it keeps
// moving: only one that sends and receives nothing for the stall time-out (default 30 s of real
// time: it measures the peer, not the game) fails, with ConnectionError and "Request timed out: no progress for
// <n> s". Cancelling the token ends the wait at once and aborts the transfer.
//
// Outcome: Success for a reply with status below 400; ProtocolError for status 400 and above
// (the body is still read); ConnectionError when no reply came; DataProcessingError when the
// reply could not be taken (larger than MaxResponseBytes). Redirects are followed (http and
// https only, at most 32).
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

namespace engine {

enum class WebRequestResult { InProgress, Success, ConnectionError, ProtocolError, DataProcessingError };

class WebRequest {
public:
    static constexpr const char* kGet = "GET";
    static constexpr const char* kPost = "POST";
    static constexpr int64_t kDefaultMaxResponseBytes = 64ll << 20;
    static constexpr double kDefaultStallTimeoutSeconds = 30.0;

    // The stall time-out of requests made from now on (a setting; 0 turns it off).
    static void SetDefaultStallTimeout(double seconds);
    static double DefaultStallTimeout();

    static std::shared_ptr<WebRequest> Get(std::string uri);
    // Sends `body` as it is.
    static std::shared_ptr<WebRequest> Post(std::string uri, std::string body);

    WebRequest(std::string method, std::string uri, std::string body);
    ~WebRequest();
    WebRequest(const WebRequest&) = delete;
    WebRequest& operator=(const WebRequest&) = delete;

    const std::string& Method() const;
    const std::string& Uri() const;
    // A later value replaces an earlier one of the same name (names compare case-insensitively).
    // InvalidOperationException once the request was sent.
    void SetRequestHeader(std::string_view name, std::string_view value);
    const std::vector<std::pair<std::string, std::string>>& RequestHeaders() const;
    void SetMaxResponseBytes(int64_t bytes) { maxResponseBytes_ = bytes; }
    // Seconds without a byte sent or received after which the transfer fails; 0: none.
    void SetStallTimeout(double seconds) { stallTimeoutSeconds_ = seconds; }
    double StallTimeout() const { return stallTimeoutSeconds_; }

    // Starts the transfer (once) and waits for it; OperationCanceledException when `token` is
    // cancelled first. The outcome is read from the request afterwards.
    Task<void> Send(CancellationToken token = {});

    WebRequestResult Result() const { return result_; }
    bool IsDone() const { return result_ != WebRequestResult::InProgress; }
    // HTTP status, 0 when no reply came.
    int64_t ResponseCode() const { return responseCode_; }
    // Empty on success.
    const std::string& Error() const { return error_; }
    // The reply body (bytes), also readable as UTF-8 text.
    const std::string& DownloadedBytes() const { return body_; }
    const std::string& DownloadedText() const { return body_; }
    // The reply body moved out: the request holds none afterwards.
    std::string TakeDownloadedBytes() { return std::move(body_); }
    // Reply headers with lower-case names.
    const std::vector<std::pair<std::string, std::string>>& ResponseHeaders() const { return responseHeaders_; }

    struct Transfer;

private:
    // Holds the request's inputs from the start: sending hands them to the transfer thread as
    // they are.
    std::shared_ptr<Transfer> transfer_;
    int64_t maxResponseBytes_ = kDefaultMaxResponseBytes;
    double stallTimeoutSeconds_ = kDefaultStallTimeoutSeconds;
    bool started_ = false;
    WebRequestResult result_ = WebRequestResult::InProgress;
    int64_t responseCode_ = 0;
    std::string error_, body_;
    std::vector<std::pair<std::string, std::string>> responseHeaders_;
};

}  // namespace engine
