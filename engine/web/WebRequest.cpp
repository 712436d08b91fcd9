/*
 * Runs one transfer per request on a worker thread with libcurl and brings the outcome back to the
 * coroutine that awaits Send. Inputs are collected in a shared Transfer, which Send completes with
 * the limits and hands to the worker list; from then on the worker owns its output fields until
 * `done` completes. Send then copies or moves these into the request, provided the request still
 * exists. Cancelling, destroying the request and program exit all end a transfer through
 * Transfer::Abort, which sets a flag and wakes the poll loop.
 */
#include "engine/web/WebRequest.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <thread>

#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/net/TrafficStats.h"
#include "engine/tasks/AnswerWait.h"
#include "engine/tasks/CompletionSource.h"

namespace engine {

namespace {

// Compares without regard to case. The cast to unsigned char is needed because std::tolower is
// undefined for negative values, which a plain char above 0x7F can have.
bool SameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Cuts white space at both ends, including the CR LF that ends a header line; a text of nothing
// but white space gives an empty string.
std::string Trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}

// Sets libcurl up once per process. Send calls it before the worker thread exists, so no easy
// handle is made before the set-up has finished.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

// State shared by the request, its Send coroutine, the worker thread and the worker list through
// shared_ptr, so whichever finishes last frees it. The output fields have no lock: they may be
// read only after `done` has completed with a result, not after a cancel, when the worker may
// still be writing them.
struct WebRequest::Transfer {
    // Inputs, fixed before the thread starts.
    std::string method, uri, body;
    std::vector<std::pair<std::string, std::string>> headers;
    int64_t maxBytes = 0;
    double stallSeconds = 0;  // <= 0: no limit

    // Outputs, written by the transfer thread before `done` completes.
    WebRequestResult result = WebRequestResult::InProgress;
    int64_t code = 0;
    std::string error, reply, statusLine;
    std::vector<std::pair<std::string, std::string>> replyHeaders;
    bool tooLarge = false;
    // Progress seen by the transfer thread: bytes sent and received, headers included.
    int64_t headerBytes = 0;
    int64_t transferred = 0;

    // The request waiting in Send (main thread only); cleared when it is destroyed first, so the
    // wait then ends without touching it.
    WebRequest* owner = nullptr;

    std::atomic<bool> abort{false};
    std::atomic<bool> finished{false};
    std::mutex multiMutex;
    CURLM* multi = nullptr;
    CompletionSource<void> done;

    // May be called from another thread, and more than once. The flag is set before the wake-up,
    // so the loop sees it when the poll returns; the mutex keeps `multi` from being destroyed
    // between the test and the wake-up.
    void Abort() {
        abort = true;
        std::lock_guard lock(multiMutex);
        if (multi) curl_multi_wakeup(multi);
    }

    // Collects the body. Returning fewer bytes than were given makes libcurl fail the transfer,
    // and `tooLarge` lets Run tell this from a real write error. A body of exactly maxBytes
    // passes: with a limit of 100 and 90 bytes held, 10 more are taken and 11 are refused.
    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        if (int64_t(t->reply.size() + n) > t->maxBytes) {
            t->tooLarge = true;
            return 0;
        }
        t->reply.append(data, n);
        return n;
    }

    // Keeps the sum of both directions for the stall check in Run. Zero lets the transfer go on;
    // other values could make libcurl abort it.
    static int OnProgress(void* self, curl_off_t, curl_off_t dlnow, curl_off_t, curl_off_t ulnow) {
        static_cast<Transfer*>(self)->transferred = int64_t(dlnow) + int64_t(ulnow);
        return 0;
    }

