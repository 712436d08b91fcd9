#include "data/configurator/PublishConfigResult.h"

#include <nlohmann/json.hpp>

#include "data/configurator/ConfigLoader.h"
#include "engine/base/Exceptions.h"
#include "engine/base/JsonParse.h"
#include "engine/base/ReflectJson.h"

namespace {

int32_t ReadInt32(const nlohmann::ordered_json& j, const char* what) {
    if (!j.is_number_integer()) throw engine::FormatException(std::string("publish result: ") + what + " is not an integer");
    int64_t v = j.get<int64_t>();
    if (v < INT32_MIN || v > INT32_MAX) throw engine::FormatException(std::string("publish result: ") + what + " is out of range");
    return int32_t(v);
}

}  // namespace

PublishConfigResult PublishConfigResult::Parse(std::string_view text) {
    if (int64_t(text.size()) > ConfigLoader::kMaxContentBytes)
        throw engine::FormatException("publish result is larger than 64 MiB");
    nlohmann::ordered_json j;
    try {
        if (!configurator_detail::WithinDepth(text)) throw engine::FormatException("JSON nesting is deeper than 128.");
        j = engine::ParseOrderedJson(text);
    } catch (const nlohmann::json::exception& e) {
        throw engine::FormatException(std::string("publish result is not JSON: ") + e.what());
    }
    if (!j.is_object()) throw engine::FormatException("publish result is not a JSON object");
    PublishConfigResult r;
    if (auto it = j.find("code"); it != j.end() && !it->is_null()) r.code = ReadInt32(*it, "\"code\"");
    if (auto it = j.find("msg"); it != j.end() && it->is_string()) r.msg = it->get<std::string>();
    auto data = j.find("data");
    if (data == j.end() || !data->is_object()) throw engine::FormatException("publish result has no \"data\" object");
    auto meta = data->find("metaMap");
    if (meta == data->end() || !meta->is_object())
        throw engine::FormatException("publish result has no \"data.metaMap\" object");
    r.data.metaMap.reserve(meta->size());
    for (auto it = meta->begin(); it != meta->end(); ++it) {
        ConfigVersion v;
        try {
            engine::FromJsonDocument(it.value(), v);
        } catch (const std::exception& e) {
            throw engine::FormatException("publish result: metaMap." + it.key() + ": " + e.what());
        }
        r.data.metaMap.emplace_back(it.key(), std::move(v));
    }
    if (auto it = data->find("controllerVersion"); it != data->end() && !it->is_null())
        r.data.controllerVersion = ReadInt32(*it, "\"controllerVersion\"");
    return r;
}

std::shared_ptr<ConfigVersions> PublishConfigResult::ConvertToLocalConfigVersions() const {
    auto versions = std::make_shared<ConfigVersions>();
    versions->data->reserve(data.metaMap.size());
    for (const auto& [name, meta] : data.metaMap) {
        ConfigVersion v = meta;
        v.modelName = name;
        versions->data->push_back(std::move(v));
    }
    versions->controllerVersion = std::to_string(data.controllerVersion);
    return versions;
}
