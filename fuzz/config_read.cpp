// Publish results and versions files as the configuration manager and loader read them: a text
// is either read or rejected (FormatException, or null from the loader); nothing else escapes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "data/configurator/ConfigLoader.h"
#include "data/configurator/PublishConfigResult.h"
#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (engine::Log::SetConsole(false), true);
    (void)quiet;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    try {
        auto result = PublishConfigResult::Parse(text);
        auto versions = result.ConvertToLocalConfigVersions();
        if (!versions->data || versions->data->size() != result.data.metaMap.size()) __builtin_trap();
        (void)ConfigLoader::SerializeVersions(*versions);
    } catch (const engine::FormatException&) {
    }
    std::vector<uint8_t> bytes(data, data + size);
    if (auto versions = ConfigLoader::Deserialize<ConfigVersions>(bytes)) {
        // What was read writes back and reads again to the same form.
        std::string once = ConfigLoader::SerializeVersions(*versions);
        auto again = ConfigLoader::Deserialize<ConfigVersions>(std::vector<uint8_t>(once.begin(), once.end()));
        if (!again || ConfigLoader::SerializeVersions(*again) != once) __builtin_trap();
    }
    return 0;
}