    // Called by libcurl once per header line. "Content-Type: text/html" is stored as
    // "content-type" and "text/html"; only the first colon splits, so a value may contain more of
    // them. The blank line that ends the headers has no colon and is skipped.
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        size_t n = size * count;
        t->headerBytes += int64_t(n);
        std::string_view line(data, n);
        if (line.substr(0, 5) == "HTTP/") {  // a new reply (after a redirect or 100 Continue)
            t->statusLine = Trim(line);
            // Drops the headers of the earlier reply, so after a redirect only those of the final
            // one remain.
            t->replyHeaders.clear();
        } else if (size_t colon = line.find(':'); colon != std::string_view::npos) {
            t->replyHeaders.emplace_back(Lower(Trim(line.substr(0, colon))), Trim(line.substr(colon + 1)));
        }
        return n;
    }

    // The whole life of the transfer on the worker thread: set up, drive, classify, count, free.
    // It drives a multi handle although there is one transfer, because curl_multi_poll can be
    // woken from another thread and a blocking curl_easy_perform cannot.
    void Run() {
        CURL* easy = curl_easy_init();
        char errorBuffer[CURL_ERROR_SIZE] = {};
        curl_slist* list = nullptr;
        bool hasContentType = false;
        for (const auto& [name, value] : headers) {
            if (SameName(name, "Content-Type")) hasContentType = true;
            list = curl_slist_append(list, (name + ": " + value).c_str());
        }
        // A name with a colon and no value tells libcurl to leave that header out. Without this, a
        // POST would carry its default form content type, which the caller did not ask for.
        if (!hasContentType && method == kPost) list = curl_slist_append(list, "Content-Type:");
        // Removes the "Expect: 100-continue" that libcurl may add to larger uploads, which would
        // hold the body back until the server answers or a wait runs out.
        list = curl_slist_append(list, "Expect:");

        curl_easy_setopt(easy, CURLOPT_URL, uri.c_str());
        // Keeps libcurl from using signals for time-outs, which is not sound in a program with
        // several threads.
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        // Narrower than the list above: a file address may be requested directly, but a redirect
        // cannot lead to one.
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 32L);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(easy, CURLOPT_HTTPHEADER, list);
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        // Progress callbacks are off by default; without this OnProgress would not run and the
        // stall check would see header bytes only.
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
        if (method == kPost) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(body.size()));
            // libcurl keeps this pointer and does not copy the data, so `body` must stay unchanged
            // until the easy handle is cleaned up. The size is set explicitly, so zero bytes in
            // the body are sent too.
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, body.data());
        } else if (method != kGet) {
            curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method.c_str());
        }

        CURLM* m = curl_multi_init();
        curl_multi_add_handle(m, easy);
        {
            // From here Abort can wake the loop. An abort that came earlier found no handle to
            // wake, but the loop tests the flag before its first step.
            std::lock_guard lock(multiMutex);
            multi = m;
        }
        CURLcode outcome = CURLE_OK;
        int running = 1;
        bool gotOutcome = false;
        bool stalled = false;
        // No real count is negative, so the first pass counts as progress and starts the stall
        // clock.
        int64_t seen = -1;
        using Clock = std::chrono::steady_clock;
        const auto stallLimit = std::chrono::duration<double>(stallSeconds);
        auto lastProgress = Clock::now();
        while (!abort) {
            // Leaving here keeps gotOutcome false, which is reported below as "Request failed".
            if (curl_multi_perform(m, &running) != CURLM_OK) break;
            int queued = 0;
            while (CURLMsg* msg = curl_multi_info_read(m, &queued)) {
                if (msg->msg == CURLMSG_DONE) {
                    outcome = msg->data.result;
                    gotOutcome = true;
                }
            }
            if (!running) break;
            const int64_t progress = headerBytes + transferred;
            const auto now = Clock::now();
            // A test for any difference, not for growth, so a counter that starts again after a
            // redirect also counts as movement.
            if (progress != seen) {
                seen = progress;
                lastProgress = now;
            } else if (stallSeconds > 0 && now - lastProgress >= stallLimit) {
                stalled = true;
                break;
            }
            int waitMs = 1000;
            if (stallSeconds > 0) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(lastProgress + stallLimit - now);
                // Sleeps until the stall limit at the latest, and at most one second. The cast
                // drops fractions, so 1 ms is added to avoid waking just too early: 0.4 ms left
                // gives 0 + 1 = 1, and 17500 ms left is cut to 1000.
                waitMs = static_cast<int>(std::clamp<int64_t>(left.count() + 1, 1, 1000));
            }
            curl_multi_poll(m, nullptr, 0, waitMs, nullptr);
        }
        {
            // Withdrawn under the lock before the cleanup below, so a late Abort finds null and
            // not a freed handle.
            std::lock_guard lock(multiMutex);
            multi = nullptr;
        }
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        code = status;
        // The order of these tests matters. An abort or a stall leaves the loop without an
        // outcome, so both come before the test for a missing one; a refused body also shows up as
        // a libcurl error, so `tooLarge` is tested before `outcome`.
        if (abort) {
            result = WebRequestResult::ConnectionError;
            error = "Request aborted";
        } else if (stalled) {
            result = WebRequestResult::ConnectionError;
            error = "Request timed out: no progress for " + ToString(stallSeconds) + " s";
            code = 0;
        } else if (!gotOutcome) {
            result = WebRequestResult::ConnectionError;
            error = "Request failed";
        } else if (tooLarge) {
            result = WebRequestResult::DataProcessingError;
            error = "Reply larger than " + std::to_string(maxBytes) + " bytes";
        } else if (outcome != CURLE_OK) {
            result = WebRequestResult::ConnectionError;
            // The buffer holds the more detailed text when libcurl wrote one; otherwise the
            // general text for the code is used.
            error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(outcome);
            code = 0;
        } else if (status >= 400) {
            // The transfer itself worked, so the body and the headers are kept along with the
            // error. The text is the status line as received, such as "HTTP/1.1 404 Not Found", if
            // there was one.
            result = WebRequestResult::ProtocolError;
            error = statusLine.empty() ? "HTTP/1.1 " + std::to_string(status) : statusLine;
        } else {
            result = WebRequestResult::Success;
        }
        curl_off_t up = 0, down = 0;
        long requestHeaders = 0, replyHeaders = 0;
        // Read while the easy handle still exists, and for failed transfers too, since their bytes
        // also crossed the network.
        curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &up);
        curl_easy_getinfo(easy, CURLINFO_SIZE_DOWNLOAD_T, &down);
        curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestHeaders);
        curl_easy_getinfo(easy, CURLINFO_HEADER_SIZE, &replyHeaders);
        TrafficStats::AddSent(Transport::Http, uint64_t(up) + uint64_t(requestHeaders));
        TrafficStats::AddReceived(Transport::Http, uint64_t(down) + uint64_t(replyHeaders));
        // The easy handle leaves the multi handle before either is cleaned up, and the header list
        // is freed last because the easy handle refers to it until then.
        curl_multi_remove_handle(m, easy);
        curl_multi_cleanup(m);
        curl_easy_cleanup(easy);
        curl_slist_free_all(list);
    }
};

