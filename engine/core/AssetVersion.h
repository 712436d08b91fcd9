#pragma once
// The version number of the packaged assets the client runs with (set by start-up).
#include <cstdint>

namespace engine {

class AssetVersion {
public:
    static int32_t Current() { return current_; }
    static void Set(int32_t version) { current_ = version; }

private:
    static inline int32_t current_ = 0;
};

}  // namespace engine
