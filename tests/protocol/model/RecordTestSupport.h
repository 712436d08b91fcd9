#pragma once
// Encoding helpers of the record tests: the options the client registers at start (the generated
// resolver first, the standard one second), hex text of bytes, the keys of a root map.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/msgpack/MessagePackSerializer.h"
#include "protocol/formatters/GeneratedResolver.h"

namespace recordtest {

using Bytes = std::vector<uint8_t>;

inline const engine::MessagePackSerializerOptions& Options() {
    static const engine::CompositeResolver* resolver = new engine::CompositeResolver(
        {&MessagePack::Resolvers::GeneratedResolver::Instance, &engine::StandardResolver::Instance()});
    static const engine::MessagePackSerializerOptions options(*resolver);
    return options;
}

template <class T>
Bytes Encode(const T& value) {
    return engine::MessagePackSerializer::Serialize(value, &Options());
}
template <class T>
T Decode(const Bytes& bytes) {
    return engine::MessagePackSerializer::Deserialize<T>(bytes, &Options());
}
template <class T>
void DecodeInto(const Bytes& bytes, T& target) {
    engine::MessagePackSerializer::DeserializeInto(bytes, target, &Options());
}

inline std::string Hex(const Bytes& bytes) {
    std::string out;
    char buf[4];
    for (size_t i = 0; i < bytes.size(); ++i) {
        std::snprintf(buf, sizeof buf, i ? " %02X" : "%02X", bytes[i]);
        out += buf;
    }
    return out;
}

// The keys of a map, in order.
inline std::vector<std::string> MapKeys(const Bytes& bytes) {
    engine::MessagePackReader r(bytes);
    std::vector<std::string> keys;
    const int32_t n = r.ReadMapHeader();
    for (int32_t i = 0; i < n; ++i) {
        keys.emplace_back(r.ReadStringView());
        r.Skip();
    }
    return keys;
}

}  // namespace recordtest
