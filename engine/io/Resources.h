#pragma once
// Built-in resources: files under Paths::ResourcesPath(), loaded by name ("Dialog/ShopDialog").
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Resources {
public:
    // Extensions tried, in order, after the exact name.
    static constexpr const char* kExtensions[] = {".txt", ".json", ".bytes", ".csv", ".xml"};

    // Text of the resource (a leading UTF-8 byte order mark dropped), or nothing when there is
    // no such resource or the name would leave the resources folder (logged as a warning).
    static std::optional<std::string> LoadText(std::string_view name);
    static std::optional<std::vector<uint8_t>> LoadBytes(std::string_view name);
    // Full path of the file the name resolves to.
    static std::optional<std::string> Find(std::string_view name);
};

}  // namespace engine
