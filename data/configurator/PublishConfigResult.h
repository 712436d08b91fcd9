#pragma once
// The publish result of the HTTP update mode:
// {"code":0,"msg":"ok","data":{"metaMap":{name: ConfigVersion},"controllerVersion":n}}.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "data/configurator/ConfigVersions.h"

struct PublishData {
    std::vector<std::pair<std::string, ConfigVersion>> metaMap;  // in the document's order
    int32_t controllerVersion = 0;
};

struct PublishConfigResult {
    int32_t code = 0;
    std::string msg;
    PublishData data;

    // Throws FormatException for text that is not such a document (no "data" or "metaMap", wrong
    // kinds, deeper than 128, larger than 64 MiB).
    static PublishConfigResult Parse(std::string_view text);
    std::shared_ptr<ConfigVersions> ConvertToLocalConfigVersions() const&;
    // The same, the texts moved out of this result.
    std::shared_ptr<ConfigVersions> ConvertToLocalConfigVersions() &&;
};
