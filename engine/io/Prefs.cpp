/*
 * Keeps typed settings in a sorted in-memory map and stores them as one checksummed text file. The
 * constructor loads that file, falling back to the temporary file and then to the backup; getters
 * and setters work on memory, and changes reach the disk through Save or the destructor. One mutex
 * guards the entries and the change counter, a second one serialises file work; Save takes the
 * file mutex first, then the entry mutex. A save writes a flushed temporary file, renames the
 * current file to the backup and renames the temporary one into place, and loading relies on that
 * order to tell which copy to use.
 */
#include "engine/io/Prefs.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"
#include "engine/io/Path.h"
#include "engine/io/Paths.h"

namespace engine {
namespace {

constexpr std::string_view kHeader = "engine-prefs 1\n";

// Each entry is the CRC of one byte value, worked out bit by bit. For i = 128, seven shifts bring
// c down to 1 and the eighth step gives 0xEDB88320.
constexpr std::array<uint32_t, 256> MakeCrcTable() {
    std::array<uint32_t, 256> table{};
    for (uint32_t i = 0; i < 256; ++i) {
        uint32_t c = i;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[i] = c;
    }
    return table;
}

constexpr std::array<uint32_t, 256> kCrcTable = MakeCrcTable();

uint32_t Crc32(std::string_view data) {
    uint32_t c = 0xFFFFFFFFu;
    for (unsigned char b : data) c = kCrcTable[(c ^ b) & 0xFFu] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

// Uses lstat, so a link whose target is gone still counts as existing. An error also reads as
// "does not exist".
bool PathExists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Reads a prefs document; `error` says why it is not one.
class Parser {
public:
    // Keeps a view, so the buffer must outlive the parser.
    explicit Parser(std::string_view data) : data_(data) {}

    // `out` must come in empty, because its size is compared with the count in the end line. On
    // failure it may hold the entries read so far. A document with one integer reads "engine-prefs
    // 1", "i 3:vol 42", "end 1 " plus eight hex digits, each line closed by '\n'.
    template <typename Map, typename Value>
    bool Parse(Map& out, std::string& error) {
        if (data_.substr(0, kHeader.size()) != kHeader) return Fail(error, "bad header");
        pos_ = kHeader.size();
        const std::string* previous = nullptr;
        for (;;) {
            if (pos_ >= data_.size()) return Fail(error, "truncated (no end line)");
            size_t lineStart = pos_;
            // Cannot be mistaken for an entry, whose second character is a space.
            if (data_.substr(pos_, 4) == "end ") {
                pos_ += 4;
                size_t count = 0;
                if (!Number(count) || !Expect(' ')) return Fail(error, "bad end line");
                std::string_view crcText = data_.substr(pos_, 8);
                uint32_t crc = 0;
                auto [ptr, ec] = std::from_chars(crcText.data(), crcText.data() + crcText.size(), crc, 16);
                // from_chars stops quietly at the first character that is not a hex digit, so the
                // end pointer must show that all eight were used.
                if (crcText.size() != 8 || ec != std::errc() || ptr != crcText.data() + 8) {
                    return Fail(error, "bad end line");
                }
                pos_ += 8;
                if (!Expect('\n')) return Fail(error, "bad end line");
                if (pos_ != data_.size()) return Fail(error, "bytes after the end line");
                if (count != out.size()) return Fail(error, "entry count mismatch");
                // Covers everything before the end line, header included, just as Serialize
                // computes it.
                if (crc != Crc32(data_.substr(0, lineStart))) return Fail(error, "checksum mismatch");
                return true;
            }
            char type = data_[pos_++];
            std::string_view key;
            if (!Expect(' ') || !Sized(key) || !Expect(' ')) return Fail(error, "bad entry");
            Value value;
            if (type == 'i') {
                int32_t v = 0;
                std::string_view token = Token();
                auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
                // The whole token must be a number: "12x" is refused, and so is a value outside
                // the int32_t range.
                if (token.empty() || ec != std::errc() || ptr != token.data() + token.size()) {
                    return Fail(error, "bad integer");
                }
                value = v;
            } else if (type == 'f') {
                float v = 0;
                std::string_view token = Token();
                auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), v);
                if (token.empty() || ec != std::errc() || ptr != token.data() + token.size()) {
                    return Fail(error, "bad float");
                }
                value = v;
            } else if (type == 's') {
                std::string_view text;
                if (!Sized(text)) return Fail(error, "bad string");
                value = std::string(text);
            } else {
                return Fail(error, "unknown entry type");
            }
            if (!Expect('\n')) return Fail(error, "bad entry end");
            // Keys must strictly increase, which also refuses duplicates and makes the end of the
            // map the right insertion hint. `previous` points into `out`, so Map must leave a
            // stored key in place when later entries are added.
            if (previous && !(std::string_view(*previous) < key)) return Fail(error, "keys out of order");
            auto it = out.emplace_hint(out.end(), std::string(key), std::move(value));
            previous = &it->first;
        }
    }

private:
    static bool Fail(std::string& error, const char* why) {
        error = why;
        return false;
    }
    bool Expect(char c) {
        if (pos_ >= data_.size() || data_[pos_] != c) return false;
        ++pos_;
        return true;
    }
    // Reads 1 to 12 decimal digits, without sign or spaces. A thirteenth digit is left unread and
    // fails the caller's check for the next character.
    bool Number(size_t& out) {
        size_t start = pos_;
        while (pos_ < data_.size() && pos_ - start < 12 && data_[pos_] >= '0' && data_[pos_] <= '9') ++pos_;
        if (pos_ == start) return false;
        auto [ptr, ec] = std::from_chars(data_.data() + start, data_.data() + pos_, out);
        return ec == std::errc() && ptr == data_.data() + pos_;
    }
    // "<length>:<bytes>"
    bool Sized(std::string_view& out) {
        size_t len = 0;
        // The length is compared with the bytes left rather than added to pos_, so a huge value
        // cannot overflow. Because the length is known beforehand, keys and strings may contain
        // spaces, ':' and line breaks.
        if (!Number(len) || !Expect(':') || len > data_.size() - pos_) return false;
        out = data_.substr(pos_, len);
        pos_ += len;
        return true;
    }
    // Up to (not including) the next '\n'.
    std::string_view Token() {
        // The line break stays unread for the caller's Expect('\n'). The result may be empty,
        // which the number branches refuse.
        size_t end = data_.find('\n', pos_);
        if (end == std::string_view::npos) end = data_.size();
        std::string_view t = data_.substr(pos_, end - pos_);
        pos_ = end;
        return t;
    }

