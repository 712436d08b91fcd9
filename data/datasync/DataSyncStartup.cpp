#include "data/datasync/DataSyncStartup.h"

namespace DataSync::Startup {

void DataSyncStartup::Initialize(const engine::IFormatterResolver& generatedResolver) {
    if (serializerRegistered) return;
    // The composite lives for the process: the default options refer to it.
    static const engine::CompositeResolver* composite =
        new engine::CompositeResolver({&generatedResolver, &engine::StandardResolver::Instance()});
    engine::MessagePackSerializer::SetDefaultOptions(
        engine::MessagePackSerializerOptions::Standard().WithResolver(*composite));
    serializerRegistered = true;
}

}  // namespace DataSync::Startup