namespace {

// Transfer threads: joined when finished, and at exit after aborting what still runs.
class Workers {
public:
    ~Workers() {
        std::lock_guard lock(mutex_);
        // All transfers are told to stop before the first join, so they wind down side by side and
        // not one after the other.
        for (auto& w : list_) w.second->Abort();
        for (auto& w : list_) w.first.join();
    }
    // Uses each new start to clear out ended threads, so the list does not grow with the number of
    // requests made. Joining here is short, because `finished` is the last thing a worker sets.
    void Start(std::shared_ptr<WebRequest::Transfer> transfer) {
        std::lock_guard lock(mutex_);
        for (auto it = list_.begin(); it != list_.end();) {
            if (it->second->finished) {
                it->first.join();
                it = list_.erase(it);
            } else {
                ++it;
            }
        }
        std::thread thread([transfer] {
            transfer->Run();
            transfer->done.TrySetResult();
            transfer->finished = true;
        });
        list_.emplace_back(std::move(thread), std::move(transfer));
    }

private:
    std::mutex mutex_;
    std::vector<std::pair<std::thread, std::shared_ptr<WebRequest::Transfer>>> list_;
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

}  // namespace

namespace {
// Atomic, so the setting can be changed while other threads construct requests; a request copies
// it once, in its constructor.
std::atomic<double> defaultStallTimeoutSeconds{WebRequest::kDefaultStallTimeoutSeconds};
}  // namespace

void WebRequest::SetDefaultStallTimeout(double seconds) { defaultStallTimeoutSeconds = seconds; }
double WebRequest::DefaultStallTimeout() { return defaultStallTimeoutSeconds; }

std::shared_ptr<WebRequest> WebRequest::Get(std::string uri) {
    return std::make_shared<WebRequest>(kGet, std::move(uri), std::string());
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string uri, std::string body) {
    return std::make_shared<WebRequest>(kPost, std::move(uri), std::move(body));
}

WebRequest::WebRequest(std::string method, std::string uri, std::string body)
    : transfer_(std::make_shared<Transfer>()), stallTimeoutSeconds_(DefaultStallTimeout()) {
    transfer_->method = std::move(method);
    transfer_->uri = std::move(uri);
    transfer_->body = std::move(body);
}

// A request that was never sent has nothing to stop. Otherwise the waiting Send is told through
// `owner` that its object is gone, and a transfer without a stored outcome is aborted; the
// Transfer itself lives on until the worker and the coroutine let go of it.
WebRequest::~WebRequest() {
    if (!started_) return;
    transfer_->owner = nullptr;
    if (!IsDone()) transfer_->Abort();
}

const std::string& WebRequest::Method() const { return transfer_->method; }
const std::string& WebRequest::Uri() const { return transfer_->uri; }
const std::vector<std::pair<std::string, std::string>>& WebRequest::RequestHeaders() const {
    return transfer_->headers;
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
    // The transfer thread reads the headers once the request is sent.
    if (started_) throw InvalidOperationException("the request was sent already");
    // Each header is later joined into one "name: value" line. A line break would split it into
    // two, and a colon in the name would end the name early.
    if (name.empty() || name.find_first_of(":\r\n") != std::string_view::npos ||
        value.find_first_of("\r\n") != std::string_view::npos)
        throw ArgumentException("invalid request header: " + std::string(name));
    auto& headers = transfer_->headers;
    for (auto& header : headers) {
        if (SameName(header.first, name)) {
            header.second.assign(value.data(), value.size());
            return;
        }
    }
    if (headers.empty()) headers.reserve(4);  // a request sets a few: grown once, not at each
    headers.emplace_back(std::string(name), std::string(value));
}

// The coroutine may outlive the request, so after the wait it may touch members only once `owner`
// has proved non-null.
Task<void> WebRequest::Send(CancellationToken token) {
    if (started_) throw InvalidOperationException("the request was sent already");
    // Set before the token is checked, so a request refused for a cancelled token counts as sent
    // and cannot be sent again.
    started_ = true;
    token.ThrowIfCancellationRequested();
    GlobalInit();
    // A local reference keeps the Transfer alive across the wait even if the request, and
    // transfer_ with it, is destroyed.
    std::shared_ptr<Transfer> transfer = transfer_;
    transfer->maxBytes = maxResponseBytes_;
    transfer->stallSeconds = stallTimeoutSeconds_;
    transfer->owner = this;
    engine::Task<void> wait = transfer->done.Task();
    // Captures the Transfer and not the request, so the callback stays valid after the request is
    // destroyed.
    CancellationTokenRegistration registration = token.Register([transfer] {
        transfer->done.TrySetCanceled();  // first, so that the aborted transfer cannot win
        transfer->Abort();
    });
    TheWorkers().Start(transfer);
    const AnswerWait::Running running;  // until this call ends
    try {
        co_await wait;
    } catch (const OperationCanceledException&) {
        registration.Dispose();
        // The outcome is written here and not taken from the Transfer, whose worker may still be
        // running.
        if (transfer->owner) {
            result_ = WebRequestResult::ConnectionError;
            error_ = "Request aborted";
        }
        throw;
    }
    registration.Dispose();
    if (!transfer->owner) co_return;  // the request was destroyed while it waited
    result_ = transfer->result;
    responseCode_ = transfer->code;
    error_ = transfer->error;
    // Moved, not copied: `done` has completed, so the worker no longer uses the reply, and a large
    // body is not held twice.
    body_ = std::move(transfer->reply);
    responseHeaders_ = std::move(transfer->replyHeaders);
}

}  // namespace engine
