#pragma once
// The game's formatter resolver: a fixed table from type to formatter. Types it does not hold get
// no formatter from it, so a composite resolver asks the next one. The table holds the
// observables, lists and dictionaries that the stored records use; the records' own formatters
// join it as they are written.
#include <cstdint>
#include <typeindex>

#include "engine/msgpack/MessagePackSerializer.h"

namespace MessagePack::Resolvers {

class GeneratedResolver final : public engine::IFormatterResolver {
public:
    static const GeneratedResolver Instance;

    // The table's formatter for type (made at its first request, then kept), or null.
    const engine::IMessagePackFormatterBase* GetFormatter(std::type_index type) const override;
    using engine::IFormatterResolver::GetFormatter;
};

inline const GeneratedResolver GeneratedResolver::Instance{};

class GeneratedResolverGetFormatterHelper {
public:
    // A new formatter for a type of the table, or null.
    static const engine::IMessagePackFormatterBase* GetFormatter(std::type_index type);
    // The table's number of the type, or -1.
    static int32_t IndexOf(std::type_index type);
};

}  // namespace MessagePack::Resolvers
