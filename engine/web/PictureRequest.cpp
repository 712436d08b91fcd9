/*
 * Downloads bytes with libcurl on a detached thread and lets the owner poll for the outcome. Send
 * creates a Transfer shared by the request and the thread; curl callbacks fill it, and Run
 * classifies the outcome and raises `finished`. IsDone then takes the data over into the request's
 * own fields, so Result, Error and the bytes change only when IsDone or Abort is called.
 * Cancelling is cooperative: a flag is set, and the thread stops at its next progress callback.
 */
#include "engine/web/PictureRequest.h"

#include <curl/curl.h>

#include <mutex>
#include <thread>

#include "engine/core/Time.h"

namespace engine {

// Held through a shared_ptr by both the request and the thread, so the request can be destroyed
// mid-download without the callbacks touching freed memory. The atomics may be read while the
// transfer runs; the plain result fields belong to the thread until `finished` is seen.
struct PictureRequest::Transfer {
    std::string uri;
    std::atomic<bool> abort{false};
    std::atomic<bool> headers{false};
    std::atomic<bool> finished{false};
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> length{-1};
    // Written by the transfer thread before `finished`.
    std::string body, error, statusLine;
    int64_t code = 0;
    WebRequestResult result = WebRequestResult::InProgress;
    bool tooLarge = false;

    static size_t OnBody(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        t->headers = true;
        if (static_cast<int64_t>(t->body.size() + n) > PictureLimits::kMaxBytes) {
            t->tooLarge = true;
            // Returning fewer bytes than offered makes curl abort with a write error; `tooLarge`
            // lets Run report it as a size problem instead.
            return 0;
        }
        t->body.append(data, n);
        t->received.store(static_cast<int64_t>(t->body.size()), std::memory_order_relaxed);
        return n;
    }
    static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        std::string_view line(data, n);
        if (line.substr(0, 5) == "HTTP/") {
            t->statusLine = std::string(line.substr(0, line.find_last_not_of("\r\n") + 1));
            // Each response in a redirect chain opens with its own status line, so the length from
            // the previous one is dropped.
            t->length = -1;
        } else if (line == "\r\n" || line == "\n") {
            t->headers = true;
        } else if (line.size() > 15) {
            // The prefix "content-length:" is exactly 15 characters; header names are
            // case-insensitive, hence the lowering.
            std::string name(line.substr(0, 15));
            for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (name == "content-length:") t->length = std::strtoll(std::string(line.substr(15)).c_str(), nullptr, 10);
        }
        return n;
    }
    static int OnProgress(void* self, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        return static_cast<Transfer*>(self)->abort ? 1 : 0;
    }

    void Run() {
        static std::once_flag once;
        // Several requests may start on separate threads, but global initialisation must run once,
        // before a handle is made.
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        CURL* easy = curl_easy_init();
        char errorBuffer[CURL_ERROR_SIZE] = {};
        curl_easy_setopt(easy, CURLOPT_URL, uri.c_str());
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https,file");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 8L);
        curl_easy_setopt(easy, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::OnBody);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
        curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::OnProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        // Rejects early when the size is announced up front; OnBody covers replies of unknown
        // length.
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(PictureLimits::kMaxBytes));
        const CURLcode outcome = curl_easy_perform(easy);
        long status = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
        code = status;
        // Checked first, since a refusal by OnBody also gives a non-OK outcome that would
        // otherwise read as a connection error.
        if (tooLarge || outcome == CURLE_FILESIZE_EXCEEDED) {
            result = WebRequestResult::DataProcessingError;
            error = "Reply larger than " + std::to_string(PictureLimits::kMaxBytes) + " bytes";
        } else if (outcome != CURLE_OK) {
            result = WebRequestResult::ConnectionError;
            error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(outcome);
        } else if (status >= 400) {
            result = WebRequestResult::ProtocolError;
            error = statusLine.empty() ? "HTTP/1.1 " + std::to_string(status) : statusLine;
        } else {
            result = WebRequestResult::Success;
        }
        curl_easy_cleanup(easy);
        // Must stay last among the writes: the release store publishes the plain fields above to
        // the acquire load in IsDone.
        finished.store(true, std::memory_order_release);
    }
};

PictureRequest::PictureRequest(std::string uri) : uri_(std::move(uri)) {}

PictureRequest::~PictureRequest() {
    if (transfer_) transfer_->abort = true;
}

void PictureRequest::Send() {
    if (started_) return;
    started_ = true;
    startTime_ = Time::RealtimeSinceStartup();
    transfer_ = std::make_shared<Transfer>();
    transfer_->uri = uri_;
    std::thread([t = transfer_] { t->Run(); }).detach();
}

void PictureRequest::Finish(WebRequestResult result, std::string error) {
    // The first outcome wins, so a later Abort can't overwrite a success already collected.
    if (result_ != WebRequestResult::InProgress) return;
    result_ = result;
    error_ = std::move(error);
}

bool PictureRequest::IsDone() {
    if (result_ != WebRequestResult::InProgress) return true;
    if (!transfer_) return false;
    if (transfer_->finished.load(std::memory_order_acquire)) {
        code_ = transfer_->code;
        body_ = std::move(transfer_->body);
        Finish(transfer_->result, transfer_->error);
        return true;
    }
    if (timeoutSeconds > 0 && !transfer_->headers && Time::RealtimeSinceStartup() - startTime_ >= timeoutSeconds) {
        // The thread may still run for a while after this, but the result is final and its data is
        // never collected.
        transfer_->abort = true;
        Finish(WebRequestResult::ConnectionError, "Request timeout");
        return true;
    }
    return false;
}

float PictureRequest::DownloadProgress() const {
    if (result_ != WebRequestResult::InProgress) return 1.0f;
    if (!transfer_) return 0.0f;
    const int64_t got = transfer_->received.load(std::memory_order_relaxed);
    const int64_t len = transfer_->length.load(std::memory_order_relaxed);
    // 512 of 2048 bytes gives 0.25; a zero length falls through and is never divided by.
    if (len > 0) return static_cast<float>(static_cast<double>(got) / static_cast<double>(len));
    return got > 0 ? 0.5f : 0.0f;
}

void PictureRequest::Abort() {
    if (transfer_) transfer_->abort = true;
    Finish(WebRequestResult::ConnectionError, "Request aborted");
}

std::shared_ptr<Texture2D> PictureRequest::Texture() {
    if (!decoded_ && result_ == WebRequestResult::Success) {
        // Set before decoding, so a picture that fails to decode isn't tried again on each call.
        decoded_ = true;
        texture_ = DecodePicture(body_);
    }
    return texture_;
}

}  // namespace engine
