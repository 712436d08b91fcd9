#pragma once
// Allocations the calling thread made through the global operator new since it started (the
// client program replaces the allocation functions to count them; the sandbox's threads count
// their own).
#include <cstdint>

namespace client {

uint64_t ThreadAllocations();

}  // namespace client
