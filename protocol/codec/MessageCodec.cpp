/*
 * Parses bytes strictly first and, if that fails, walks the wire format along the message's
 * descriptor, rewrites string fields that hold bad UTF-8 and parses the result once more.
 * RepairMessage drives the walk: it copies what needs no change, recurses into nested messages and
 * gives strings to SanitizeUtf8. Its three-way result tells ParseLenient whether a second parse
 * can help.
 */
#include "protocol/codec/MessageCodec.h"

#include <cstdint>
#include <limits>

#include <google/protobuf/descriptor.h>
#include <google/protobuf/stubs/logging.h>
#include <google/protobuf/util/json_util.h>

#include "engine/core/Log.h"

namespace protocol {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

constexpr int kMaxDepth = 100;  // protobuf's default recursion limit

// Strict parse without protobuf's own error log (it would report the UTF-8 failure that the
// lenient path then repairs).
bool ParseQuiet(google::protobuf::Message& message, std::string_view bytes) {
    // ParseFromArray takes an int length, so a larger size would be narrowed to a wrong one.
    if (bytes.size() > static_cast<size_t>(std::numeric_limits<int>::max())) return false;
    google::protobuf::LogSilencer silence;
    return message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()));
}

// Collects seven bits per byte, lowest group first: AC 02 gives 44 + (2 << 7) = 300. On failure
// pos may already have moved, so callers give up instead of retrying.
bool ReadVarint(std::string_view in, size_t& pos, uint64_t& value) {
    value = 0;
    for (int shift = 0; shift < 70; shift += 7) {
        if (pos >= in.size()) return false;
        const uint8_t b = static_cast<uint8_t>(in[pos++]);
        value |= static_cast<uint64_t>(b & 0x7F) << shift;
        if ((b & 0x80) == 0) return true;
    }
    return false;  // more than ten bytes
}

// The reverse of ReadVarint: 300 becomes AC 02. The last group is written outside the loop, so
// zero still takes one byte.
void WriteVarint(std::string& out, uint64_t value) {
    while (value >= 0x80) {
        out += static_cast<char>((value & 0x7F) | 0x80);
        value >>= 7;
    }
    out += static_cast<char>(value);
}

enum class Repair { Unchanged, Changed, Malformed };

// Skips one field whose tag has been read; for a group, up to and including its end tag.
bool SkipField(std::string_view in, size_t& pos, uint32_t number, uint32_t wireType, int depth) {
    uint64_t value = 0;
    switch (wireType) {
        case 0: return ReadVarint(in, pos, value);
        // pos never passes in.size(), so the unsigned difference cannot wrap.
        case 1: if (in.size() - pos < 8) return false; pos += 8; return true;
        case 5: if (in.size() - pos < 4) return false; pos += 4; return true;
        case 2:
            // Comparing the length with the bytes left, before any addition, keeps a huge length
            // from overflowing pos.
            if (!ReadVarint(in, pos, value) || value > in.size() - pos) return false;
            pos += static_cast<size_t>(value);
            return true;
        case 3:
            if (depth >= kMaxDepth) return false;
            while (true) {
                uint64_t tag = 0;
                if (!ReadVarint(in, pos, tag) || tag > std::numeric_limits<uint32_t>::max()) return false;
                const uint32_t n = static_cast<uint32_t>(tag >> 3), w = static_cast<uint32_t>(tag & 7);
                if (n == 0) return false;
                // The end tag must carry the number of the group it closes. It is consumed here,
                // so one outside a group reaches the default case and counts as malformed.
                if (w == 4) return n == number;
                if (!SkipField(in, pos, n, w, depth + 1)) return false;
            }
        default: return false;
    }
}

// Rewrites the encoded message `in` of type `type` into `out`, repairing string fields.
Repair RepairMessage(const Descriptor* type, std::string_view in, std::string& out, int depth) {
    if (depth > kMaxDepth) return Repair::Malformed;
    bool changed = false;
    size_t pos = 0;
    std::string nested;
    while (pos < in.size()) {
        const size_t start = pos;
        uint64_t tag = 0;
        if (!ReadVarint(in, pos, tag) || tag > std::numeric_limits<uint32_t>::max()) return Repair::Malformed;
        const uint32_t number = static_cast<uint32_t>(tag >> 3), wireType = static_cast<uint32_t>(tag & 7);
        if (number == 0) return Repair::Malformed;
        // Strings and nested messages are length-delimited (wire type 2). Anything else, or an
        // unknown number, leaves field null and is copied as it stands.
        const FieldDescriptor* field =
            wireType == 2 ? type->FindFieldByNumber(static_cast<int>(number)) : nullptr;
        // Map fields count as TYPE_MESSAGE with an entry type of their own, so the recursion
        // reaches their keys and values. TYPE_BYTES is left out because its content need not be
        // text.
        const bool repairable = field != nullptr && (field->type() == FieldDescriptor::TYPE_STRING ||
                                                     field->type() == FieldDescriptor::TYPE_MESSAGE);
        if (!repairable) {
            if (!SkipField(in, pos, number, wireType, depth)) return Repair::Malformed;
            out.append(in.substr(start, pos - start));
            continue;
        }
        uint64_t length = 0;
        if (!ReadVarint(in, pos, length) || length > in.size() - pos) return Repair::Malformed;
        const std::string_view payload = in.substr(pos, static_cast<size_t>(length));
        pos += static_cast<size_t>(length);
        nested.clear();
        Repair result = Repair::Unchanged;
        if (field->type() == FieldDescriptor::TYPE_STRING) {
            result = SanitizeUtf8(payload, nested) ? Repair::Changed : Repair::Unchanged;
        } else {
            std::string inner;
            result = RepairMessage(field->message_type(), payload, inner, depth + 1);
            nested = std::move(inner);
        }
        if (result == Repair::Malformed) return Repair::Malformed;
        if (result == Repair::Unchanged) {
            // Copies from start, so the original tag and length bytes are kept even if they were
            // not in their shortest form.
            out.append(in.substr(start, pos - start));
            continue;
        }
        changed = true;
        // The length is written anew because a repair can change the size: a single bad byte
        // becomes three, which also lengthens the enclosing messages.
        WriteVarint(out, tag);
        WriteVarint(out, nested.size());
        out += nested;
    }
    return changed ? Repair::Changed : Repair::Unchanged;
}

