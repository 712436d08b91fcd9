#pragma once
// Settings, requests and reply envelopes of the HTTP client.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Dictionary.h"

namespace Vantor::Framework::Network::Http::Core {

using HeaderMap = engine::Dictionary<std::string, std::string>;

// Turns a request body into what is sent, and a reply into text; nullopt means "nothing".
class IEncoder {
public:
    virtual ~IEncoder() = default;
    virtual std::optional<std::string> Encode(const std::string& data) = 0;
    virtual std::optional<std::string> Decode(const std::string& data) = 0;
};

// Everything stays absent until the owner fills it. Clients share the object: later changes
// affect later calls.
struct HttpSettings {
    std::optional<std::string> baseUrl;
    std::optional<HeaderMap> headers;
    std::shared_ptr<IEncoder> encoder;
};

struct HttpCode {
    static constexpr int32_t Success = 200;
    // Codes of failed calls (never 200).
    static constexpr int32_t ConnectionError = -1;      // no reply came
    static constexpr int32_t ProtocolError = -2;        // HTTP status 400 or above
    static constexpr int32_t DataProcessingError = -3;  // the reply could not be taken
    static constexpr int32_t Canceled = -4;
};

// One call: the address without query, query parameters and headers, each in the order of
// their first addition.
class Req {
public:
    static Req Gen(std::string url);

    std::string url;
    std::optional<HeaderMap> param;

    // An existing key keeps its position and takes the new value.
    Req& AddParam(const std::string& key, const std::string& value);
    Req& AddHeader(const std::string& key, const std::string& value);
    const std::optional<HeaderMap>& headers() const { return headers_; }

    // url, then "?" and the escaped key=value pairs joined with "&" when there are any.
    // FormatException when the result is not an absolute URI.
    std::string Uri() const;

private:
    std::optional<HeaderMap> headers_;
};

template <class T = void>
struct Resp;

// The reply envelope: successful exactly when code is 200.
template <>
struct Resp<void> {
    int32_t code = 0;
    std::optional<std::string> msg;
    bool successful() const { return code == HttpCode::Success; }
};

template <class T>
struct Resp : Resp<void> {
    std::optional<T> data;
};

using Bytes = std::vector<uint8_t>;

}  // namespace Vantor::Framework::Network::Http::Core
