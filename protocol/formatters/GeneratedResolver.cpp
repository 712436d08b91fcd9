#include "protocol/formatters/GeneratedResolver.h"

#include <mutex>
#include <shared_mutex>
#include <unordered_map>

// The type table (GeneratedResolverGetFormatterHelper) is generated from the model schema
// (formatters/GeneratedResolverTable.cpp in the build folder).

namespace MessagePack::Resolvers {

const engine::IMessagePackFormatterBase* GeneratedResolver::GetFormatter(std::type_index type) const {
    // One formatter per type for the life of the process.
    static std::shared_mutex mutex;
    static auto* made = new std::unordered_map<std::type_index, const engine::IMessagePackFormatterBase*>();
    {
        std::shared_lock lock(mutex);
        auto it = made->find(type);
        if (it != made->end()) return it->second;
    }
    std::unique_lock lock(mutex);
    auto it = made->find(type);
    if (it != made->end()) return it->second;
    const engine::IMessagePackFormatterBase* f = GeneratedResolverGetFormatterHelper::GetFormatter(type);
    made->emplace(type, f);
    return f;
}

}  // namespace MessagePack::Resolvers
