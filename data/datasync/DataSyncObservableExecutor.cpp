#include "data/datasync/DataSyncObservableExecutor.h"

#include <unordered_map>

#include "data/observables/PropertyObserver.h"

namespace Vantor::DataSync::Observables {

namespace {
// Main thread only, like the parent list.
std::unordered_map<const engine::TypeDescriptor*, const DataSyncObsClassAttribute*>& TypeMarks() {
    static auto* m = new std::unordered_map<const engine::TypeDescriptor*, const DataSyncObsClassAttribute*>();
    return *m;
}
std::unordered_map<const engine::MemberDescriptor*, const DataSyncObsBassAttribute*>& MemberMarks() {
    static auto* m = new std::unordered_map<const engine::MemberDescriptor*, const DataSyncObsBassAttribute*>();
    return *m;
}
}  // namespace

const DataSyncObsBassAttribute* DataSyncObservableExecutor::GetCustomAttribute(const engine::MemberDescriptor& member) {
    auto& marks = MemberMarks();
    auto it = marks.find(&member);
    if (it != marks.end()) return it->second;
    const auto* mark = member.Attribute<DataSyncObsBassAttribute>();
    marks.emplace(&member, mark);
    return mark;
}

const DataSyncObsClassAttribute* DataSyncObservableExecutor::GetCustomAttribute(const engine::TypeDescriptor& type) {
    auto& marks = TypeMarks();
    auto it = marks.find(&type);
    if (it != marks.end()) return it->second;
    const auto* mark = type.Attribute<DataSyncObsClassAttribute>();
    marks.emplace(&type, mark);
    return mark;
}

void DataSyncObservableExecutor::CallDatasyncLinkObjects(const std::vector<Runtime::ParentObject>& parentObjects) {
    for (size_t i = parentObjects.size(); i-- > 0;) {
        const Runtime::ParentObject& p = parentObjects[i];
        if (!p.obj.type) break;
        const DataSyncObsBassAttribute* mark = p.memberInfo ? GetCustomAttribute(*p.memberInfo) : nullptr;
        if (!mark) mark = GetCustomAttribute(*p.obj.type);
        if (!mark) break;
        if (mark->catchChild)
            if (auto* bindable = p.obj.type->As<Vantor::Observables::Runtime::IBindableProperty>(p.obj.value))
                Vantor::Observables::Runtime::PropertyObserver::Invoke(bindable);
        if (mark->blockParent) break;
    }
}

void DataSyncObservableExecutor::ExecuteSync(Runtime::ObjectRef data, std::string_view pattern,
                                             std::span<const uint8_t> bytes, bool isDelete) {
    CallDatasyncLinkObjects(Runtime::DataSyncer::ExecuteSync(data, pattern, bytes, isDelete));
}

}  // namespace Vantor::DataSync::Observables
