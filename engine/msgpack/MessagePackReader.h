#pragma once
// MessagePackReader: a pull reader over a byte span. Look at the next format byte, read one
// value of an expected kind (every width of its format family), skip a whole value, read array
// and map headers. Nesting is bounded by a depth guard (DepthStep/DepthUnstep, also used by Skip).
// Every failure is a MessagePackSerializationException (OverflowException for a number that does
// not fit the asked type); on failure the position is unspecified.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/msgpack/MessagePackCode.h"

namespace engine {

class MessagePackReader {
public:
    static constexpr int32_t kDefaultMaxDepth = 500;

    MessagePackReader() = default;
    MessagePackReader(const uint8_t* data, size_t size, int32_t maxDepth = kDefaultMaxDepth)
        : p_(data), begin_(data), end_(data + size), maxDepth_(maxDepth) {}
    explicit MessagePackReader(std::span<const uint8_t> bytes, int32_t maxDepth = kDefaultMaxDepth)
        : MessagePackReader(bytes.data(), bytes.size(), maxDepth) {}

    size_t Consumed() const noexcept { return static_cast<size_t>(p_ - begin_); }
    size_t Remaining() const noexcept { return static_cast<size_t>(end_ - p_); }
    bool End() const noexcept { return p_ >= end_; }

    // ---- depth guard ----
    int32_t Depth() const noexcept { return depth_; }
    int32_t MaxDepth() const noexcept { return maxDepth_; }
    void SetMaxDepth(int32_t max) noexcept { maxDepth_ = max; }
    void DepthStep() {
        if (depth_ >= maxDepth_) ThrowDepth();
        ++depth_;
    }
    void DepthUnstep() noexcept {
        if (depth_ > 0) --depth_;
    }
    // Raises the depth for a scope; lowers it again also on failure.
    class DepthScope {
    public:
        explicit DepthScope(MessagePackReader& r) : r_(r) { r_.DepthStep(); }
        ~DepthScope() { r_.DepthUnstep(); }
        DepthScope(const DepthScope&) = delete;
        DepthScope& operator=(const DepthScope&) = delete;

    private:
        MessagePackReader& r_;
    };

    // ---- looking ahead ----
    uint8_t NextCode() const {
        if (p_ >= end_) ThrowEnd();
        return *p_;
    }
    MessagePackType NextMessagePackType() const { return MessagePackTypeOf(NextCode()); }
    bool IsNil() const { return NextCode() == MessagePackCode::Nil; }
    // Consumes a nil if one is next.
    bool TryReadNil() {
        if (NextCode() != MessagePackCode::Nil) return false;
        ++p_;
        return true;
    }
    void ReadNil() {
        if (!TryReadNil()) ThrowType(*p_, "nil");
    }
    // Skips raw bytes.
    void Advance(size_t n) {
        Need(n);
        p_ += n;
    }
    // Skips exactly one whole value (nested arrays and maps included, within the depth guard).
    void Skip();
    // The raw bytes of the next whole value, skipped.
    std::span<const uint8_t> ReadRaw();

    // ---- headers ----
    // Element count of an array (fixarray, array16, array32); bounded by the bytes left.
    int32_t ReadArrayHeader() {
        const uint8_t c = NextCode();
        uint32_t n;
        if (c >= MessagePackCode::MinFixArray && c <= MessagePackCode::MaxFixArray) {
            ++p_;
            n = c & 0x0fu;
        } else if (c == MessagePackCode::Array16) {
            Need(3);
            n = Load16(p_ + 1);
            p_ += 3;
        } else if (c == MessagePackCode::Array32) {
            Need(5);
            n = Load32(p_ + 1);
            p_ += 5;
        } else {
            ThrowType(c, "array");
        }
        return CheckCount(n, 1);
    }
    // Pair count of a map (fixmap, map16, map32); bounded by the bytes left.
    int32_t ReadMapHeader() {
        const uint8_t c = NextCode();
        uint32_t n;
        if (c >= MessagePackCode::MinFixMap && c <= MessagePackCode::MaxFixMap) {
            ++p_;
            n = c & 0x0fu;
        } else if (c == MessagePackCode::Map16) {
            Need(3);
            n = Load16(p_ + 1);
            p_ += 3;
        } else if (c == MessagePackCode::Map32) {
            Need(5);
            n = Load32(p_ + 1);
            p_ += 5;
        } else {
            ThrowType(c, "map");
        }
        return CheckCount(n, 2);
    }