    std::string_view data_;
    size_t pos_ = 0;
};

// Unreadable: the file may be intact but could not be read (an I/O error, too many open
// files, ...): it is never taken for corruption.
enum class FileState { Missing, Valid, Corrupt, Unreadable };

template <typename Map, typename Value>
FileState ReadStoreOnce(const std::string& path, Map& out, std::string& reason) {
    struct stat st {};
    // Tells a missing file from one that cannot be read, since the two lead Load to opposite
    // actions. ENOTDIR means that a parent in the path is not a folder, so the file cannot exist
    // either.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT || errno == ENOTDIR) return FileState::Missing;
        reason = std::strerror(errno);
        return FileState::Unreadable;
    }
    std::vector<uint8_t> bytes;
    try {
        bytes = File::ReadAllBytes(path);
    } catch (const IOException& e) {
        reason = e.what();
        return FileState::Unreadable;
    }
    std::string_view data(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    // Parsed into a local map, so `out` changes only when the whole document is valid. An empty
    // file fails the header check and counts as corrupt.
    Map parsed;
    if (!Parser(data).template Parse<Map, Value>(parsed, reason)) return FileState::Corrupt;
    out = std::move(parsed);
    return FileState::Valid;
}

// A read that fails is tried once more before the file counts as unreadable.
template <typename Map, typename Value>
FileState ReadStore(const std::string& path, Map& out, std::string& reason) {
    FileState state = ReadStoreOnce<Map, Value>(path, out, reason);
    if (state == FileState::Unreadable) state = ReadStoreOnce<Map, Value>(path, out, reason);
    return state;
}

// Writes and flushes `path` (not atomic by itself).
void WriteDurable(const std::string& path, std::string_view text) {
    int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) throw IOException("Could not write file '" + path + "': " + std::strerror(errno));
    const char* p = text.data();
    size_t left = text.size();
    int err = 0;
    while (left > 0) {
        // write may take fewer bytes than asked for; the loop goes on with the rest, and repeats a
        // call that a signal interrupted.
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            err = errno;
            break;
        }
        p += n;
        left -= static_cast<size_t>(n);
    }
    // The content must be on disk before the caller renames the file, or a crash could leave the
    // final name on incomplete data.
    if (err == 0 && ::fsync(fd) != 0) err = errno;
    // The descriptor is closed after a failure too, and the first error is the one reported.
    if (::close(fd) != 0 && err == 0) err = errno;
    if (err != 0) throw IOException("Could not write file '" + path + "': " + std::strerror(err));
}

