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

namespace {

// The writable properties of `type` outside the growth columns; one list per type and column set.
std::shared_ptr<const std::vector<const engine::MemberDescriptor*>> HandedOn(const engine::TypeDescriptor& type,
                                                                             const std::set<std::string>& included) {
    static std::map<const engine::TypeDescriptor*, std::pair<std::set<std::string>,
                                                             std::shared_ptr<const std::vector<const engine::MemberDescriptor*>>>>
        cache;
    auto& entry = cache[&type];
    if (entry.second && entry.first == included) return entry.second;
    auto list = std::make_shared<std::vector<const engine::MemberDescriptor*>>();
    for (const auto& member : type.Members())
        if (member.CanWrite() && member.CanRead() && !included.count(member.Name())) list->push_back(&member);
    entry = {included, list};
    return list;
}

}  // namespace

void CombineModel::Append(CombineModel* model, const engine::TypeDescriptor& selfType,
                          const engine::TypeDescriptor& modelType, const std::set<std::string>& includedField,
                          std::map<std::string, const engine::MemberDescriptor*>* propertyInfos,
                          std::vector<const engine::MemberDescriptor*>* targets) {
    if (!model) return;
    if (!dict) {
        engine::Box copy = selfType.New();
        selfType.Copy(copy.Get(), dynamic_cast<const void*>(this));
        dict = Values{HandedOn(selfType, includedField), std::move(copy)};
    }
    const auto& properties = *dict->properties;
    if (propertyInfos) {
        if (propertyInfos->empty())
            for (const auto* p : properties)
                if (const auto* m = modelType.FindMember(p->Name())) (*propertyInfos)[p->Name()] = m;
        bool cached = targets && targets->size() == properties.size();
        for (size_t i = 0; cached && i < properties.size(); ++i)
            cached = !(*targets)[i] || (*targets)[i]->Name() == properties[i]->Name();
        if (targets && !cached) {
            targets->clear();
            for (const auto* p : properties) {
                auto it = propertyInfos->find(p->Name());
                targets->push_back(it == propertyInfos->end() ? nullptr : it->second);
            }
        }
        void* target = dynamic_cast<void*>(model);
        const void* source = dict->copy.Get();
        for (size_t i = 0; i < properties.size(); ++i) {
            const engine::MemberDescriptor* p = properties[i];
            const engine::MemberDescriptor* m = nullptr;
            if (targets) {
                m = (*targets)[i];
            } else if (auto it = propertyInfos->find(p->Name()); it != propertyInfos->end()) {
                m = it->second;
            }
            if (!m) continue;
            void* to = m->Address(target);
            const void* from = p->Address(source);
            if (to && from && &m->Type() == &p->Type()) {
                m->Type().Copy(to, from);
            } else {
                engine::Box value = p->Get(source);
                m->Set(target, value.Get());
            }
        }
    }
    model->intact = true;
}

}  // namespace Combine
}  // namespace OnlineModels
