#pragma once
// A running download of asset bundles, as the loader reports it: its status, the bytes so far of
// the total, the current bandwidth and, once failed, the reason. Main thread only.
#include <cstdint>
#include <string>

namespace engine {

enum class AsyncOperationStatus { None = 0, Succeeded = 1, Failed = 2 };

struct AssetDownload {
    AsyncOperationStatus status = AsyncOperationStatus::None;
    int64_t downloadedBytes = 0;
    int64_t totalBytes = 0;
    float bandwidth = 0;  // bytes per second
    std::string error;
};

}  // namespace engine
