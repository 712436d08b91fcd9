#pragma once
// One picture fetched over HTTP(S) (or a file:// URL) on a thread of its own, polled from the main
// thread: progress 0..1, done, Abort, result, error text, raw bytes and the decoded texture.
//
// The reply must begin (headers received) within `timeoutSeconds` of the engine's real-time clock
// (0: no limit), tested at each IsDone(); the body is bounded by PictureLimits::kMaxBytes.
// Redirects go to http and https only. Progress is received / Content-Length, 0 while the length is
// unknown and nothing came, 0.5 once bytes came without a length, 1 when done.
// Main thread only, except that the transfer runs on its own thread.
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include "engine/render/Texture2D.h"
#include "engine/web/WebRequest.h"

namespace engine {

class PictureRequest {
public:
    explicit PictureRequest(std::string uri);
    ~PictureRequest();
    PictureRequest(const PictureRequest&) = delete;
    PictureRequest& operator=(const PictureRequest&) = delete;

    int32_t timeoutSeconds = 0;
    const std::string& Uri() const { return uri_; }

    // Starts the transfer (once).
    void Send();
    bool IsDone();
    float DownloadProgress() const;
    // Ends the transfer; the request reads as done with a connection error "Request aborted".
    void Abort();
    WebRequestResult Result() const { return result_; }
    const std::string& Error() const { return error_; }
    int64_t ResponseCode() const { return code_; }
    const std::string& DownloadedBytes() const { return body_; }
    // The decoded picture (decoded once, on first call); none when there is no picture.
    std::shared_ptr<Texture2D> Texture();

    struct Transfer;

private:
    void Finish(WebRequestResult result, std::string error);

    std::string uri_;
    std::shared_ptr<Transfer> transfer_;
    bool started_ = false;
    double startTime_ = 0;
    WebRequestResult result_ = WebRequestResult::InProgress;
    std::string error_, body_;
    int64_t code_ = 0;
    bool decoded_ = false;
    std::shared_ptr<Texture2D> texture_;
};

}  // namespace engine
