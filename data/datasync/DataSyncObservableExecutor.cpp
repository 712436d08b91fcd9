/*
 * Applies one change through DataSyncer, then uses the parent list it returns to raise
 * announcements up the object path. Marks looked up on members and types decide, at each step,
 * whether an object is announced and whether the walk goes on. The looked-up marks are cached per
 * thread; nothing else is kept between calls.
 */
#include "data/datasync/DataSyncObservableExecutor.h"

#include <unordered_map>

#include "data/datasync/PointerCache.h"
#include "data/observables/PropertyObserver.h"

namespace Vantor::DataSync::Observables {

// Owners looked up once (also when they carry no mark); per thread, as the parent list is used
// on the main thread. One without attributes carries none: no look-up.
const DataSyncObsBassAttribute* DataSyncObservableExecutor::GetCustomAttribute(const engine::MemberDescriptor& member) {
    if (member.Attrs().Empty()) return nullptr;
    thread_local detail::PointerCache<engine::MemberDescriptor, const DataSyncObsBassAttribute*> marks;
    return marks.Get(&member, [](const engine::MemberDescriptor* m) { return m->Attribute<DataSyncObsBassAttribute>(); });
}

const DataSyncObsClassAttribute* DataSyncObservableExecutor::GetCustomAttribute(const engine::TypeDescriptor& type) {
    if (type.Attrs().Empty()) return nullptr;
    thread_local detail::PointerCache<engine::TypeDescriptor, const DataSyncObsClassAttribute*> marks;
    return marks.Get(&type, [](const engine::TypeDescriptor* t) { return t->Attribute<DataSyncObsClassAttribute>(); });
}

void DataSyncObservableExecutor::CallDatasyncLinkObjects(const Runtime::ParentList& parentObjects) {
    // The test runs before the decrement, so the unsigned index never wraps inside the body: three
    // entries visit 2, 1, 0 and an empty list visits none.
    for (size_t i = parentObjects.size(); i-- > 0;) {
        const Runtime::ParentObject& p = parentObjects[i];
        // The type is dereferenced below, so an entry without one has to end the walk here.
        if (!p.obj.type) break;
        const DataSyncObsBassAttribute* mark = p.memberInfo ? GetCustomAttribute(*p.memberInfo) : nullptr;
        // A member mark replaces the class mark whole; flags are not merged. A member marked
        // (false, true) on a class marked (true, false) announces nothing and stops.
        if (!mark) mark = GetCustomAttribute(*p.obj.type);
        if (!mark) break;
        // A marked object that is not an IBindableProperty is passed over, and the walk still
        // continues to its parent.
        if (mark->catchChild)
            if (auto* bindable = p.obj.type->As<Vantor::Observables::Runtime::IBindableProperty>(p.obj.value))
                Vantor::Observables::Runtime::PropertyObserver::Invoke(bindable);
        if (mark->blockParent) break;
    }
}

void DataSyncObservableExecutor::ExecuteSync(Runtime::ObjectRef data, std::string_view pattern,
                                             std::span<const uint8_t> bytes, bool isDelete) {
    // The change is applied before the walk starts, so an exception from DataSyncer means no
    // announcement. Deletes take the same path.
    CallDatasyncLinkObjects(Runtime::DataSyncer::ExecuteSync(data, pattern, bytes, isDelete));
}

}  // namespace Vantor::DataSync::Observables
