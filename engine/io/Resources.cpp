#include "engine/io/Resources.h"

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"

namespace engine {

std::optional<std::string> Resources::Find(std::string_view name) {
    std::optional<std::string> base = Paths::TryResolveUnder(Paths::ResourcesPath(), name);
    if (!base) {
        Log::Warning("Resources: rejected name '" + std::string(name) + "'");
        return std::nullopt;
    }
    if (File::Exists(*base)) return base;
    // One buffer for every candidate: the name, then the name with each extension.
    const size_t size = base->size();
    base->reserve(size + 8);
    for (const char* ext : kExtensions) {
        base->resize(size);
        base->append(ext);
        if (File::Exists(*base)) return base;
    }
    return std::nullopt;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
    std::optional<std::string> path = Find(name);
    if (!path) return std::nullopt;
    try {
        return File::ReadAllText(*path);
    } catch (const IOException& e) {
        Log::Error(std::string("Resources: ") + e.what());
        return std::nullopt;
    }
}

std::optional<std::vector<uint8_t>> Resources::LoadBytes(std::string_view name) {
    std::optional<std::string> path = Find(name);
    if (!path) return std::nullopt;
    try {
        return File::ReadAllBytes(*path);
    } catch (const IOException& e) {
        Log::Error(std::string("Resources: ") + e.what());
        return std::nullopt;
    }
}

}  // namespace engine
