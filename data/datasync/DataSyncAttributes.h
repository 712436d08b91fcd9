#pragma once
// Marks that ask the data synchroniser to announce an observable when something below it changed.
//   record class:  RecordBuilder<T>::Attr(DataSyncObsClassAttribute(true, false))
//   member:        ENGINE_FIELD(rooms).Attr(DataSyncObsFieldAttribute(true, false))
#include "engine/base/Reflection.h"

namespace Vantor::DataSync::Observables {

struct DataSyncObsBassAttribute : engine::Attribute {
    bool catchChild = false;   // announce this object when something below it changed
    bool blockParent = false;  // stop the walk towards the root after this object
    DataSyncObsBassAttribute(bool catchChild_ = false, bool blockParent_ = false)
        : catchChild(catchChild_), blockParent(blockParent_) {}
};

// On classes and interfaces.
struct DataSyncObsClassAttribute : DataSyncObsBassAttribute {
    using DataSyncObsBassAttribute::DataSyncObsBassAttribute;
};

// On fields and properties.
struct DataSyncObsFieldAttribute : DataSyncObsBassAttribute {
    using DataSyncObsBassAttribute::DataSyncObsBassAttribute;
};

}  // namespace Vantor::DataSync::Observables
