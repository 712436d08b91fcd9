/*
 * Keeps users apart by putting the user id in front of each settings key and file path. SetUp
 * fills a static prefix, a folder and six accessor functions, which the getters and setters go
 * through and Clear empties again. While the accessors are empty, reads return the caller's
 * default and writes do nothing. The file methods resolve a name under the folder and leave the
 * work to FileKit or the engine, so they need SetUp first.
 */
#include "game/app/UserStorage.h"

#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"
#include "game/app/FileKit.h"

// A second call for another user replaces the prefix, the folder and all accessors, so no Clear is
// needed in between.
void UserStorage::SetUp(int32_t userId) {
    keyPrefix = std::to_string(userId);
    rootDirectory = engine::Paths::PersistentDataPath() + "/" + keyPrefix;
    getString = [](const std::string& k, const std::string& d) { return engine::Prefs::Shared().GetString(k, d); };
    getFloat = [](const std::string& k, float d) { return engine::Prefs::Shared().GetFloat(k, d); };
    getInt = [](const std::string& k, int32_t d) { return engine::Prefs::Shared().GetInt(k, d); };
    // Each change is saved at once: nothing set is lost when the process ends.
    setString = [](const std::string& k, const std::string& v) {
        engine::Prefs::Shared().SetString(k, v);
        engine::Prefs::Shared().Save();
    };
    setFloat = [](const std::string& k, float v) {
        engine::Prefs::Shared().SetFloat(k, v);
        engine::Prefs::Shared().Save();
    };
    setInt = [](const std::string& k, int32_t v) {
        engine::Prefs::Shared().SetInt(k, v);
        engine::Prefs::Shared().Save();
    };
}

void UserStorage::Clear() {
    keyPrefix.clear();
    rootDirectory.clear();
    // Logged out: nothing reads or writes another user's settings until the next SetUp.
    getString = nullptr;
    getFloat = nullptr;
    getInt = nullptr;
    setString = nullptr;
    setFloat = nullptr;
    setInt = nullptr;
}

namespace {
// The prefix is read at each call: "music" is stored as "123/music" after SetUp(123) and as
// "456/music" after SetUp(456).
std::string Key(const std::string& key) { return UserStorage::keyPrefix + "/" + key; }
}  // namespace

std::string UserStorage::GetString(const std::string& key, const std::string& d) { return getString ? getString(Key(key), d) : d; }
void UserStorage::SetString(const std::string& key, const std::string& v) {
    if (setString) setString(Key(key), v);
}
float UserStorage::GetFloat(const std::string& key, float d) { return getFloat ? getFloat(Key(key), d) : d; }
void UserStorage::SetFloat(const std::string& key, float v) {
    if (setFloat) setFloat(Key(key), v);
}
int32_t UserStorage::GetInt(const std::string& key, int32_t d) { return getInt ? getInt(Key(key), d) : d; }
void UserStorage::SetInt(const std::string& key, int32_t v) {
    if (setInt) setInt(Key(key), v);
}

// Every file method below goes through here, so the check on the name holds for each of them.
std::string UserStorage::PathOf(const std::string& name) { return engine::Paths::ResolveUnder(rootDirectory, name); }
bool UserStorage::FileExists(const std::string& name) { return engine::File::Exists(PathOf(name)); }
void UserStorage::WriteBytes(const std::string& name, const std::vector<uint8_t>& bytes) { FileKit::WriteBytes(PathOf(name), bytes); }
// Name and text are taken by value: the coroutine owns them while it is suspended, and the
// caller's strings may go away.
engine::Task<void> UserStorage::WriteTextAsync(std::string name, std::string text) {
    // The path is worked out before the wait, so a change of user during the write does not move
    // the target.
    co_await FileKit::WriteAllTextAsync(PathOf(name), std::move(text));
}
std::optional<std::vector<uint8_t>> UserStorage::ReadBytes(const std::string& name) { return FileKit::ReadBytes(PathOf(name)); }
engine::Task<std::optional<std::vector<uint8_t>>> UserStorage::ReadAllBytesAsync(std::string name,
                                                                                 engine::CancellationToken cancellation) {
    co_return co_await FileKit::ReadAllBytesAsync(PathOf(name), std::move(cancellation));
}
engine::Task<std::string> UserStorage::ReadAllTextAsync(std::string name, engine::CancellationToken cancellation) {
    co_return co_await FileKit::ReadAllTextAsync(PathOf(name), std::move(cancellation));
}

void UserStorage::DeleteFile(const std::string& name) {
    const std::string path = PathOf(name);
    // A missing file is no error; the log line tells whether the file was deleted or did not
    // exist.
    if (engine::File::Exists(path)) {
        engine::File::Delete(path);
        engine::Log::Info("文件 " + path + " 已删除。");
    } else {
        engine::Log::Info("文件 " + path + " 不存在。");
    }
}
