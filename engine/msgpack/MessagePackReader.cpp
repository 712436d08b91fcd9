/*
 * Holds the longer paths of the reader: wide integers, number conversions, long string headers,
 * binary data, skipping and error reports. The inline methods of the class decode the short forms
 * and hand the format byte to the helpers here while the cursor p_ still stands on it. A helper
 * checks with Need that the bytes exist before it loads them, and the cursor moves past them
 * afterwards. Skip walks nested values with its own stack of counts instead of recursion, and
 * ReadRaw uses it to find where a value ends.
 */
#include "engine/msgpack/MessagePackReader.h"

#include <string>

#include "engine/base/Exceptions.h"
#include "engine/msgpack/MessagePackException.h"

namespace engine {

const char* MessagePackTypeName(MessagePackType type) {
    switch (type) {
        case MessagePackType::Integer: return "integer";
        case MessagePackType::Nil: return "nil";
        case MessagePackType::Boolean: return "bool";
        case MessagePackType::Float: return "float";
        case MessagePackType::String: return "string";
        case MessagePackType::Binary: return "binary";
        case MessagePackType::Array: return "array";
        case MessagePackType::Map: return "map";
        case MessagePackType::Extension: return "extension";
        default: return "unknown";
    }
}

namespace {
std::string Hex(uint8_t c) {
    static const char* digits = "0123456789ABCDEF";
    // The high four bits pick the first digit and the low four the second, so 217 becomes 0xD9.
    return std::string("0x") + digits[c >> 4] + digits[c & 15];
}
}  // namespace

// The readers of this class call this before moving p_, so the reported offset is that of the
// unexpected format byte itself.
void MessagePackReader::ThrowType(uint8_t code, const char* expected) const {
    throw MessagePackSerializationException("Unexpected msgpack code " + Hex(code) + " (" +
                                            MessagePackTypeName(MessagePackTypeOf(code)) + ") where " + expected +
                                            " was expected, at offset " + std::to_string(Consumed()) + ".");
}

void MessagePackReader::ThrowEnd() {
    throw MessagePackSerializationException("Unexpected end of MessagePack data.");
}

void MessagePackReader::ThrowOverflow() {
    throw OverflowException("The MessagePack integer does not fit the requested type.");
}

void MessagePackReader::ThrowDepth() const {
    throw MessagePackSerializationException("The MessagePack data nests deeper than the maximum depth of " +
                                            std::to_string(maxDepth_) + ".");
}

// Runs after the header has been consumed, so Remaining() covers only the bytes that could hold
// elements. A map passes 2 per pair: 3 pairs need at least 6 bytes, and with 5 left the header is
// refused. This keeps a caller from reserving room for a huge count that a few bytes of input
// announce.
int32_t MessagePackReader::CheckCount(uint32_t n, uint32_t perElement) const {
    if (n > static_cast<uint32_t>(std::numeric_limits<int32_t>::max()) ||
        static_cast<uint64_t>(n) * perElement > Remaining())
        throw MessagePackSerializationException("A MessagePack header announces " + std::to_string(n) +
                                                " elements but only " + std::to_string(Remaining()) +
                                                " bytes remain.");
    return static_cast<int32_t>(n);
}

int64_t MessagePackReader::ReadWideSigned(uint8_t c) {
    switch (c) {
        case MessagePackCode::Int8:
            Need(2);
            p_ += 2;
            // p_ is already past the value, so p_[-1] is its payload byte; the cast makes 0xff
            // read as -1.
            return static_cast<int8_t>(p_[-1]);
        case MessagePackCode::Int16: {
            Need(3);
            // The cast has the width of the payload, so the sign carries over when the result
            // widens to int64_t: 0xfffe becomes -2, not 65534.
            auto v = static_cast<int16_t>(Load16(p_ + 1));
            p_ += 3;
            return v;
        }
        case MessagePackCode::Int32: {
            Need(5);
            auto v = static_cast<int32_t>(Load32(p_ + 1));
            p_ += 5;
            return v;
        }
        case MessagePackCode::Int64: {
            Need(9);
            auto v = static_cast<int64_t>(Load64(p_ + 1));
            p_ += 9;
            return v;
        }
        case MessagePackCode::UInt8:
        case MessagePackCode::UInt16:
        case MessagePackCode::UInt32:
        case MessagePackCode::UInt64: {
            // Unsigned formats are accepted for a signed read as long as the value fits. Only
            // UInt64 can exceed the int64_t maximum, and by then its bytes have been consumed.
            uint64_t u = ReadWideUnsigned(c);
            if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) ThrowOverflow();
            return static_cast<int64_t>(u);
        }
        default: ThrowType(c, "integer");
    }
}

