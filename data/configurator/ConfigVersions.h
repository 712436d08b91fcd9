#pragma once
// The versions record: which version of each model lies in the download folder. Strings are
// optional because the stored form writes an absent one as null.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Reflection.h"

struct ConfigVersion {
    std::optional<std::string> modelName;
    int32_t latestVersion = 0;
    int32_t minVersion = 0;
    std::optional<std::string> downloadUrl;
    int32_t urlType = 0;
    int32_t priority = 0;
};
ENGINE_REFLECT(ConfigVersion, ENGINE_PROP(modelName), ENGINE_PROP(latestVersion), ENGINE_PROP(minVersion),
               ENGINE_PROP(downloadUrl), ENGINE_PROP(urlType), ENGINE_PROP(priority))

struct ConfigVersions {
    // Absent only when a stored file says null.
    std::optional<std::vector<ConfigVersion>> data = std::vector<ConfigVersion>{};
    std::optional<std::string> controllerVersion;
};
ENGINE_REFLECT(ConfigVersions, ENGINE_PROP(data), ENGINE_PROP(controllerVersion))
