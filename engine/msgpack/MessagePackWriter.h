#pragma once
// MessagePackWriter: appends MessagePack values to a byte vector, each in its shortest form
// (integers by value, headers by count, str8 from 32 bytes). Floats are always float32 / float64,
// never shortened to integers. A write may carry a cancellation token that formatters check
// between elements.
//
// The bytes reach `out` as they are written past its end; `out` has its exact size again when
// the writer is flushed or destroyed (read `out` after the writer's scope, or call Flush()).
//
// Our own encoder: msgpack-cxx's packer writes integral floats as integers (which would change
// the stored forms), and behind a byte-vector sink it measured several times slower than this
// (bench/datasync.cpp, writer vs packer).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string_view>
#include <vector>

#include "engine/msgpack/MessagePackCode.h"
#include "engine/tasks/Cancellation.h"

namespace engine {

class MessagePackWriter {
public:
    explicit MessagePackWriter(std::vector<uint8_t>& out, CancellationToken token = {})
        : out_(out), used_(out.size()), token_(std::move(token)) {}
    MessagePackWriter(const MessagePackWriter&) = delete;
    MessagePackWriter& operator=(const MessagePackWriter&) = delete;
    ~MessagePackWriter() { Flush(); }

    // Gives `out` its exact size.
    void Flush() {
        if (out_.size() != used_) out_.resize(used_);
    }
    std::vector<uint8_t>& Buffer() {
        Flush();
        return out_;
    }
    size_t Written() const noexcept { return used_; }
    const engine::CancellationToken& Token() const noexcept { return token_; }
    // OperationCanceledException once the token is cancelled.
    void ThrowIfCancellationRequested() const {
        if (token_.CanBeCanceled()) token_.ThrowIfCancellationRequested();
    }

    [[gnu::always_inline]] void WriteNil() { Byte(MessagePackCode::Nil); }
    [[gnu::always_inline]] void WriteArrayHeader(uint32_t count) {
        if (count <= 15)
            Byte(static_cast<uint8_t>(MessagePackCode::MinFixArray | count));
        else if (count <= 0xffff)
            Put(MessagePackCode::Array16, count, 2);
        else
            Put(MessagePackCode::Array32, count, 4);
    }
    [[gnu::always_inline]] void WriteMapHeader(uint32_t count) {
        if (count <= 15)
            Byte(static_cast<uint8_t>(MessagePackCode::MinFixMap | count));
        else if (count <= 0xffff)
            Put(MessagePackCode::Map16, count, 2);
        else
            Put(MessagePackCode::Map32, count, 4);
    }
    void Write(bool value) { Byte(value ? MessagePackCode::True : MessagePackCode::False); }
    void Write(int8_t value) { Write(static_cast<int64_t>(value)); }
    void Write(int16_t value) { Write(static_cast<int64_t>(value)); }
    [[gnu::always_inline]] void Write(int32_t value) { Write(static_cast<int64_t>(value)); }
    [[gnu::always_inline]] void Write(int64_t value) {
        if (value >= 0) {
            Write(static_cast<uint64_t>(value));
        } else if (value >= -32) {
            Byte(static_cast<uint8_t>(value));
        } else if (value >= INT8_MIN) {
            Put(MessagePackCode::Int8, static_cast<uint8_t>(value), 1);
        } else if (value >= INT16_MIN) {
            Put(MessagePackCode::Int16, static_cast<uint16_t>(value), 2);
        } else if (value >= INT32_MIN) {
            Put(MessagePackCode::Int32, static_cast<uint32_t>(value), 4);
        } else {
            Put(MessagePackCode::Int64, static_cast<uint64_t>(value), 8);
        }
    }
    void Write(uint8_t value) { Write(static_cast<uint64_t>(value)); }
    void Write(uint16_t value) { Write(static_cast<uint64_t>(value)); }
    void Write(uint32_t value) { Write(static_cast<uint64_t>(value)); }
    [[gnu::always_inline]] void Write(uint64_t value) {
        if (value <= 0x7f)
            Byte(static_cast<uint8_t>(value));
        else if (value <= 0xff)
            Put(MessagePackCode::UInt8, value, 1);
        else if (value <= 0xffff)
            Put(MessagePackCode::UInt16, value, 2);
        else if (value <= 0xffffffffu)
            Put(MessagePackCode::UInt32, value, 4);
        else
            Put(MessagePackCode::UInt64, value, 8);
    }
    void Write(float value) {
        uint32_t bits;
        std::memcpy(&bits, &value, 4);
        Put(MessagePackCode::Float32, bits, 4);
    }
    void Write(double value) {
        uint64_t bits;
        std::memcpy(&bits, &value, 8);
        Put(MessagePackCode::Float64, bits, 8);
    }
    // A str value.
    void Write(std::string_view text) {
        const size_t n = text.size();
        if (n <= 31)
            Byte(static_cast<uint8_t>(MessagePackCode::MinFixStr | n));
        else if (n <= 0xff)
            Put(MessagePackCode::Str8, n, 1);
        else if (n <= 0xffff)
            Put(MessagePackCode::Str16, n, 2);
        else
            Put(MessagePackCode::Str32, n, 4);
        Append(text.data(), n);
    }
    void Write(const char* text) { Write(std::string_view(text)); }
    // A bin value.
    void WriteBytes(std::span<const uint8_t> bytes) {
        const size_t n = bytes.size();
        if (n <= 0xff)
            Put(MessagePackCode::Bin8, n, 1);
        else if (n <= 0xffff)
            Put(MessagePackCode::Bin16, n, 2);
        else
            Put(MessagePackCode::Bin32, n, 4);
        Append(bytes.data(), n);
    }
    // Bytes copied as they are (an already encoded value).
    void WriteRaw(std::span<const uint8_t> bytes) { Append(bytes.data(), bytes.size()); }

private:
    // The fast paths are forced inline: a value is a handful of instructions.
    [[gnu::always_inline]] uint8_t* Room(size_t n) {
        if (out_.size() - used_ < n) [[unlikely]]
            Grow(n);
        uint8_t* at = out_.data() + used_;
        used_ += n;
        return at;
    }
    // Doubles, or takes the room already reserved.
    [[gnu::noinline]] void Grow(size_t n) {
        out_.resize(std::max(std::max(out_.size() * 2, used_ + n) + 64, out_.capacity()));
    }
    [[gnu::always_inline]] void Byte(uint8_t b) { *Room(1) = b; }
    // code, then `bytes` big-endian bytes of value.
    [[gnu::always_inline]] void Put(uint8_t code, uint64_t value, int bytes) {
        uint8_t* at = Room(static_cast<size_t>(bytes) + 1);
        *at++ = code;
        for (int i = bytes - 1; i >= 0; --i) *at++ = static_cast<uint8_t>(value >> (8 * i));
    }
    void Append(const void* data, size_t n) {
        if (n) std::memcpy(Room(n), data, n);
    }

    std::vector<uint8_t>& out_;
    size_t used_;
    engine::CancellationToken token_;
};

}  // namespace engine
