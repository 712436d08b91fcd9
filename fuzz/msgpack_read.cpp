// MessagePack input from outside: the pull reader, reading into live observables and applying a
// change item. Every input either reads or fails with the library's errors; the state stays
// consistent (a dictionary read that fails keeps its keys), and nothing crashes or overruns.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "data/datasync/DataSyncObservableExecutor.h"
#include "data/datasync/DataSyncStartup.h"
#include "data/observables/ObservableFormatters.h"
#include "data/observables/PropertyObserver.h"
#include "engine/core/Log.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "protocol/formatters/GeneratedResolver.h"

namespace fuzzsync {
using namespace Vantor::Observables::Runtime;
// Drives the MessagePack reader in four ways, picked by the first input byte: a pull walk, a read
// into a live dictionary, reads into a list and a dictionary, and a change item applied to a small
// object graph. Leaf and Root are that graph, reflected so that a path can reach their members.
// Expect absorbs the library's exceptions, and the checks placed after it then run for failed
// reads too. Setup has to run before the first read, which the static in the entry point ensures.
struct Leaf {
    ObservableProperty<int32_t> v;
    ObservableList<int32_t> list;
};
ENGINE_REFLECT(Leaf, ENGINE_FIELD(v), ENGINE_FIELD(list))
struct Root {
    ObservableDictionary<int32_t, std::shared_ptr<Leaf>> leaves;
    ObservableDictionary<std::string, float> factors;
    ObservableProperty<int64_t> gold;
    // Null in each new Root, so a path through it meets an absent object.
    std::shared_ptr<Leaf> one;
};
ENGINE_REFLECT(Root, ENGINE_FIELD(leaves), ENGINE_FIELD(factors), ENGINE_FIELD(gold), ENGINE_PROP(one))
}  // namespace fuzzsync

namespace {

using namespace fuzzsync;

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

void Walk(std::span<const uint8_t> bytes) {
    engine::MessagePackReader r(bytes, 64);
    Expect([&] {
        while (!r.End()) {
            const engine::MessagePackType t = r.NextMessagePackType();
            if (t == engine::MessagePackType::Array) {
                const int32_t n = r.ReadArrayHeader();
                // An element takes at least one byte, so the reader must refuse a header that
                // claims more elements than bytes remain: 0x93 (three elements) followed by two
                // bytes has to throw. A negative count would turn huge in the cast and abort as
                // well. Only the header is consumed, so the elements are walked by the next turns
                // of the loop.
                if (static_cast<size_t>(n) > r.Remaining()) std::abort();
            } else if (t == engine::MessagePackType::String) {
                const auto s = r.ReadStringView();
                (void)s;
            } else {
                r.Skip();
            }
        }
    });
    // Also reached after a caught error, so a Skip that throws inside nested data must still bring
    // the depth back to 0.
    if (r.Depth() != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = Setup();
    (void)ready;
    if (size < 1) return 0;
    const uint8_t mode = data[0] % 4;
    const std::span<const uint8_t> rest(data + 1, size - 1);
    switch (mode) {
        case 0: Walk(rest); break;
        case 1: {
            ObservableDictionary<int32_t, int32_t> d{{1, 1}, {2, 2}};
            int calls = 0;
            // Registered after the initial two entries are in, so calls counts only notifications
            // caused by the read.
            d.Register(ObservableDictionary<int32_t, int32_t>::SimpleListener([&] { ++calls; }));
            bool ok = false;
            Expect([&] {
                engine::MessagePackSerializer::DeserializeInto(rest, d);
                ok = true;
            });
            if (!ok && (d.Count() != 2 || calls != 0)) std::abort();  // a failed read changes nothing
            break;
        }
        case 2: {
            ObservableList<int32_t> l{1, 2, 3};
            Expect([&] { engine::MessagePackSerializer::DeserializeInto(rest, l); });
            ObservableDictionary<std::string, float> f;
            Expect([&] { engine::MessagePackSerializer::DeserializeInto(rest, f); });
            break;
        }
        default: {
            // "<path>\0<value>": a change item on a small graph, under the gate.
            const auto* zero = static_cast<const uint8_t*>(std::memchr(rest.data(), 0, rest.size()));
            // Without a zero byte there is no end to the path, so the input is dropped.
            if (!zero) break;
            const std::string_view path(reinterpret_cast<const char*>(rest.data()), static_cast<size_t>(zero - rest.data()));
            // The split is at the first zero, so the value may hold further zeros and the path
            // cannot. A zero in last place gives an empty value.
            const std::span<const uint8_t> value(zero + 1, rest.data() + rest.size());
            Root root;
            Vantor::Observables::Runtime::PropertyObserver::SuppressEvent(true);
            Expect([&] {
                Vantor::DataSync::Observables::DataSyncObservableExecutor::ExecuteSync(root, path, value, (size & 1) != 0);
            });
            // Reached after a library error too, because Expect has caught it; the gate is
            // process-wide and would otherwise stay shut for later inputs.
            Vantor::Observables::Runtime::PropertyObserver::SuppressEvent(false);
            if (Vantor::Observables::Runtime::PropertyObserver::IsSuppressed()) std::abort();
            break;
        }
    }
    return 0;
}