uint64_t MessagePackReader::ReadWideUnsigned(uint8_t c) {
    switch (c) {
        case MessagePackCode::UInt8:
            Need(2);
            p_ += 2;
            return p_[-1];
        case MessagePackCode::UInt16: {
            Need(3);
            uint64_t v = Load16(p_ + 1);
            p_ += 3;
            return v;
        }
        case MessagePackCode::UInt32: {
            Need(5);
            uint64_t v = Load32(p_ + 1);
            p_ += 5;
            return v;
        }
        case MessagePackCode::UInt64: {
            Need(9);
            uint64_t v = Load64(p_ + 1);
            p_ += 9;
            return v;
        }
        default: {
            if (c >= MessagePackCode::MinNegativeFixInt || c == MessagePackCode::Int8 || c == MessagePackCode::Int16 ||
                c == MessagePackCode::Int32 || c == MessagePackCode::Int64) {
                // A signed format may still hold a value that fits: Int8 with payload 5 returns 5,
                // while payload 0xff is -1 and overflows. The one-byte negatives are consumed here
                // because ReadWideSigned has no case for them, and they always end in the
                // overflow.
                int64_t v = (c >= MessagePackCode::MinNegativeFixInt) ? (++p_, static_cast<int8_t>(c)) : ReadWideSigned(c);
                if (v < 0) ThrowOverflow();
                return static_cast<uint64_t>(v);
            }
            ThrowType(c, "integer");
        }
    }
}

// Serves the formats that ReadSingle and ReadDouble do not decode themselves. The three methods
// call one another but cannot loop, since Float32 goes to ReadSingle and Float64 to ReadDouble,
// and each decodes that code directly.
double MessagePackReader::ReadDoubleSlow(uint8_t c) {
    if (c == MessagePackCode::Float32) return ReadSingle();
    if (c == MessagePackCode::Float64) return ReadDouble();
    if (MessagePackTypeOf(c) != MessagePackType::Integer) ThrowType(c, "float");
    // Read as unsigned because ReadInt64 refuses values above the int64_t maximum. Integers beyond
    // 2^53 may be rounded by the conversion to double.
    if (c == MessagePackCode::UInt64) return static_cast<double>(ReadUInt64());
    return static_cast<double>(ReadInt64());
}

// Reports the text length n and the header size without moving p_; ReadStringView then checks and
// consumes both together. Str8 with length byte 40 gives n = 40 and head = 2, so 42 bytes in all.
void MessagePackReader::ReadStrHeaderSlow(uint8_t c, size_t& n, size_t& head) const {
    switch (c) {
        case MessagePackCode::Str8:
            Need(2);
            n = p_[1];
            head = 2;
            return;
        case MessagePackCode::Str16:
            Need(3);
            n = Load16(p_ + 1);
            head = 3;
            return;
        case MessagePackCode::Str32:
            Need(5);
            n = Load32(p_ + 1);
            head = 5;
            return;
        default: ThrowType(c, "string");
    }
}

std::span<const uint8_t> MessagePackReader::ReadBytesView() {
    const uint8_t c = NextCode();
    size_t n, head;
    switch (c) {
        // The result has size 0, just as for a binary value of length 0, so callers that look only
        // at the size cannot tell the two apart.
        case MessagePackCode::Nil: ++p_; return {};
        case MessagePackCode::Bin8:
            Need(2);
            n = p_[1];
            head = 2;
            break;
        case MessagePackCode::Bin16:
            Need(3);
            n = Load16(p_ + 1);
            head = 3;
            break;
        case MessagePackCode::Bin32:
            Need(5);
            n = Load32(p_ + 1);
            head = 5;
            break;
        default: ThrowType(c, "binary");
    }
    Need(head + n);
    std::span<const uint8_t> out(p_ + head, n);
    p_ += head + n;
    return out;
}

