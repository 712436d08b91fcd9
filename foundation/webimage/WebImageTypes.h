#pragma once
// Pictures as the web picture sets pass them around, and the URL rules they share.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include "engine/render/Texture2D.h"
#include "engine/ui/Graphic.h"

namespace Com::Vantor::EngineBase {

using Texture = std::shared_ptr<engine::Texture2D>;
using Sprite = std::shared_ptr<engine::ui::Sprite>;

using engine::IsAlive;

}  // namespace Com::Vantor::EngineBase

namespace webimage_detail {

inline bool StartsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// True for http(s) URLs.
bool IsWebUrl(std::string_view url);
// True for "file://" + cacheFolder + "/" + 32 lower-case hex digits: a file that a cache manager
// named itself. Anything else under file:// is refused.
bool IsCacheFileUrl(std::string_view url, std::string_view cacheFolder);

// Writes `bytes` to the file of the folder atomically, then deletes the oldest written files
// until the folder holds at most maxFiles files and maxBytes bytes (the new file stays).
void WriteBoundedCacheFile(const std::string& folder, const std::string& path, std::string_view bytes, int64_t maxBytes,
                           int32_t maxFiles);

// Sizes an element's rect to the picture's native size, then, for a known width, keeps the width
// the rect had and scales the height to the picture's aspect.
template <class Element>
void FitWidth(Element& e, float nativeW, float nativeH) {
    auto* rect = e.GetRectTransform();
    const float w = rect->rect().width;
    rect->sizeDelta = {nativeW, nativeH};
    if (nativeW > 0) rect->sizeDelta = {w, w * nativeH / nativeW};
}

// Fetches the cache's local copy when there is one (nothing to save), else the URL itself,
// saving what arrives: download(url, saveCache).
template <class Download>
void DownloadLocalFirst(const std::string& url, const std::string& localUrl, Download&& download) {
    if (!localUrl.empty())
        download(localUrl, false);
    else
        download(url, true);
}

// Ends an element's request with what arrived: a live picture is shown (show(picture)) and
// reported as success, anything else as failure.
template <class Element, class Picture, class Show>
void CompleteLoad(Element& e, Picture picture, Show&& show) {
    e.isInRequest = false;
    const bool ok = engine::IsAlive(picture);
    if (ok) show(std::move(picture));
    if (e.onDownloadComplete) e.onDownloadComplete(ok);
}

// Ends an element's request that failed: the URL is forgotten, so that setting it again retries.
template <class Element>
void FailLoad(Element& e) {
    e.isInRequest = false;
    e.url.clear();
    if (e.onDownloadComplete) e.onDownloadComplete(false);
}

}  // namespace webimage_detail