    // ---- scalars ----
    bool ReadBoolean() {
        const uint8_t c = NextCode();
        if (c == MessagePackCode::True || c == MessagePackCode::False) {
            ++p_;
            return c == MessagePackCode::True;
        }
        ThrowType(c, "bool");
    }
    // Any integer format whose value fits; OverflowException otherwise.
    int64_t ReadInt64() {
        const uint8_t c = NextCode();
        if (c <= MessagePackCode::MaxFixInt) {
            ++p_;
            return c;
        }
        if (c >= MessagePackCode::MinNegativeFixInt) {
            ++p_;
            return static_cast<int8_t>(c);
        }
        return ReadWideSigned(c);
    }
    uint64_t ReadUInt64() {
        const uint8_t c = NextCode();
        if (c <= MessagePackCode::MaxFixInt) {
            ++p_;
            return c;
        }
        return ReadWideUnsigned(c);
    }
    int32_t ReadInt32() { return Narrow<int32_t>(ReadInt64()); }
    int16_t ReadInt16() { return Narrow<int16_t>(ReadInt64()); }
    int8_t ReadSByte() { return Narrow<int8_t>(ReadInt64()); }
    uint32_t ReadUInt32() { return NarrowU<uint32_t>(ReadUInt64()); }
    uint16_t ReadUInt16() { return NarrowU<uint16_t>(ReadUInt64()); }
    uint8_t ReadByte() { return NarrowU<uint8_t>(ReadUInt64()); }
    // float32, float64 (rounded) or any integer.
    float ReadSingle() {
        const uint8_t c = NextCode();
        if (c == MessagePackCode::Float32) {
            Need(5);
            uint32_t bits = Load32(p_ + 1);
            p_ += 5;
            float f;
            std::memcpy(&f, &bits, 4);
            return f;
        }
        return static_cast<float>(ReadDoubleSlow(c));
    }
    double ReadDouble() {
        const uint8_t c = NextCode();
        if (c == MessagePackCode::Float64) {
            Need(9);
            uint64_t bits = Load64(p_ + 1);
            p_ += 9;
            double d;
            std::memcpy(&d, &bits, 8);
            return d;
        }
        return ReadDoubleSlow(c);
    }
    // A str value's bytes (every width); the view points into the input.
    std::string_view ReadStringView() {
        const uint8_t c = NextCode();
        size_t n;
        size_t head;
        if (c >= MessagePackCode::MinFixStr && c <= MessagePackCode::MaxFixStr) {
            n = c & 0x1fu;
            head = 1;
        } else {
            ReadStrHeaderSlow(c, n, head);
        }
        Need(head + n);
        std::string_view s(reinterpret_cast<const char*>(p_ + head), n);
        p_ += head + n;
        return s;
    }
    // str, or nil read as the empty text.
    std::string ReadString() {
        if (TryReadNil()) return {};
        return std::string(ReadStringView());
    }
    // bin (every width), or nil read as empty; the view points into the input.
    std::span<const uint8_t> ReadBytesView();
    std::vector<uint8_t> ReadBytes() {
        auto v = ReadBytesView();
        return std::vector<uint8_t>(v.begin(), v.end());
    }

    [[noreturn]] void ThrowType(uint8_t code, const char* expected) const;
    [[noreturn]] static void ThrowEnd();

private:
    static uint16_t Load16(const uint8_t* q) noexcept { return static_cast<uint16_t>((q[0] << 8) | q[1]); }
    static uint32_t Load32(const uint8_t* q) noexcept {
        return (uint32_t{q[0]} << 24) | (uint32_t{q[1]} << 16) | (uint32_t{q[2]} << 8) | uint32_t{q[3]};
    }
    static uint64_t Load64(const uint8_t* q) noexcept { return (uint64_t{Load32(q)} << 32) | Load32(q + 4); }
    void Need(size_t n) const {
        if (static_cast<size_t>(end_ - p_) < n) ThrowEnd();
    }
    // Each element needs at least one byte per item: refuses counts the input cannot hold.
    int32_t CheckCount(uint32_t n, uint32_t perElement) const;
    int64_t ReadWideSigned(uint8_t c);
    uint64_t ReadWideUnsigned(uint8_t c);
    double ReadDoubleSlow(uint8_t c);
    void ReadStrHeaderSlow(uint8_t c, size_t& n, size_t& head) const;
    template <class T>
    static T Narrow(int64_t v) {
        if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) || v > static_cast<int64_t>(std::numeric_limits<T>::max()))
            ThrowOverflow();
        return static_cast<T>(v);
    }
    template <class T>
    static T NarrowU(uint64_t v) {
        if (v > std::numeric_limits<T>::max()) ThrowOverflow();
        return static_cast<T>(v);
    }
    [[noreturn]] static void ThrowOverflow();
    [[noreturn]] void ThrowDepth() const;

    const uint8_t* p_ = nullptr;
    const uint8_t* begin_ = nullptr;
    const uint8_t* end_ = nullptr;
    int32_t depth_ = 0;
    int32_t maxDepth_ = kDefaultMaxDepth;
};

}  // namespace engine
