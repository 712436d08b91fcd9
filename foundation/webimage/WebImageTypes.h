#pragma once
// Pictures as the web picture sets pass them around, and the URL rules they share.
#include <memory>
#include <string>
#include <string_view>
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

}  // namespace webimage_detail
