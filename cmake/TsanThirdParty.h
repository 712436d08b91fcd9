// Included first in every file of the ThreadSanitizer build (CMakePresets.json, preset "tsan").
// ThreadSanitizer does not model std::atomic_thread_fence, and GCC says so (-Wtsan) at every
// fence it inlines: hundreds of times for these third-party headers. Their warnings are silenced
// here; a fence in our own code still warns.
#if defined(__SANITIZE_THREAD__) && defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wtsan"
#include <boost/asio/detail/atomic_count.hpp>
#include <boost/asio/detail/std_fenced_block.hpp>
#include <concurrentqueue/concurrentqueue.h>
#pragma GCC diagnostic pop
#endif
