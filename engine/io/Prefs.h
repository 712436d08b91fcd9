#pragma once
// Stored settings: typed key/value pairs kept in one file of the persistent data folder.
//
// File format (UTF-8 text; lengths in bytes, so keys and strings may hold any byte):
//   engine-prefs 1
//   i <key length>:<key> <decimal int32>
//   f <key length>:<key> <float, shortest round-trip form; nan, inf, -inf>
//   s <key length>:<key> <value length>:<value>
//   end <entry count> <CRC-32 of every byte before this line, 8 lower-case hex digits>
// Entries are sorted by key, each ends with '\n'. Anything else (a missing end line, a wrong
// count or checksum, bytes after the end line) marks the file corrupt.
//
// Saving writes "<file>.tmp", flushes it, renames the current file to "<file>.bak", renames the
// temporary file into place and flushes the folder; a write that fails removes "<file>.tmp". Loading takes the first valid one of the
// file, the temporary file and the backup. A corrupt file is logged, kept as
// "<file>.corrupt-<n>" and replaced; a missing one is an empty store. A file that cannot be
// read (an I/O error, tried twice) is not corrupt: the load fails (LoadError), every file
// stays as it is, the store starts empty in memory and Save writes nothing.
//
// Reads and writes may come from any thread (one mutex); Save may run on a worker.
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.dat";

    // Opens (and if need be recovers) the store in `folder`; never throws for bad contents.
    explicit Prefs(std::string folder, std::string fileName = kFileName);
    // Saves unsaved changes.
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // A key holding another type reads as the default.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;
    // Setting replaces the value and its type.
    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);
    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes the store when it changed since the last save. True when the file now holds the
    // current values; a failure is logged and returns false (the values stay in memory).
    bool Save();

    std::string FilePath() const { return path_; }
    // Why the stored files could not be read at opening; empty when they were.
    const std::string& LoadError() const { return loadError_; }

    // The app's store, in Paths::PersistentDataPath(), opened on first use.
    static Prefs& Shared();
    // Saves and closes the shared store; the next Shared() opens the then-current folder.
    // Main thread only, with no reference to the old store kept.
    static void ResetShared();

private:
    using Value = std::variant<int32_t, float, std::string>;
    using Map = std::map<std::string, Value, std::less<>>;

    void Load();
    bool WriteLocked(const std::string& text);
    void Changed();
    static std::string Serialize(const Map& entries);

    std::string folder_;
    std::string path_;
    mutable std::mutex mutex_;  // guards entries_, version_, savedVersion_
    std::mutex saveMutex_;      // one writer of the files at a time
    Map entries_;
    std::string loadError_;  // set by Load only
    uint64_t version_ = 0;
    uint64_t savedVersion_ = 0;
};

}  // namespace engine
