/*
 * Puts existence checks in front of reads and deletes, and creates the parent folder before
 * writes. The async methods never suspend for the file work: it blocks the thread that runs them.
 */
#include "game/app/FileKit.h"

#include <algorithm>

#include "engine/io/File.h"

void FileKit::Delete(const std::string& path) {
    if (engine::File::Exists(path)) engine::File::Delete(path);
}

// A missing file and an empty one both give an empty string; ReadBytes tells them apart.
std::string FileKit::ReadText(const std::string& path) {
    return engine::File::Exists(path) ? engine::File::ReadAllText(path) : std::string();
}

std::optional<std::vector<uint8_t>> FileKit::ReadBytes(const std::string& path) {
    if (!engine::File::Exists(path)) return std::nullopt;
    return engine::File::ReadAllBytes(path);
}

engine::Task<std::optional<std::vector<uint8_t>>> FileKit::ReadAllBytesAsync(std::string path,
                                                                             engine::CancellationToken cancellation) {
    // Checked once, before the read; a later cancellation doesn't interrupt it.
    cancellation.ThrowIfCancellationRequested();
    co_return ReadBytes(path);
}

engine::Task<std::string> FileKit::ReadAllTextAsync(std::string path, engine::CancellationToken cancellation) {
    cancellation.ThrowIfCancellationRequested();
    co_return ReadText(path);
}

void FileKit::WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    EnsureParentDirectory(path);
    engine::File::WriteAllBytesAtomic(path, bytes);
}

engine::Task<void> FileKit::WriteAllTextAsync(std::string path, std::string text) {
    EnsureParentDirectory(path);
    engine::File::WriteAllTextAtomic(path, text);
    co_return;
}

void FileKit::WriteText(const std::string& path, std::string_view text, int32_t fileLimit) {
    // Pruning comes first, so the new file can't be among those deleted.
    PruneOldest(EnsureParentDirectory(path), fileLimit);
    engine::File::WriteAllTextAtomic(path, text);
}

std::string FileKit::EnsureParentDirectory(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    // "logs/a.txt" gives "logs", "/a.txt" gives "/" and "a.txt" gives ".".
    std::string folder = slash == std::string::npos ? std::string(".") : path.substr(0, slash == 0 ? 1 : slash);
    if (!engine::Directory::Exists(folder)) engine::Directory::Create(folder);
    return folder;
}

void FileKit::PruneOldest(const std::string& directory, int32_t fileLimit) {
    // A limit of -1 turns pruning off.
    if (fileLimit == -1 || !engine::Directory::Exists(directory)) return;
    std::vector<engine::DirectoryEntry> files;
    for (auto& entry : engine::Directory::List(directory))
        if (!entry.isDirectory) files.push_back(std::move(entry));
    if (int64_t(files.size()) < fileLimit) return;
    std::stable_sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return a.lastAccessUnixMillis < b.lastAccessUnixMillis;
    });
    // Until fewer files than the limit remain (room for the one about to be written).
    const size_t keep = fileLimit > 0 ? size_t(fileLimit - 1) : 0;
    // With 5 files and a limit of 3, keep is 2 and the three least recently accessed go. A limit
    // of 0 deletes them all. Adding keep to i avoids an unsigned subtraction that could wrap.
    for (size_t i = 0; i + keep < files.size(); ++i) engine::File::Delete(files[i].path);
}
