#include <charconv>
#include <limits>
#include <type_traits>

#include "engine/base/Exceptions.h"
#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "data/csv/CsvAttributes.h"

namespace CsvHandle {

namespace {

// Plain decimal integers ([-]digits, short enough not to overflow) are read here; anything else
// goes to the runtime's parser, which gives the same value or the error.
template <class T>
bool FastInteger(std::string_view t, T& out) {
    size_t i = 0;
    bool negative = false;
    if (!t.empty() && t[0] == '-') {
        if constexpr (std::is_unsigned_v<T>) return false;
        negative = true;
        i = 1;
    }
    if (i == t.size() || t.size() - i > 18) return false;  // 18 digits cannot overflow int64
    int64_t v = 0;
    for (; i < t.size(); ++i) {
        const unsigned d = static_cast<unsigned char>(t[i]) - '0';
        if (d > 9) return false;
        v = v * 10 + d;
    }
    if (negative) v = -v;
    if constexpr (sizeof(T) < sizeof(int64_t)) {
        if (v < static_cast<int64_t>(std::numeric_limits<T>::min()) || v > static_cast<int64_t>(std::numeric_limits<T>::max()))
            return false;
    }
    out = static_cast<T>(v);
    return true;
}

// [-]digits[.digits] read with from_chars (correctly rounded, as the runtime's parser).
template <class T>
bool FastFloat(std::string_view t, T& out) {
    size_t i = t.empty() || t[0] != '-' ? 0 : 1;
    if (i >= t.size() || t[i] < '0' || t[i] > '9') return false;
    bool point = false;
    for (size_t j = i; j < t.size(); ++j) {
        const char c = t[j];
        if (c == '.' && !point) point = true;
        else if (c < '0' || c > '9') return false;
    }
    if (t.back() == '.') return false;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), out, std::chars_format::fixed);
    return r.ec == std::errc() && r.ptr == t.data() + t.size();
}

bool AsciiEqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if ((a[i] | 0x20) != b[i]) return false;
    return true;
}

template <class T>
void Put(void* out, std::string_view text) {
    T& v = *static_cast<T*>(out);
    if constexpr (std::is_same_v<T, bool>) {
        if (AsciiEqualsIgnoreCase(text, "true")) return void(v = true);
        if (AsciiEqualsIgnoreCase(text, "false")) return void(v = false);
    } else if constexpr (std::is_floating_point_v<T>) {
        if (FastFloat(text, v)) return;
    } else {
        if (FastInteger(text, v)) return;
    }
    v = engine::Parse<T>(text);
}

}  // namespace

CustomConvertAttribute BaseTypeConvert::Attribute() {
    return CustomConvertAttribute(
        true, {typeid(int32_t), typeid(uint32_t), typeid(int16_t), typeid(uint16_t), typeid(int64_t), typeid(uint64_t),
               typeid(float), typeid(double), typeid(std::string), typeid(char16_t), typeid(uint8_t), typeid(int8_t),
               typeid(bool), typeid(EnumBaseType)});
}

engine::Box BaseTypeConvert::Parse(const engine::TypeDescriptor& type, std::string_view text) const {
    if (text.empty()) return {};
    engine::Box box = type.New();
    if (!ParseInto(type, text, box.Get())) return {};
    return box;
}

bool BaseTypeConvert::ParseInto(const engine::TypeDescriptor& type, std::string_view text, void* out) const {
    using engine::TypeKind;
    if (text.empty()) return false;
    if (type.Kind() == TypeKind::String) {
        static_cast<std::string*>(out)->assign(text);
        return true;
    }
    if (type.Kind() == TypeKind::UInt16 && type.Is<char16_t>()) {
        const std::u16string units = engine::text::ToUtf16(text);
        if (units.size() != 1) throw engine::FormatException("String must be exactly one character long.");
        *static_cast<char16_t*>(out) = units[0];
        return true;
    }
    switch (type.Kind()) {
        case TypeKind::Int32: Put<int32_t>(out, text); return true;
        case TypeKind::UInt32: Put<uint32_t>(out, text); return true;
        case TypeKind::Int16: Put<int16_t>(out, text); return true;
        case TypeKind::UInt16: Put<uint16_t>(out, text); return true;
        case TypeKind::Int64: Put<int64_t>(out, text); return true;
        case TypeKind::UInt64: Put<uint64_t>(out, text); return true;
        case TypeKind::Float: Put<float>(out, text); return true;
        case TypeKind::Double: Put<double>(out, text); return true;
        case TypeKind::UInt8: Put<uint8_t>(out, text); return true;
        case TypeKind::Int8: Put<int8_t>(out, text); return true;
        case TypeKind::Bool: Put<bool>(out, text); return true;
        case TypeKind::Enum: {
            int64_t n = 0;
            if (!type.EnumTryParse(text, n, false) && !type.EnumTryParse(text, n, true))
                throw engine::ArgumentException("Requested value '" + std::string(text) + "' was not found.");
            type.EnumFromInt(out, n);
            return true;
        }
        default: return false;
    }
}

}  // namespace CsvHandle
