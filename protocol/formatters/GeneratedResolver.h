#pragma once
// The game's formatter resolver: a fixed table from type to formatter. Types it does not hold get
// no formatter from it, so a composite resolver asks the next one. The table (generated from the
// model schema) holds the stored records and the observables, lists and dictionaries they use:
// a record as itself (std::shared_ptr<Record> is the standard resolver's reference formatter).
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
    // Number of types in the table.
    static int32_t Count();
};

}  // namespace MessagePack::Resolvers
