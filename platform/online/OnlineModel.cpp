#include "platform/online/OnlineModel.h"

#include "engine/io/File.h"
#include "engine/platform/ProtectedStore.h"

namespace OnlineModels {

void OnlineConfig::SaveCache(const std::vector<uint8_t>& bytes) {
    if (File.empty()) throw engine::ArgumentException("Error: cache file path is null");
    // A crash mid-write must leave the old content or the new, never a mix.
    engine::ProtectedStore::WritePrivateAtomic(File, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

std::vector<uint8_t> OnlineConfig::GetCache() {
    if (File.empty()) throw engine::ArgumentException("Error: cache file path is null");
    return GetCache(File);
}

std::vector<uint8_t> OnlineConfig::GetCache(const std::string& path) { return engine::File::ReadAllBytes(path); }

namespace Combine {

void CombineModel::Append(CombineModel* model, const engine::TypeDescriptor& selfType,
                          const engine::TypeDescriptor& modelType, const std::set<std::string>& includedField,
                          std::map<std::string, const engine::MemberDescriptor*>* propertyInfos) {
    if (!model) return;
    if (!dict) {
        dict.emplace();
        for (const auto& member : selfType.Members()) {
            if (!member.CanWrite() || !member.CanRead() || includedField.count(member.Name())) continue;
            dict->emplace(member.Name(), member.Get(dynamic_cast<const void*>(this)));
        }
    }
    if (propertyInfos) {
        if (propertyInfos->empty())
            for (const auto& [name, value] : *dict)
                if (const auto* m = modelType.FindMember(name)) (*propertyInfos)[name] = m;
        for (const auto& [name, value] : *dict) {
            auto it = propertyInfos->find(name);
            if (it == propertyInfos->end() || !it->second) continue;
            it->second->Set(dynamic_cast<void*>(model), value.Get());
        }
    }
    model->intact = true;
}

}  // namespace Combine
}  // namespace OnlineModels