// Consumes one value by counting how many are still due at the current level. For [1, [2, 3]] the
// outer array sets pending to 2, the 1 lowers it to 1, and the inner array lowers it to 0, saves
// that 0 and starts again at 2. After the 3, both levels are popped and the loop ends.
void MessagePackReader::Skip() {
    const int32_t startDepth = depth_;
    // Values left to skip at each open level; the innermost is `pending`. The first levels live
    // on the stack, deeper ones in `spill`.
    constexpr size_t kInline = 32;
    uint64_t inlineLevels[kInline];
    std::vector<uint64_t> spill;
    size_t levels = 0;
    uint64_t pending = 1;
    try {
        for (;;) {
            if (pending == 0) {
                if (levels == 0) break;
                // Levels with index 32 and up were pushed to spill in the order they opened, so
                // its last element belongs to the level being resumed.
                if (--levels < kInline) {
                    pending = inlineLevels[levels];
                } else {
                    pending = spill.back();
                    spill.pop_back();
                }
                --depth_;
                continue;
            }
            // Counted off before the value is read, so the count saved for a container covers only
            // the siblings after it.
            --pending;
            const uint8_t c = NextCode();
            const MessagePackType t = MessagePackTypeOf(c);
            if (t == MessagePackType::Array || t == MessagePackType::Map) {
                // A pair is two values, key and value, so a map of 3 pairs leaves 6 to skip.
                const uint64_t n = t == MessagePackType::Array ? static_cast<uint64_t>(ReadArrayHeader())
                                                               : 2 * static_cast<uint64_t>(ReadMapHeader());
                DepthStep();
                // An empty container opens no level, so its depth step is undone at once; the step
                // has still tested the depth limit.
                if (n == 0) {
                    --depth_;
                    continue;
                }
                if (levels < kInline)
                    inlineLevels[levels] = pending;
                else
                    spill.push_back(pending);
                ++levels;
                pending = n;
                continue;
            }
            // Size of the whole encoded value, format byte included. Extensions also carry a type
            // byte, so Ext8 with 4 data bytes takes 1 + 1 + 1 + 4 = 7.
            size_t size;
            if (c <= MessagePackCode::MaxFixInt || c >= MessagePackCode::MinNegativeFixInt || c == MessagePackCode::Nil ||
                c == MessagePackCode::True || c == MessagePackCode::False) {
                size = 1;
            } else if (c >= MessagePackCode::MinFixStr && c <= MessagePackCode::MaxFixStr) {
                size = 1 + (c & 0x1fu);
            } else {
                switch (c) {
                    case MessagePackCode::UInt8:
                    case MessagePackCode::Int8: size = 2; break;
                    case MessagePackCode::UInt16:
                    case MessagePackCode::Int16: size = 3; break;
                    case MessagePackCode::UInt32:
                    case MessagePackCode::Int32:
                    case MessagePackCode::Float32: size = 5; break;
                    case MessagePackCode::UInt64:
                    case MessagePackCode::Int64:
                    case MessagePackCode::Float64: size = 9; break;
                    case MessagePackCode::Str8:
                    // The length byte may itself lie past the end, so it needs its own check
                    // before p_[1] is read; Advance checks the payload later.
                    case MessagePackCode::Bin8: Need(2); size = 2 + size_t{p_[1]}; break;
                    case MessagePackCode::Str16:
                    case MessagePackCode::Bin16: Need(3); size = 3 + size_t{Load16(p_ + 1)}; break;
                    case MessagePackCode::Str32:
                    case MessagePackCode::Bin32: Need(5); size = 5 + size_t{Load32(p_ + 1)}; break;
                    case MessagePackCode::FixExt1: size = 3; break;
                    case MessagePackCode::FixExt2: size = 4; break;
                    case MessagePackCode::FixExt4: size = 6; break;
                    case MessagePackCode::FixExt8: size = 10; break;
                    case MessagePackCode::FixExt16: size = 18; break;
                    case MessagePackCode::Ext8: Need(2); size = 3 + size_t{p_[1]}; break;
                    case MessagePackCode::Ext16: Need(3); size = 4 + size_t{Load16(p_ + 1)}; break;
                    case MessagePackCode::Ext32: Need(5); size = 6 + size_t{Load32(p_ + 1)}; break;
                    default: ThrowType(c, "a value");
                }
            }
            Advance(size);
        }
    } catch (...) {
        // Levels opened here have no DepthScope to close them. Without this reset a failed skip
        // would leave the reader's depth raised for whoever catches the exception.
        depth_ = startDepth;
        throw;
    }
}

// The span covers the format byte through the last nested byte and points into the input, so it
// must not outlive that buffer.
std::span<const uint8_t> MessagePackReader::ReadRaw() {
    const uint8_t* start = p_;
    Skip();
    return {start, static_cast<size_t>(p_ - start)};
}

}  // namespace engine