// Flushes the folder itself, since a rename is a change to the folder and not to the file's
// content.
void SyncFolder(const std::string& folder) {
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) throw IOException("Could not open folder '" + folder + "': " + std::strerror(errno));
    // errno is saved before close, which may overwrite it.
    int err = ::fsync(fd) != 0 ? errno : 0;
    ::close(fd);
    // Some file systems cannot flush a folder and answer with these codes; that does not fail the
    // save.
    if (err != 0 && err != EINVAL && err != ENOTSUP) {
        throw IOException("Could not flush folder '" + folder + "': " + std::strerror(err));
    }
}

void Rename(const std::string& from, const std::string& to) {
    if (::rename(from.c_str(), to.c_str()) != 0) {
        throw IOException("Could not rename '" + from + "' to '" + to + "': " + std::strerror(errno));
    }
}

std::mutex& SharedMutex() {
    static std::mutex m;
    return m;
}

std::unique_ptr<Prefs>& SharedSlot() {
    // The shared store saves when it is destroyed at exit, and may log then: make the log's
    // state first, so that it is destroyed after the store.
    static const bool logReady = (Log::RemoveSink(0), true);
    (void)logReady;
    static std::unique_ptr<Prefs> slot;
    return slot;
}

}  // namespace

// path_ is built from folder_, because the parameter `folder` has been moved from by then. folder_
// must therefore be declared before path_ in the class.
Prefs::Prefs(std::string folder, std::string fileName)
    : folder_(std::move(folder)), path_(Path::Combine(folder_, fileName)) {
    Load();
}

Prefs::~Prefs() {
    try {
        Save();
    } catch (...) {
        // Save logs its own failures; nothing may escape a destructor.
    }
}

