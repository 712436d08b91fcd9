#pragma once
// Which described records have described records deriving from them (a record that declares its
// base, directly or further up). A record nothing derives from is always its own real type, so
// a walk can skip resolving it.
#include <atomic>
#include <cstdint>

namespace engine {

class TypeDescriptor;

// Whether a built descriptor declares type as its base, directly or further up.
bool HasDerivedRecords(const TypeDescriptor& type);
namespace detail {
extern std::atomic<uint64_t> derivedRecordsVersion;
}
// Grows whenever a descriptor that declares a base is built: an answer of HasDerivedRecords
// holds while this stays the same.
inline uint64_t DerivedRecordsVersion() noexcept {
    return detail::derivedRecordsVersion.load(std::memory_order_acquire);
}

}  // namespace engine
