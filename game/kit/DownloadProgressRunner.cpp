/*
 * Polls the tracked downloads on each update, reports progress or completion through their
 * callbacks and drops those that have ended.
 */
#include "game/kit/DownloadProgressRunner.h"

#include "engine/assets/AssetDownload.h"
#include "engine/core/Log.h"

void DownloadProgressRunner::TrackDownload(std::shared_ptr<engine::AssetDownload> download, std::function<void()> onDone,
                                           Progress onProgress) {
    if (!download) {
        engine::Log::Warning("download tracking: no download");
        return;
    }
    tracked_.push_back({std::move(download), std::move(onDone), std::move(onProgress)});
}

void DownloadProgressRunner::Update() {
    // The callbacks may track more downloads: walk a snapshot and keep what still runs.
    std::vector<Tracked> now;
    // The swap leaves tracked_ empty, so a download added by a callback lands there without
    // disturbing the walk and gets its first check on the next update.
    now.swap(tracked_);
    std::vector<Tracked> running;
    for (Tracked& t : now) {
        const engine::AssetDownload& d = *t.download;
        if (d.status == engine::AsyncOperationStatus::Succeeded) {
            // No last onProgress call precedes this, so a display that must end full has to be
            // completed in onDone.
            if (t.onDone) t.onDone();
            continue;
        }
        if (d.status == engine::AsyncOperationStatus::Failed) {
            engine::Log::Error("asset download failed: " + (d.error.empty() ? std::string("no reason given") : d.error));
            continue;
        }
        if (t.onProgress) t.onProgress(d.downloadedBytes, d.totalBytes, d.bandwidth);
        running.push_back(std::move(t));
    }
    // Downloads added during the walk go behind the older ones, which keeps the tracking order.
    for (Tracked& t : tracked_) running.push_back(std::move(t));
    tracked_ = std::move(running);
}
