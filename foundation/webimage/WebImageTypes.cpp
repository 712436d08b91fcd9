/*
 * Implements the URL tests and the size-limited cache folder shared by the web picture code. The
 * tests look only at the text of a URL and open no file. The cache writer stores the new file
 * first and then trims the folder, so the limits are checked with that file counted.
 */
#include "foundation/webimage/WebImageTypes.h"

#include <algorithm>
#include <span>
#include <vector>

#include "engine/io/File.h"

namespace webimage_detail {

namespace {
// Only s is lower-cased, so the prefix must be given in lower case.
bool StartsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

bool IsWebUrl(std::string_view url) {
    return (StartsWithNoCase(url, "http://") && url.size() > 7) || (StartsWithNoCase(url, "https://") && url.size() > 8);
}

bool IsCacheFileUrl(std::string_view url, std::string_view cacheFolder) {
    constexpr std::string_view kFile = "file://";
    if (!StartsWith(url, kFile)) return false;
    std::string_view path = url.substr(kFile.size());
    // The folder is expected without a trailing slash: after it come one slash and 32 digits, so a
    // folder of 10 characters needs a path of 43.
    if (!StartsWith(path, cacheFolder) || path.size() != cacheFolder.size() + 1 + 32) return false;
    if (path[cacheFolder.size()] != '/') return false;
    for (char c : path.substr(cacheFolder.size() + 1))
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

void WriteBoundedCacheFile(const std::string& folder, const std::string& path, std::string_view bytes, int64_t maxBytes,
                           int32_t maxFiles) {
    engine::File::WriteAllBytesAtomic(
        path, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()));
    // A limit of zero or less is switched off; with both off, nothing is listed or deleted.
    if (maxBytes <= 0 && maxFiles <= 0) return;
    std::vector<engine::DirectoryEntry> files;
    for (auto& e : engine::Directory::List(folder))
        if (!e.isDirectory) files.push_back(std::move(e));
    int64_t total = 0;
    for (const auto& f : files) total += f.size;
    std::sort(files.begin(), files.end(), [](const engine::DirectoryEntry& a, const engine::DirectoryEntry& b) {
        return a.lastWriteUnixMillis != b.lastWriteUnixMillis ? a.lastWriteUnixMillis < b.lastWriteUnixMillis
                                                              : a.name < b.name;
    });
    size_t count = files.size();
    for (const auto& f : files) {
        const bool over = (maxFiles > 0 && count > static_cast<size_t>(maxFiles)) || (maxBytes > 0 && total > maxBytes);
        if (!over) break;
        // The new file stays even if it alone exceeds maxBytes.
        if (f.path == path) continue;
        try {
            engine::File::Delete(f.path);
        } catch (...) {
            // A file that can't be deleted still counts, so the loop goes on to newer ones.
            continue;
        }
        total -= f.size;
        --count;
    }
}

}  // namespace webimage_detail
