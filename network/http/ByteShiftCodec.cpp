/*
 * Scrambles text by adding an offset to each byte modulo 128 and restores it by shifting back. The
 * encode and decode methods, and HttpEncoder on top of them, all go through Shift and read the
 * shared offset once per call, so a text encoded before SetOffset changes it no longer decodes
 * correctly afterwards.
 */
#include "network/http/ByteShiftCodec.h"

#include "engine/base/Exceptions.h"

namespace Vantor::Framework::Network::Http::Core {

void ByteShiftCodec::SetOffset(int32_t offset) {
    if (offset < 1 || offset > 127) throw engine::ArgumentOutOfRangeException("scrambling offset must be 1 to 127");
    offset_.store(offset, std::memory_order_relaxed);
}

std::string ByteShiftCodec::Shift(std::string_view bytes, int32_t offset) {
    std::string out(bytes.size(), '\0');
    for (size_t i = 0; i < bytes.size(); ++i) {
        // With offset 7, byte 122 gives 129 and is stored as 1; decoding gives 1 - 7 = -6, then -6
        // + 128 = 122.
        int64_t v = int64_t(static_cast<unsigned char>(bytes[i])) + offset;
        if (v < 0) v += 128;
        v %= 128;
        if (v < 0) v += 128;  // offsets below -128
        out[i] = static_cast<char>(v);
    }
    return out;
}

std::string ByteShiftCodec::EncodeText(std::string_view text) { return Shift(text, Offset()); }
std::string ByteShiftCodec::DecodeBytes(std::string_view bytes) { return Shift(bytes, -Offset()); }
std::string ByteShiftCodec::DecodeText(std::string_view text) { return Shift(text, -Offset()); }

}  // namespace Vantor::Framework::Network::Http::Core

namespace Framework::Network::Http::Extension {

using Vantor::Framework::Network::Http::Core::ByteShiftCodec;

std::optional<std::string> HttpEncoder::Encode(const std::string& data) { return ByteShiftCodec::EncodeText(data); }
std::optional<std::string> HttpEncoder::Decode(const std::string& data) { return ByteShiftCodec::DecodeBytes(data); }

}  // namespace Framework::Network::Http::Extension
