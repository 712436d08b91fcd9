#include <charconv>
#include <limits>
#include <type_traits>

#include "engine/base/Exceptions.h"
#include "engine/base/Number.h"
#include "engine/base/Text.h"
#include "data/csv/CsvAttributes.h"
#include "data/csv/PlainNumbers.h"

namespace CsvHandle {

namespace {

template <class T>
void Put(void* out, std::string_view text) {
    T& v = *static_cast<T*>(out);
    if constexpr (std::is_same_v<T, bool>) {
        if (plain::Boolean(text, v)) return;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (plain::Decimal(text, v)) return;
    } else {
        if (plain::Integer(text, v)) return;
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
