#include "platform/online/OnlineModel.h"

#include <cstring>

#include "engine/core/Log.h"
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

// The writable properties of `type` outside the growth columns: one list per type and column set,
// kept for the run (records hold them; the column sets only grow, so there are few).
const CombineModel::MergePass::Properties* HandedOn(const engine::TypeDescriptor& type,
                                                   const std::set<std::string>& included) {
    using Properties = CombineModel::MergePass::Properties;
    static std::map<const engine::TypeDescriptor*, std::vector<std::pair<std::set<std::string>, std::unique_ptr<const Properties>>>>
        cache;
    auto& lists = cache[&type];
    for (auto it = lists.rbegin(); it != lists.rend(); ++it)  // the latest first
        if (it->first == included) return it->second.get();
    auto list = std::make_unique<Properties>();
    for (const auto& member : type.Members())
        if (member.CanWrite() && member.CanRead() && !included.count(member.Name())) list->push_back(&member);
    lists.emplace_back(included, std::move(list));
    return lists.back().second.get();
}

// Sets `to`'s property `m` from `from`'s property `p` (same name and type; `source` is a basic
// record).
void CopyProperty(const engine::MemberDescriptor& p, const engine::MemberDescriptor& m, const void* source,
                  void* target) {
    void* to = m.Address(target);
    const void* from = p.Address(source);
    if (to && from) {
        m.Type().Copy(to, from);
    } else {
        engine::Box value = p.Get(source);
        m.Set(target, value.Get());
    }
}

// A number's bytes, with the common sizes inline.
inline void CopyBytes(char* to, const char* from, size_t n) {
    switch (n) {
        case 1: std::memcpy(to, from, 1); break;
        case 2: std::memcpy(to, from, 2); break;
        case 4: std::memcpy(to, from, 4); break;
        case 8: std::memcpy(to, from, 8); break;
        default: std::memcpy(to, from, n);
    }
}

// How each of `properties` is written to the growth type, from the property of each name in
// `propertyInfos` (of the same type; none when absent).
void BuildTargets(CombineModel::MergePass& pass, const CombineModel::MergePass::Properties* properties,
                  const std::map<std::string, const engine::MemberDescriptor*>& propertyInfos) {
    pass.targets.clear();
    pass.targets.reserve(properties->size());
    for (const auto* p : *properties) {
        CombineModel::MergePass::Target t;
        if (auto it = propertyInfos.find(p->Name()); it != propertyInfos.end()) t.member = it->second;
        if (t.member && t.member->DirectOffset() >= 0 && p->DirectOffset() >= 0 && t.member->Type().CanCopy()) {
            t.to = t.member->DirectOffset();
            t.from = p->DirectOffset();
            t.type = &p->Type();
            const engine::TypeKind kind = t.type->Kind();
            if (kind >= engine::TypeKind::Bool && kind <= engine::TypeKind::Double) t.bytes = t.type->Size();
        }
        pass.targets.push_back(t);
    }
    pass.targetsFor = properties;
}

}  // namespace

void CombineModel::Append(CombineModel* model, const engine::TypeDescriptor& selfType,
                          const engine::TypeDescriptor& modelType, const std::set<std::string>& includedField,
                          std::map<std::string, const engine::MemberDescriptor*>* propertyInfos, MergePass* pass) {
    if (!model) return;
    if (!dict) {
        engine::Box copy = selfType.New();
        selfType.Copy(copy.Get(), dynamic_cast<const void*>(this));
        const MergePass::Properties* properties;
        if (pass) {
            if (!pass->handedOn) pass->handedOn = HandedOn(selfType, includedField);
            properties = pass->handedOn;
        } else {
            properties = HandedOn(selfType, includedField);
        }
        dict.emplace(Values{properties, std::move(copy)});
    }
    const auto& properties = *dict->properties;
    if (propertyInfos) {
        if (propertyInfos->empty())
            for (const auto* p : properties) {
                const auto* m = modelType.FindMember(p->Name());
                if (!m) continue;
                // A value is handed on only to a member of its own type: a setter takes an
                // instance of the type it declares.
                if (&m->Type() != &p->Type()) {
                    engine::Log::Warning("Online model: '" + p->Name() + "' of " + selfType.Name() + " is not handed on to " +
                                         modelType.Name() + ", whose member of that name has another type.");
                    continue;
                }
                (*propertyInfos)[p->Name()] = m;
            }
        void* target = dynamic_cast<void*>(model);
        const void* source = dict->copy.Get();
        if (pass) {
            if (pass->targetsFor != dict->properties) BuildTargets(*pass, dict->properties, *propertyInfos);
            char* to = static_cast<char*>(target);
            const char* from = static_cast<const char*>(source);
            for (size_t i = 0; i < properties.size(); ++i) {
                const MergePass::Target& t = pass->targets[i];
                if (t.bytes)
                    CopyBytes(to + t.to, from + t.from, t.bytes);
                else if (t.type)
                    t.type->Copy(to + t.to, from + t.from);
                else if (t.member)
                    CopyProperty(*properties[i], *t.member, source, target);
            }
        } else {
            for (const auto* p : properties)
                if (auto it = propertyInfos->find(p->Name()); it != propertyInfos->end())
                    CopyProperty(*p, *it->second, source, target);
        }
    }
    model->intact = true;
}

}  // namespace Combine
}  // namespace OnlineModels
