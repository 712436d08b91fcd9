#pragma once
// Whole-file operations of the per-user storage. A missing file reads as empty text or as no
// bytes; writes create a missing parent folder first.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

class FileKit {
public:
    static void Delete(const std::string& path);
    static std::string ReadText(const std::string& path);
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::string& path);
    static engine::Task<std::optional<std::vector<uint8_t>>> ReadAllBytesAsync(std::string path,
                                                                               engine::CancellationToken cancellation = {});
    static engine::Task<std::string> ReadAllTextAsync(std::string path, engine::CancellationToken cancellation = {});
    static void WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes);
    static engine::Task<void> WriteAllTextAsync(std::string path, std::string text);
    // Keeps the file's folder below `fileLimit` files (-1: no limit), then writes.
    static void WriteText(const std::string& path, std::string_view text, int32_t fileLimit);
    // Creates the folder holding `path` when missing; returns that folder.
    static std::string EnsureParentDirectory(const std::string& path);
    // Deletes the least recently accessed files until fewer than `fileLimit` remain.
    static void PruneOldest(const std::string& directory, int32_t fileLimit);
};
