// Stored player records from outside: whole user data snapshots and change items on a live root.
// Every input decodes or fails with the library's errors; nothing crashes or overruns, and the
// gate is left open.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string_view>

#include "data/datasync/DataSyncObservableExecutor.h"
#include "data/datasync/DataSyncStartup.h"
#include "data/observables/PropertyObserver.h"
#include "engine/core/Log.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "model/UserDataFormatters.h"
#include "protocol/formatters/GeneratedResolver.h"

namespace {

bool Setup() {
    engine::Log::SetConsole(false);
    DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    return true;
}

template <class F>
void Expect(F f) {
    try {
        f();
    } catch (const engine::Exception&) {
        // the library's errors: expected for bad input
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    if (size < 1) return 0;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    if (data[0] % 2 == 0) {
        Expect([&] {
            const auto root = engine::MessagePackSerializer::Deserialize<Core::Model::Base::UserData>(rest);
            (void)engine::MessagePackSerializer::Serialize(root);
        });
        return 0;
    }
    // "<path>\0<value>": a change item on a live root, under the gate.
    static Core::Model::Base::UserData root;
    const auto* zero = static_cast<const uint8_t*>(std::memchr(rest.data(), 0, rest.size()));
    if (!zero) return 0;
    const std::string_view path(reinterpret_cast<const char*>(rest.data()), static_cast<size_t>(zero - rest.data()));
    const std::span<const uint8_t> value(zero + 1, rest.data() + rest.size());
    Vantor::Observables::Runtime::PropertyObserver::SuppressEvent(true);
    Expect([&] {
        Vantor::DataSync::Observables::DataSyncObservableExecutor::ExecuteSync(root, path, value, (size & 2) != 0);
    });
    Vantor::Observables::Runtime::PropertyObserver::SuppressEvent(false);
    if (Vantor::Observables::Runtime::PropertyObserver::IsSuppressed()) std::abort();
    return 0;
}
