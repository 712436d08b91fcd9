#pragma once
// The client's entry for one change item: apply it with DataSyncer, then announce the marked
// parents of the changed place, from the deepest towards the root.
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "data/datasync/DataSyncAttributes.h"
#include "data/datasync/DataSyncer.h"

namespace Vantor::DataSync::Observables {

class DataSyncObservableExecutor {
public:
    static void ExecuteSync(Runtime::ObjectRef data, std::string_view pattern, std::span<const uint8_t> bytes,
                            bool isDelete);
    template <class T>
    static void ExecuteSync(T& data, std::string_view pattern, std::span<const uint8_t> bytes, bool isDelete) {
        ExecuteSync(Runtime::ObjectRef::Of(data), pattern, bytes, isDelete);
    }

    // Walks the pairs from the last to the first: the member's mark, else the class mark of the
    // object's type; none stops the walk. catchChild announces an observable through the gate;
    // blockParent stops after it.
    static void CallDatasyncLinkObjects(const Runtime::ParentList& parentObjects);

    // Marks of a member / a type (derived kinds count), cached; none when there is none.
    static const DataSyncObsBassAttribute* GetCustomAttribute(const engine::MemberDescriptor& member);
    static const DataSyncObsClassAttribute* GetCustomAttribute(const engine::TypeDescriptor& type);
};

}  // namespace Vantor::DataSync::Observables
