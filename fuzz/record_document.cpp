// Configuration documents from outside: an element attribute document or a land layout. Every
// input binds or is logged and gives nothing; nothing crashes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/core/Log.h"
#include "model/LandConfig.h"
#include "protocol/model/json/DocumentJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = (engine::Log::SetConsole(false), true);
    (void)ready;
    if (size < 1) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    if (data[0] % 2 == 0) {
        const auto bundle = protocol::LoadDocument<Core::Model::WorldV2::LandConfig::MapAttrCfgBundle>("element_attr_config", text);
        if (bundle) (void)protocol::WriteDocument(*bundle);
    } else {
        const auto land = protocol::LoadDocument<Core::Model::WorldV2::LandConfig::LandInfo>("land", text);
        if (land) (void)protocol::WriteDocument(*land);
    }
    return 0;
}
