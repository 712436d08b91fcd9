#pragma once
// Whole-file and directory helpers. Failures throw engine::IOException naming the path.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class File {
public:
    // True for an existing regular file (or a link to one).
    static bool Exists(std::string_view path);
    // UTF-8 text; a leading UTF-8 byte order mark is dropped.
    static std::string ReadAllText(std::string_view path);
    static std::vector<uint8_t> ReadAllBytes(std::string_view path);
    // Creates or truncates the file. The folder must exist.
    static void WriteAllText(std::string_view path, std::string_view text);
    static void WriteAllBytes(std::string_view path, std::span<const uint8_t> bytes);
    // Writes a temporary file in the same folder, flushes it to disk, renames it over `path`
    // and flushes the folder: readers see the old or the new content, never a mix. A failed
    // write removes its temporary file. The temporary name is unique ("<path>.tmp-<pid>-<n>")
    // unless `tempPath` is given; such a write first removes the stale temporaries of `path`.
    static void WriteAllTextAtomic(std::string_view path, std::string_view text, std::string_view tempPath = {});
    static void WriteAllBytesAtomic(std::string_view path, std::span<const uint8_t> bytes,
                                    std::string_view tempPath = {});
    // Removes "<path>.tmp-<pid>-<n>" files that no running writer owns (left by a crash: the
    // process has ended, or is this one with no such write in progress). Never throws.
    static void RemoveStaleTemporaries(std::string_view path) noexcept;
    // Renames, replacing `to`, then flushes the folder of `to`.
    static void Move(std::string_view from, std::string_view to);
    // No error when the file does not exist.
    static void Delete(std::string_view path);
    static int64_t Length(std::string_view path);
    static int64_t GetLastWriteTimeUnixMillis(std::string_view path);
    static int64_t GetLastAccessTimeUnixMillis(std::string_view path);

    // Fault injection for tests: while set, each open of a file for reading first asks the
    // hook; a non-zero errno it returns fails that open as the system would. Empty clears it.
    using ReadFault = std::function<int(std::string_view path)>;
    static void SetReadFault(ReadFault fault);
};

struct DirectoryEntry {
    std::string name;  // file name only
    std::string path;  // folder + "/" + name
    bool isDirectory = false;
    int64_t size = 0;  // bytes; 0 for folders
    int64_t lastWriteUnixMillis = 0;
    int64_t lastAccessUnixMillis = 0;
};

class Directory {
public:
    static bool Exists(std::string_view path);
    // Creates the folder and any missing parents; no error when it exists.
    static void Create(std::string_view path);
    // Throws when the folder does not exist, or is not empty and `recursive` is false.
    static void Delete(std::string_view path, bool recursive = false);
    // Entries of the folder (not recursive), sorted by name.
    static std::vector<DirectoryEntry> List(std::string_view path);
};

}  // namespace engine