// Picks the newest complete copy: the file itself, then ".tmp", then ".bak". It changes entries_
// without taking mutex_, so no other thread may use the store meanwhile; the constructor calls it
// before the object is shared.
void Prefs::Load() {
    std::lock_guard saveLock(saveMutex_);
    const std::string tmp = path_ + ".tmp";
    const std::string bak = path_ + ".bak";
    std::string reason;

    // Nothing is moved, removed or rewritten until the file and (when it is needed) the
    // temporary file and the backup have been read: a file that could not be read may hold
    // the last save.
    auto fail = [&](const std::string& path, const std::string& why) {
        entries_.clear();
        // A non-empty loadError_ makes Save refuse to write changes. The store still works in
        // memory, starting empty.
        loadError_ = "could not read " + path + " (" + why + ")";
        Log::Error("Prefs: " + loadError_ + "; every file is left as it is and nothing is saved");
    };

    FileState main = ReadStore<Map, Value>(path_, entries_, reason);
    if (main == FileState::Unreadable) return fail(path_, reason);
    if (main == FileState::Valid) {
        // The file is still in place, so that save stopped before its first rename and never
        // reported success.
        if (PathExists(tmp)) ::unlink(tmp.c_str());  // an unfinished save; the file is the saved state
        return;
    }

    Map fromTemp, fromBackup;
    std::string tmpReason, bakReason;
    // With the file missing, a valid ".tmp" means that a save stopped between its two renames: the
    // old file is already ".bak" and ".tmp" holds the newer state. The backup is therefore read
    // only when ".tmp" is not valid.
    FileState temp = ReadStore<Map, Value>(tmp, fromTemp, tmpReason);
    if (temp == FileState::Unreadable) return fail(tmp, tmpReason);
    FileState backup = FileState::Missing;
    if (temp != FileState::Valid) {
        backup = ReadStore<Map, Value>(bak, fromBackup, bakReason);
        if (backup == FileState::Unreadable) return fail(bak, bakReason);
    }

    bool rewrite = false;
    if (main == FileState::Corrupt) {
        std::string aside;
        for (int n = 1; n < 10000; ++n) {
            std::string candidate = path_ + ".corrupt-" + std::to_string(n);
            if (!PathExists(candidate)) {
                aside = candidate;
                break;
            }
        }
        // Reached when the numbers 1 to 9999 are all taken; this name is reused, and the rename
        // replaces what it held.
        if (aside.empty()) aside = path_ + ".corrupt-last";
        // Once the corrupt file is moved away, WriteLocked finds nothing at path_ to rename to
        // ".bak", so the backup is not replaced by corrupt content.
        if (::rename(path_.c_str(), aside.c_str()) == 0) {
            Log::Error("Prefs: corrupt file " + path_ + " (" + reason + "), kept as " + aside);
        } else {
            Log::Error("Prefs: corrupt file " + path_ + " (" + reason + "), could not move it aside: " +
                       std::strerror(errno));
        }
        rewrite = true;
    }

    if (temp == FileState::Valid) {
        entries_ = std::move(fromTemp);
        try {
            Rename(tmp, path_);
            SyncFolder(folder_);
            // The renamed file already holds these entries. If a step above throws, `rewrite`
            // keeps its value: true after a corrupt file, false after a missing one.
            rewrite = false;
        } catch (const IOException& e) {
            Log::Error(std::string("Prefs: ") + e.what());
        }
        Log::Warning("Prefs: restored " + std::to_string(entries_.size()) + " keys from unfinished save " + tmp);
    } else {
        if (temp == FileState::Corrupt) ::unlink(tmp.c_str());  // an interrupted write, nothing to keep
        if (backup == FileState::Valid) {
            entries_ = std::move(fromBackup);
            Log::Warning("Prefs: restored " + std::to_string(entries_.size()) + " keys from backup " + bak);
            rewrite = true;
        }
    }

    // A corrupt file with no usable copy leads to a new file without entries. When all three files
    // are missing nothing is written.
    if (rewrite) {
        std::string text = Serialize(entries_);
        // saveMutex_ is already held here, so this calls WriteLocked directly; Save would lock it
        // a second time.
        if (WriteLocked(text)) savedVersion_ = version_;
    }
}

// Writes the format that Parser reads, in the map's key order, which the parser insists on.
// Lengths count bytes, not characters.
std::string Prefs::Serialize(const Map& entries) {
    std::string out(kHeader);
    char num[64];
    for (const auto& [key, value] : entries) {
        // Depends on the order of the variant's types: int32_t, float, then std::string.
        char type = value.index() == 0 ? 'i' : value.index() == 1 ? 'f' : 's';
        out += type;
        out += ' ';
        out += std::to_string(key.size());
        out += ':';
        out += key;
        out += ' ';
        if (const auto* i = std::get_if<int32_t>(&value)) {
            out += std::to_string(*i);
        } else if (const auto* f = std::get_if<float>(&value)) {
            // to_chars gives the shortest text that reads back as the same float, and ignores the
            // locale: 0.1f becomes "0.1".
            auto [ptr, ec] = std::to_chars(num, num + sizeof num, *f);
            out.append(num, ec == std::errc() ? ptr : num);
        } else {
            const auto& s = std::get<std::string>(value);
            out += std::to_string(s.size());
            out += ':';
            out += s;
        }
        out += '\n';
    }
    // The checksum is taken before this line is appended. The zero padding matters because the
    // parser wants exactly eight digits: 0x1a2b is written as "00001a2b".
    std::snprintf(num, sizeof num, "end %zu %08x\n", entries.size(), Crc32(out));
    out += num;
    return out;
}

