// Linked into every program of the tests, benchmarks and fuzzers that runs game code: the
// domains are registered before main, as the client's start-up registers them.
#include "game/Domains.h"

namespace {
const bool kRegistered = (RegisterDomains(), true);
}  // namespace
