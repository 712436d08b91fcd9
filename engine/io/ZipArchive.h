#pragma once
// A ZIP archive read whole from bytes in memory (libzip behind a pimpl). Bounded: the entry count,
// each entry's unpacked size, the unpacked total read so far and the packing ratio of large entries.
// Entries whose names are absolute or contain ".." are left out (warned): no look-up reaches them.
// Every fault (not a ZIP, over a bound, a damaged entry) throws engine::IOException with the cause.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct ZipLimits {
    uint64_t maxEntries = 4096;
    uint64_t maxEntryBytes = 64ull << 20;
    uint64_t maxTotalBytes = 256ull << 20;
    // Unpacked over packed size; checked for entries above ratioFloorBytes only.
    uint64_t maxRatio = 200;
    uint64_t ratioFloorBytes = 1ull << 20;
};

class ZipArchive {
public:
    // Takes the bytes; throws IOException when they are not a ZIP archive or hold too many entries.
    explicit ZipArchive(std::vector<uint8_t> bytes, ZipLimits limits = {});
    ~ZipArchive();
    ZipArchive(ZipArchive&&) noexcept;
    ZipArchive& operator=(ZipArchive&&) noexcept;

    bool Contains(std::string_view name) const;
    // The entry's unpacked bytes, or nothing when there is no such entry.
    std::optional<std::string> Read(std::string_view name);
    // Names of the readable entries, in archive order.
    std::vector<std::string> Names() const;

    // A name that may be looked up: not empty, not absolute, no "..", no backslash drive prefix.
    static bool IsSafeName(std::string_view name);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
