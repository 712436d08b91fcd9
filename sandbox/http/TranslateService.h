#pragma once
// The translation service on a local HTTP server: POST "/language/translate" {serverMsgId,
// targetLanguage, text} answered from a fixed dictionary as {"code":1,"msg":"","data":{"result"}}
// (an unknown text comes back as "[<language>] <text>"). On command it refuses (code 0) or fails
// (status 500) or answers with text that is not the envelope. Thread-safe.
#include <atomic>

namespace sandbox {

class HttpServer;

class TranslateService {
public:
    enum class Mode { Answer, Refuse, Fail, Garbled };
    static constexpr const char* kPath = "/language/translate";

    // Installs the route on `server`, which must outlive the service's use.
    explicit TranslateService(HttpServer& server);
    void SetMode(Mode mode) { mode_.store(mode); }

private:
    std::atomic<Mode> mode_{Mode::Answer};
};

}  // namespace sandbox
