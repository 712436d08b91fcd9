#pragma once
// One-time set-up of the MessagePack serializer for every stored-form read and write: a composite
// of the game's generated resolver and the standard resolver becomes the default options.
#include "engine/msgpack/MessagePackSerializer.h"

namespace DataSync::Startup {

class DataSyncStartup {
public:
    // Later calls do nothing.
    static void Initialize(const engine::IFormatterResolver& generatedResolver);
    static bool IsRegistered() noexcept { return serializerRegistered; }

private:
    static inline bool serializerRegistered = false;
};

}  // namespace DataSync::Startup
