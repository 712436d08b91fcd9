#pragma once
// Follows asset downloads frame by frame: the progress each frame until the download succeeds,
// then its completion. A failed download ends its tracking with the reason logged and never counts
// as done.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "foundation/kit/Singleton.h"

namespace engine {
struct AssetDownload;
}

class DownloadProgressRunner : public EngineSingleton<DownloadProgressRunner> {
public:
    using Progress = std::function<void(int64_t downloaded, int64_t total, float bandwidth)>;
    void TrackDownload(std::shared_ptr<engine::AssetDownload> download, std::function<void()> onDone, Progress onProgress);
    size_t Tracking() const { return tracked_.size(); }
    void Update() override;

private:
    struct Tracked {
        std::shared_ptr<engine::AssetDownload> download;
        std::function<void()> onDone;
        Progress onProgress;
    };
    std::vector<Tracked> tracked_;
};
