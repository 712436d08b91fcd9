/*
 * Sums handling time from several threads in one atomic nanosecond counter; relaxed ordering is
 * enough because no other data depends on its value.
 */
#include "sandbox/stats/HandlingTime.h"

#include <atomic>

namespace sandbox {

namespace {
std::atomic<int64_t> g_nanoseconds{0};
}

double HandlingTime::Seconds() { return double(g_nanoseconds.load(std::memory_order_relaxed)) * 1e-9; }
void HandlingTime::Reset() { g_nanoseconds.store(0, std::memory_order_relaxed); }
void HandlingTime::Add(std::chrono::steady_clock::duration spent) {
    g_nanoseconds.fetch_add(std::chrono::duration_cast<std::chrono::nanoseconds>(spent).count(), std::memory_order_relaxed);
}

}  // namespace sandbox
