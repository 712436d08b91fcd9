#pragma once
// Model asset records by resource id: the template prefix of a seed's models and its tags
// ("gigantic"). Read from the "Survival/models" resource on first use; tests may set records.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct AssetsModel {
    int32_t id = 0;
    std::string modelPrefab;
    std::vector<std::string> tags;
};

class ModelAssets {
public:
    static std::optional<AssetsModel> GetModel(int32_t id);
    static void Set(AssetsModel model);
    static void Reset();
    // "CollectItem3d/<key>": the collect-item template of a resource.
    static std::string TemplatePath(int32_t resType);
};
