#pragma once
// Single request-and-reply HTTP calls over the engine's web request. Every failure of sending
// or receiving comes back as a reply whose `successful` is false (GetText: the empty text),
// never as an exception; an address that is not an absolute URI, a body that cannot be written
// as JSON, a reply that is not the JSON envelope and a failing encoder end the task with that
// error. Request bodies are never logged. Started and awaited on the main thread.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/base/Exceptions.h"
#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"
#include "network/http/HttpTypes.h"

namespace engine {
class WebRequest;
}

namespace Vantor::Framework::Network::Http::Core {

// Parses the reply envelope {"code", "msg", "data"}: missing members keep their defaults,
// others are ignored. FormatException for text that is not a JSON object of that shape, or
// nested deeper than kMaxJsonDepth.
inline constexpr int kMaxJsonDepth = 128;
nlohmann::json ParseJsonBounded(std::string_view text);

template <class T>
Resp<T> ParseResp(std::string_view text) {
    nlohmann::json j = ParseJsonBounded(text);
    if (!j.is_object()) throw engine::FormatException("reply is not a JSON object");
    Resp<T> resp;
    try {
        if (auto it = j.find("code"); it != j.end() && !it->is_null()) {
            double value = it->is_number() ? it->template get<double>() : 0.5;
            if (!(value >= INT32_MIN && value <= INT32_MAX) || value != std::trunc(value))
                throw engine::FormatException("reply \"code\" is not a 32-bit integer");
            resp.code = int32_t(value);
        }
        if (auto it = j.find("msg"); it != j.end() && !it->is_null()) resp.msg = it->template get<std::string>();
        if (auto it = j.find("data"); it != j.end() && !it->is_null()) resp.data = it->template get<T>();
    } catch (const nlohmann::json::exception& e) {
        throw engine::FormatException(std::string("reply does not fit the envelope: ") + e.what());
    }
    return resp;
}

class HttpClient {
public:
    // Replies larger than this fail as DataProcessingError.
    static inline int64_t MaxReplyBytes = 16ll << 20;

    explicit HttpClient(std::shared_ptr<HttpSettings> settings) : settings_(std::move(settings)) {
        if (!settings_) settings_ = std::make_shared<HttpSettings>();
    }

    const std::shared_ptr<HttpSettings>& settings() const { return settings_; }

    // baseUrl itself for an empty url, else baseUrl + "/" + url.
    Req MakeReq(const std::string& url = {}) const;

    // GET, JSON reply.
    template <class T>
    engine::Task<Resp<T>> Get(Req req, engine::CancellationToken ct = {}) {
        Reply reply = co_await Send(false, std::move(req), {}, nullptr, ct);
        if (!reply.ok) co_return Failed<T>(reply);
        co_return ParseResp<T>(reply.bytes);
    }
    // GET, reply text; the empty text on any failure.
    engine::Task<std::string> GetText(Req req, engine::CancellationToken ct = {});
    // GET, raw reply with its HTTP status in `code`.
    engine::Task<Resp<Bytes>> Get(Req req, engine::CancellationToken ct = {});

    // POST of `body` as JSON.
    template <class T, class Body>
        requires(!std::convertible_to<const Body&, std::string_view>)
    engine::Task<Resp<T>> Post(Req req, const Body& body, engine::CancellationToken ct = {}) {
        std::string text;
        try {
            text = nlohmann::json(body).dump();
        } catch (const nlohmann::json::exception& e) {
            return engine::FromException<Resp<T>>(
                engine::FormatException(std::string("body cannot be written as JSON: ") + e.what()));
        }
        return Post<T>(std::move(req), std::move(text), std::move(ct));
    }
    // POST of the text as it is (apart from the settings' encoder).
    template <class T>
    engine::Task<Resp<T>> Post(Req req, std::string body, engine::CancellationToken ct = {}) {
        return PostWith<T>(std::move(req), std::move(body), settings_->encoder, std::move(ct));
    }

private:
    struct Reply {
        bool ok = false;
        int32_t code = 0;  // HTTP status on success, failure code otherwise
        std::string msg;
        std::string bytes;
    };

    template <class T>
    static Resp<T> Failed(const Reply& reply) {
        Resp<T> resp;
        resp.code = reply.code;
        resp.msg = reply.msg;
        return resp;
    }

    template <class T>
    engine::Task<Resp<T>> PostWith(Req req, std::string body, std::shared_ptr<IEncoder> encoder,
                                   engine::CancellationToken ct) {
        std::string text = body;
        if (encoder) {
            if (auto encoded = encoder->Encode(body)) text = std::move(*encoded);
        }
        Reply reply = co_await Send(true, std::move(req), std::move(text), encoder, ct);
        if (!reply.ok) co_return Failed<T>(reply);
        if (encoder) {
            if (auto decoded = encoder->Decode(reply.bytes)) co_return ParseResp<T>(*decoded);
        }
        co_return ParseResp<T>(reply.bytes);
    }

    void BuildupRequest(engine::WebRequest& request, const Req& req) const;
    engine::Task<Reply> Send(bool post, Req req, std::string body, std::shared_ptr<IEncoder> encoder,
                             engine::CancellationToken ct);

    std::shared_ptr<HttpSettings> settings_;
};

}  // namespace Vantor::Framework::Network::Http::Core
