#pragma once
// MessagePackWriter: appends MessagePack values to a byte vector, each in its shortest form
// (integers by value, headers by count). Floats are always float32 / float64 (never shortened to
// integers). A write may carry a cancellation token that formatters check between elements.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "engine/tasks/Cancellation.h"

namespace engine {

class MessagePackWriter {
public:
    explicit MessagePackWriter(std::vector<uint8_t>& out, CancellationToken token = {});
    MessagePackWriter(const MessagePackWriter&) = delete;
    MessagePackWriter& operator=(const MessagePackWriter&) = delete;

    std::vector<uint8_t>& Buffer() noexcept { return out_; }
    const engine::CancellationToken& Token() const noexcept { return token_; }
    // OperationCanceledException once the token is cancelled.
    void ThrowIfCancellationRequested() const { token_.ThrowIfCancellationRequested(); }

    void WriteNil();
    void WriteArrayHeader(uint32_t count);
    void WriteMapHeader(uint32_t count);
    void Write(bool value);
    void Write(int8_t value) { Write(static_cast<int64_t>(value)); }
    void Write(int16_t value) { Write(static_cast<int64_t>(value)); }
    void Write(int32_t value);
    void Write(int64_t value);
    void Write(uint8_t value) { Write(static_cast<uint64_t>(value)); }
    void Write(uint16_t value) { Write(static_cast<uint64_t>(value)); }
    void Write(uint32_t value) { Write(static_cast<uint64_t>(value)); }
    void Write(uint64_t value);
    void Write(float value);
    void Write(double value);
    // A str value.
    void Write(std::string_view text);
    void Write(const char* text) { Write(std::string_view(text)); }
    // A bin value.
    void WriteBytes(std::span<const uint8_t> bytes);
    // Bytes copied as they are (an already encoded value).
    void WriteRaw(std::span<const uint8_t> bytes);

private:
    std::vector<uint8_t>& out_;
    engine::CancellationToken token_;
};

}  // namespace engine
