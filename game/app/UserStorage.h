#pragma once
// The per-user store of small settings ("<user id>/<key>" in the engine's stored settings) and
// files (under <persistent>/<user id>).
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/tasks/Cancellation.h"
#include "engine/tasks/Task.h"

class UserStorage {
public:
    static inline std::string rootDirectory;
    static inline std::string keyPrefix;
    static inline std::function<std::string(const std::string&, const std::string&)> getString;
    static inline std::function<float(const std::string&, float)> getFloat;
    static inline std::function<int32_t(const std::string&, int32_t)> getInt;
    static inline std::function<void(const std::string&, const std::string&)> setString;
    static inline std::function<void(const std::string&, float)> setFloat;
    static inline std::function<void(const std::string&, int32_t)> setInt;

    // The login's prefix ("123"), folder (<persistent>/123) and the engine's stored settings.
    static void SetUp(int32_t userId);
    static void Clear();

    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetString(const std::string& key, const std::string& value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static int32_t GetInt(const std::string& key, int32_t defaultValue = 0);
    static void SetInt(const std::string& key, int32_t value);

    // File names are relative to the user's folder (ArgumentException for "..", absolute
    // paths and the like).
    static std::string PathOf(const std::string& name);
    static bool FileExists(const std::string& name);
    static void WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes);
    static engine::Task<void> WriteTextAsync(std::string name, std::string text);
    static std::optional<std::vector<uint8_t>> ReadBytes(const std::string& name);
    static engine::Task<std::optional<std::vector<uint8_t>>> ReadAllBytesAsync(std::string name,
                                                                               engine::CancellationToken cancellation = {});
    static engine::Task<std::string> ReadAllTextAsync(std::string name, engine::CancellationToken cancellation = {});
    static void DeleteFile(const std::string& name);
};
