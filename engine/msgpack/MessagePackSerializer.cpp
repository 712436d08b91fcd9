/*
 * Holds the process-wide state behind the serializer: resolver ids, the standard formatter table
 * and the default options. A look-up by type on a composite tries its cache and then its members
 * in order, while the standard resolver answers from one shared table that Register extends.
 * Shared mutexes let look-ups run side by side, and the default options are swapped through an
 * atomic pointer. Table, standard instances and replaced options are never freed, so references to
 * them stay valid.
 */
#include "engine/msgpack/MessagePackSerializer.h"

#include <cxxabi.h>

#include <cstdlib>
#include <mutex>
#include <shared_mutex>
#include <unordered_map>

namespace engine {

namespace detail {

// The typed look-up slots outlive resolvers and are keyed by this id, so a new resolver must not
// receive an earlier one's number. Relaxed order is enough because only uniqueness matters.
uint64_t NextResolverId() noexcept {
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::string MessagePackTypeText(const std::type_info& type) {
    int status = 0;
    char* d = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The text is copied before the free below, since __cxa_demangle returns a malloc'd buffer. If
    // demangling fails, the raw type name is used.
    std::string out = (status == 0 && d) ? d : type.name();
    std::free(d);
    return out;
}

void ThrowNoFormatter(const std::type_info& type) {
    throw MessagePackSerializationException("No formatter is registered for type '" + MessagePackTypeText(type) + "'.");
}

}  // namespace detail

const IMessagePackFormatterBase& IFormatterResolver::GetFormatterWithVerify(std::type_index type,
                                                                            const std::type_info& info) const {
    // Only type drives the look-up; info just names the type in the error, so callers must pass a
    // matching pair.
    const IMessagePackFormatterBase* f = GetFormatter(type);
    if (!f) detail::ThrowNoFormatter(info);
    return *f;
}

// ---- composite ----

struct CompositeResolver::Cache {
    mutable std::shared_mutex mutex;
    std::unordered_map<std::type_index, const IMessagePackFormatterBase*> found;
};

CompositeResolver::CompositeResolver(std::vector<const IFormatterResolver*> resolvers)
    : resolvers_(std::move(resolvers)), cache_(std::make_unique<Cache>()) {}
// Defaulted here, where Cache is complete, because the unique_ptr member needs the full type to
// delete it.
CompositeResolver::~CompositeResolver() = default;

const IMessagePackFormatterBase* CompositeResolver::GetFormatter(std::type_index type) const {
    {
        // The shared lock ends with this block, before the members are asked, so no cache lock is
        // held during their look-ups. Two threads may then miss together; emplace keeps whichever
        // entry comes first.
        std::shared_lock lock(cache_->mutex);
        auto it = cache_->found.find(type);
        if (it != cache_->found.end()) return it->second;
    }
    const IMessagePackFormatterBase* f = nullptr;
    for (const IFormatterResolver* r : resolvers_)
        if (r && (f = r->GetFormatter(type))) break;
    // A miss is not remembered: a standard generic may become known later.
    if (f) {
        std::unique_lock lock(cache_->mutex);
        cache_->found.emplace(type, f);
    }
    return f;
}

// ---- standard ----

namespace {
struct StandardTable {
    std::shared_mutex mutex;
    std::unordered_map<std::type_index, const IMessagePackFormatterBase*> formatters;

    template <class T>
    void AddScalar() {
        // Stores the address of the shared kStandardScalar object, which SerializeWith compares
        // against to write scalars without a virtual call.
        formatters.emplace(std::type_index(typeid(T)), &detail::kStandardScalar<T>);
    }
    StandardTable() {
        AddScalar<bool>();
        AddScalar<int8_t>();
        AddScalar<int16_t>();
        AddScalar<int32_t>();
        AddScalar<int64_t>();
        AddScalar<uint8_t>();
        AddScalar<uint16_t>();
        AddScalar<uint32_t>();
        AddScalar<uint64_t>();
        AddScalar<float>();
        AddScalar<double>();
        AddScalar<std::string>();
        AddScalar<std::vector<uint8_t>>();
    }
};
StandardTable& Table() {
    static StandardTable* t = new StandardTable();  // lives for the process
    return *t;
}
}  // namespace

const StandardResolver& StandardResolver::Instance() {
    static const StandardResolver* r = new StandardResolver();
    return *r;
}

// Enums and generic containers are found only after a typed look-up has run Prepare for them;
// until then the answer is null.
const IMessagePackFormatterBase* StandardResolver::GetFormatter(std::type_index type) const {
    StandardTable& t = Table();
    std::shared_lock lock(t.mutex);
    auto it = t.formatters.find(type);
    return it == t.formatters.end() ? nullptr : it->second;
}

void StandardResolver::Register(const IMessagePackFormatterBase* formatter) {
    if (!formatter) return;
    StandardTable& t = Table();
    std::unique_lock lock(t.mutex);
    // emplace leaves an existing entry alone, so formatters already handed out stay in force. The
    // table keeps the bare pointer, so the formatter must live as long as the process.
    t.formatters.emplace(formatter->Type(), formatter);
}

const MessagePackSerializerOptions& MessagePackSerializerOptions::Standard() {
    static const MessagePackSerializerOptions* o = new MessagePackSerializerOptions(StandardResolver::Instance());
    return *o;
}

// ---- defaults ----

namespace {
std::atomic<const MessagePackSerializerOptions*>& DefaultSlot() {
    static std::atomic<const MessagePackSerializerOptions*> slot{nullptr};
    return slot;
}
}  // namespace

const MessagePackSerializerOptions& MessagePackSerializer::DefaultOptions() {
    // A null slot means no replacement was set. Acquire pairs with the exchange in
    // SetDefaultOptions, so a reader that sees the new pointer also sees the finished object.
    const MessagePackSerializerOptions* o = DefaultSlot().load(std::memory_order_acquire);
    return o ? *o : MessagePackSerializerOptions::Standard();
}

void MessagePackSerializer::SetDefaultOptions(const MessagePackSerializerOptions& options) {
    // The previous options may still be referenced by a running call: they stay allocated, held
    // in a list for the process.
    static std::mutex mutex;
    static auto* previous = new std::vector<const MessagePackSerializerOptions*>();
    // The options are copied, but the copy holds only a pointer to the resolver, which must
    // therefore outlive its use as a default.
    const auto* fresh = new MessagePackSerializerOptions(options);
    std::lock_guard<std::mutex> lock(mutex);
    // The first call gets null back from the exchange and has nothing to keep; the lock guards the
    // list.
    if (const auto* old = DefaultSlot().exchange(fresh, std::memory_order_acq_rel)) previous->push_back(old);
}

}  // namespace engine