// The caller holds saveMutex_, as the temporary and backup names are fixed and two writers would
// overwrite each other's files. Returns false after logging a failure.
bool Prefs::WriteLocked(const std::string& text) {
    const std::string tmp = path_ + ".tmp";
    const std::string bak = path_ + ".bak";
    try {
        Directory::Create(folder_);
        try {
            WriteDurable(tmp, text);
        } catch (const IOException&) {
            ::unlink(tmp.c_str());  // a partial copy (on a full disk it holds the free space)
            throw;
        }
        // From here until the next rename there is no file at path_. The flushed ".tmp" and the
        // old content in ".bak" cover that gap, and Load looks for them in that order.
        if (PathExists(path_)) Rename(path_, bak);
        Rename(tmp, path_);
        SyncFolder(folder_);
        return true;
    } catch (const IOException& e) {
        Log::Error("Prefs: could not save " + path_ + ": " + e.what());
        return false;
    }
}

// Copies the entries to text under mutex_ and writes after releasing it, so getters and setters do
// not wait for the disk.
bool Prefs::Save() {
    std::lock_guard saveLock(saveMutex_);
    std::string text;
    uint64_t version;
    {
        std::lock_guard lock(mutex_);
        // Checked before loadError_, so a store that failed to load but was not changed returns
        // true and logs nothing.
        if (version_ == savedVersion_) return true;
        if (!loadError_.empty()) {
            Log::Error("Prefs: not saved: " + loadError_);
            return false;
        }
        text = Serialize(entries_);
        version = version_;
    }
    if (!WriteLocked(text)) return false;
    std::lock_guard lock(mutex_);
    // Records the version that was written, not the current one. If version 5 is being written
    // while a setter makes it 6, savedVersion_ becomes 5 and the next Save writes again.
    if (savedVersion_ < version) savedVersion_ = version;
    return true;
}

// The caller holds mutex_.
void Prefs::Changed() { ++version_; }

// The stored type must match, with no conversion: a key set by SetFloat gives defaultValue here.
// The other getters follow the same rule.
int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const auto* v = std::get_if<int32_t>(&it->second);
    return v ? *v : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const auto* v = std::get_if<float>(&it->second);
    return v ? *v : defaultValue;
}

// Returns a copy, because a reference into the map could be changed by another thread once the
// lock is released.
std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::string(defaultValue);
    const auto* v = std::get_if<std::string>(&it->second);
    return v ? *v : std::string(defaultValue);
}

// Replaces an existing value even when it has another type. Setting an equal value still counts as
// a change and makes the next Save write.
void Prefs::SetInt(std::string_view key, int32_t value) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::string(key), value);
    Changed();
}

void Prefs::SetFloat(std::string_view key, float value) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::string(key), value);
    Changed();
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    std::lock_guard lock(mutex_);
    entries_.insert_or_assign(std::string(key), std::string(value));
    Changed();
}

// True for a value of whatever type, so GetInt may still return its default for a key reported
// here.
bool Prefs::HasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return entries_.find(key) != entries_.end();
}

void Prefs::DeleteKey(std::string_view key) {
    std::lock_guard lock(mutex_);
    auto it = entries_.find(key);
    // Removing an absent key is not a change and causes no write.
    if (it == entries_.end()) return;
    entries_.erase(it);
    Changed();
}

void Prefs::DeleteAll() {
    std::lock_guard lock(mutex_);
    if (entries_.empty()) return;
    entries_.clear();
    Changed();
}

// Created on the first call, which fixes the folder: a later SetPersistentDataPath takes effect
// here only after ResetShared. The reference is valid until then.
Prefs& Prefs::Shared() {
    std::lock_guard lock(SharedMutex());
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_unique<Prefs>(Paths::PersistentDataPath());
    return *slot;
}

void Prefs::ResetShared() {
    // Declared outside the inner block so that the store is destroyed, and thereby saved, after
    // SharedMutex is released. References obtained from Shared dangle afterwards.
    std::unique_ptr<Prefs> old;
    {
        std::lock_guard lock(SharedMutex());
        old = std::move(SharedSlot());
    }
}

}  // namespace engine
