/*
 * Names the leading bytes of MessagePack values and maps such a byte to the kind of value it
 * starts. Some kinds own a range of bytes, where the byte itself carries a small number, length or
 * count; the rest are single codes. MessagePackReader decodes by the constants, and uses the
 * mapping to tell containers from plain values and to word its errors.
 */
#pragma once
// MessagePack format bytes and the kinds of value they start.
#include <cstdint>

namespace engine {

namespace MessagePackCode {
inline constexpr uint8_t MinFixInt = 0x00, MaxFixInt = 0x7f;
inline constexpr uint8_t MinFixMap = 0x80, MaxFixMap = 0x8f;
inline constexpr uint8_t MinFixArray = 0x90, MaxFixArray = 0x9f;
// The low five bits are the byte length, so 0xa5 starts a string of 5 bytes.
inline constexpr uint8_t MinFixStr = 0xa0, MaxFixStr = 0xbf;
inline constexpr uint8_t Nil = 0xc0, NeverUsed = 0xc1, False = 0xc2, True = 0xc3;
inline constexpr uint8_t Bin8 = 0xc4, Bin16 = 0xc5, Bin32 = 0xc6;
inline constexpr uint8_t Ext8 = 0xc7, Ext16 = 0xc8, Ext32 = 0xc9;
inline constexpr uint8_t Float32 = 0xca, Float64 = 0xcb;
inline constexpr uint8_t UInt8 = 0xcc, UInt16 = 0xcd, UInt32 = 0xce, UInt64 = 0xcf;
inline constexpr uint8_t Int8 = 0xd0, Int16 = 0xd1, Int32 = 0xd2, Int64 = 0xd3;
inline constexpr uint8_t FixExt1 = 0xd4, FixExt2 = 0xd5, FixExt4 = 0xd6, FixExt8 = 0xd7, FixExt16 = 0xd8;
inline constexpr uint8_t Str8 = 0xd9, Str16 = 0xda, Str32 = 0xdb;
inline constexpr uint8_t Array16 = 0xdc, Array32 = 0xdd;
inline constexpr uint8_t Map16 = 0xde, Map32 = 0xdf;
inline constexpr uint8_t MinNegativeFixInt = 0xe0, MaxNegativeFixInt = 0xff;
}  // namespace MessagePackCode

enum class MessagePackType : uint8_t { Unknown, Integer, Nil, Boolean, Float, String, Binary, Array, Map, Extension };

// The kind of value a format byte starts.
constexpr MessagePackType MessagePackTypeOf(uint8_t code) {
    // These range tests must stay in this order, since each later one gives only an upper bound
    // and relies on the earlier returns: 0x93 is past 0x8f but within 0x9f, so it is an array.
    if (code <= 0x7f || code >= 0xe0) return MessagePackType::Integer;
    if (code <= 0x8f) return MessagePackType::Map;
    if (code <= 0x9f) return MessagePackType::Array;
    if (code <= 0xbf) return MessagePackType::String;
    switch (code) {
        case 0xc0: return MessagePackType::Nil;
        case 0xc2:
        case 0xc3: return MessagePackType::Boolean;
        case 0xc4:
        case 0xc5:
        case 0xc6: return MessagePackType::Binary;
        case 0xc7:
        case 0xc8:
        case 0xc9:
        case 0xd4:
        case 0xd5:
        case 0xd6:
        case 0xd7:
        case 0xd8: return MessagePackType::Extension;
        case 0xca:
        case 0xcb: return MessagePackType::Float;
        case 0xcc:
        case 0xcd:
        case 0xce:
        case 0xcf:
        case 0xd0:
        case 0xd1:
        case 0xd2:
        case 0xd3: return MessagePackType::Integer;
        case 0xd9:
        case 0xda:
        case 0xdb: return MessagePackType::String;
        case 0xdc:
        case 0xdd: return MessagePackType::Array;
        case 0xde:
        case 0xdf: return MessagePackType::Map;
        // Only 0xc1 gets here; the ranges and cases above cover the other bytes.
        default: return MessagePackType::Unknown;
    }
}

const char* MessagePackTypeName(MessagePackType type);

}  // namespace engine
