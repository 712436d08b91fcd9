// HTTP reply bodies read as the JSON envelope, plain or scrambled, and the URL query codecs.
// A body is either read or rejected with FormatException; nothing else may escape.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/base/Exceptions.h"
#include "engine/web/UrlEncoding.h"
#include "network/http/ByteShiftCodec.h"
#include "network/http/HttpClient.h"
#include "network/ws/ConnExtension.h"

using namespace Vantor::Framework::Network::Http::Core;

namespace {

// Puts one input through three typed readings of the reply envelope, then through the byte-shift
// codec and the URL helpers, trapping when a result contradicts itself. ReadEnvelope swallows only
// FormatException, so another exception type ends the run. The decoded text is also read back as a
// second envelope input.
template <class T>
void ReadEnvelope(std::string_view text) {
    try {
        Resp<T> resp = ParseResp<T>(text);
        if (resp.successful() != (resp.code == 200)) __builtin_trap();
    } catch (const engine::FormatException&) {
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    ReadEnvelope<nlohmann::json>(text);
    ReadEnvelope<std::string>(text);
    ReadEnvelope<std::vector<int32_t>>(text);
    std::string plain = ByteShiftCodec::DecodeBytes(text);
    // Decoded output has to be 7-bit whatever came in. The codec round trip below starts from this
    // text, not from the raw input.
    for (unsigned char c : plain)
        if (c >= 0x80) __builtin_trap();
    ReadEnvelope<nlohmann::json>(plain);
    if (ByteShiftCodec::DecodeBytes(ByteShiftCodec::EncodeText(plain)) != plain) __builtin_trap();

    if (engine::Url::Unescape(engine::Url::Escape(text)) != text) __builtin_trap();
    try {
        Vantor::Framework::Network::Ws::ConnExtension::ParseQueryString(std::string(text));
    } catch (const engine::ArgumentException&) {
    }
    engine::Url::UriParts parts;
    if (engine::Url::TryParseAbsolute(text, parts)) {
        engine::Url::UriParts again;
        // The input itself is not compared, since parsing may normalise it; the printed form must
        // parse and print identically.
        if (!engine::Url::TryParseAbsolute(parts.ToString(), again) || again.ToString() != parts.ToString()) __builtin_trap();
    }
    return 0;
}