std::string FailureText(const google::protobuf::Message& message, std::string_view bytes) {
    return "Protocol message " + message.GetDescriptor()->full_name() + " could not be parsed from " +
           std::to_string(bytes.size()) + " bytes: the input is truncated or malformed.";
}

// Length of the valid UTF-8 sequence at `pos`, or 0 with `invalid` set to the length of the
// maximal invalid subpart (at least 1).
size_t Utf8SequenceAt(std::string_view s, size_t pos, size_t& invalid) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(s[i]); };
    const uint8_t b0 = byte(pos);
    invalid = 1;
    if (b0 < 0x80) return 1;
    size_t need = 0;
    // The narrowed ranges after E0 and F0 shut out overlong forms, the one after ED surrogates,
    // and the one after F4 values above U+10FFFF.
    uint8_t lo = 0x80, hi = 0xBF;  // range of the second byte
    if (b0 >= 0xC2 && b0 <= 0xDF) need = 1;
    else if (b0 == 0xE0) { need = 2; lo = 0xA0; }
    else if ((b0 >= 0xE1 && b0 <= 0xEC) || b0 == 0xEE || b0 == 0xEF) need = 2;
    else if (b0 == 0xED) { need = 2; hi = 0x9F; }
    else if (b0 == 0xF0) { need = 3; lo = 0x90; }
    else if (b0 >= 0xF1 && b0 <= 0xF3) need = 3;
    else if (b0 == 0xF4) { need = 3; hi = 0x8F; }
    else return 0;
    for (size_t k = 1; k <= need; ++k) {
        // The text ends inside the sequence: the k bytes present form one invalid part.
        if (pos + k >= s.size()) { invalid = k; return 0; }
        const uint8_t b = byte(pos + k);
        const uint8_t min = k == 1 ? lo : 0x80, max = k == 1 ? hi : 0xBF;
        if (b < min || b > max) { invalid = k; return 0; }
    }
    return need + 1;
}

}  // namespace

// Appends to out without clearing it, which is why RepairMessage empties its buffer for each
// field. Both branches advance pos by at least one byte, so the loop ends.
bool SanitizeUtf8(std::string_view text, std::string& out) {
    bool replaced = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t invalid = 0;
        const size_t n = Utf8SequenceAt(text, pos, invalid);
        if (n > 0) {
            out.append(text.substr(pos, n));
            pos += n;
        } else {
            out += "\xEF\xBF\xBD";
            pos += invalid;
            replaced = true;
        }
    }
    return replaced;
}

bool ParseLenient(google::protobuf::Message& message, std::string_view bytes, std::string* error) {
    if (ParseQuiet(message, bytes)) return true;
    std::string repaired;
    // Only Changed is worth a second parse: Unchanged would give the strict parser the same bytes
    // again, and after Malformed the output is incomplete.
    if (bytes.size() <= static_cast<size_t>(std::numeric_limits<int>::max()) &&
        RepairMessage(message.GetDescriptor(), bytes, repaired, 0) == Repair::Changed &&
        ParseQuiet(message, repaired)) {
        engine::Log::Warning("Invalid UTF-8 replaced in text fields of " + message.GetDescriptor()->full_name());
        return true;
    }
    if (error != nullptr) *error = FailureText(message, bytes);
    return false;
}

void ParseOrThrow(google::protobuf::Message& message, std::string_view bytes) {
    std::string error;
    if (!ParseLenient(message, bytes, &error)) throw InvalidProtocolBufferException(error);
}

std::string ToJsonText(const google::protobuf::Message& message) {
    std::string json;
    google::protobuf::util::JsonPrintOptions options;
    const auto status = google::protobuf::util::MessageToJsonString(message, &json, options);
    // A failed conversion yields the same text as a message with only default fields, so callers
    // cannot tell the two apart.
    if (!status.ok()) return "{}";
    return json;
}

}  // namespace protocol
