#pragma once
// The byte-shift scrambling shared with the account service: every byte b becomes
// (b + offset) reduced to 0..127, so characters outside ASCII do not survive.
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

#include "network/http/HttpTypes.h"

namespace Vantor::Framework::Network::Http::Core {

class ByteShiftCodec {
public:
    static constexpr int32_t kDefaultOffset = 7;

    // The scrambling offset (1 to 127), which must equal the server's.
    static int32_t Offset() { return offset_.load(std::memory_order_relaxed); }
    // ArgumentOutOfRangeException outside 1 to 127.
    static void SetOffset(int32_t offset);

    static std::string EncodeText(std::string_view text);
    static std::string DecodeBytes(std::string_view bytes);
    static std::string DecodeText(std::string_view text);
    static std::string Shift(std::string_view bytes, int32_t offset);

private:
    static inline std::atomic<int32_t> offset_{kDefaultOffset};
};

}  // namespace Vantor::Framework::Network::Http::Core

namespace Framework::Network::Http::Extension {

class HttpEncoder : public Vantor::Framework::Network::Http::Core::IEncoder {
public:
    std::optional<std::string> Encode(const std::string& data) override;
    std::optional<std::string> Decode(const std::string& data) override;
};

}  // namespace Framework::Network::Http::Extension
