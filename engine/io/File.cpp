/*
 * Reads, writes and manages files and folders through POSIX calls and std::filesystem, reporting
 * failures as IOException with the path and the system's message. Plain writes overwrite the
 * target in place; atomic ones fill a temporary file, flush it and rename it over the target. Each
 * atomic write that picks its own temporary name first sweeps leftovers of the same target, using
 * the process id and counter in their names to spare those still being written. The counter, the
 * list of writes in progress and the read-fault hook are shared by all threads.
 */
#include "engine/io/File.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <system_error>

#include "engine/base/Exceptions.h"
#include "engine/io/Path.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The caller passes errno by value, so the string building here can't change it before it is
// reported.
[[noreturn]] void Fail(const char* what, std::string_view path, int err) {
    throw IOException(std::string(what) + " '" + std::string(path) + "': " + std::strerror(err));
}

[[noreturn]] void Fail(const char* what, std::string_view path, const std::error_code& ec) {
    throw IOException(std::string(what) + " '" + std::string(path) + "': " + ec.message());
}

// Owns a descriptor and closes it on scope exit, which covers the paths where Fail throws. Copying
// is off because two owners would close it twice.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) ::close(fd_);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    // Closes now, reporting the error that a deferred write may only show here.
    int Close() {
        int rc = ::close(fd_);
        // Cleared even if close failed: the number may already belong to a file opened by another
        // thread, and the destructor must not close that.
        fd_ = -1;
        return rc;
    }

private:
    int fd_;
};

// Lets OpenForRead skip the mutex while no hook is set.
std::atomic<bool> readFaultSet{false};
std::mutex readFaultMutex;
File::ReadFault readFault;  // under readFaultMutex

// Opens for reading, or fails with the errno the read-fault hook injects.
int OpenForRead(const std::string& path) {
    if (readFaultSet.load(std::memory_order_acquire)) {
        // The hook is copied under the lock and called outside it, so a hook that calls
        // SetReadFault itself doesn't deadlock.
        File::ReadFault hook;
        {
            std::lock_guard lock(readFaultMutex);
            hook = readFault;
        }
        if (int err = hook ? hook(path) : 0; err != 0) {
            errno = err;
            return -1;
        }
    }
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

// Appends blocks until end of file. The size from fstat is just a reservation hint, since a file
// can grow while being read and some special files report 0.
template <typename Container>
Container ReadAll(std::string_view path) {
    std::string p(path);
    Fd fd(OpenForRead(p));
    if (fd.get() < 0) Fail("Could not read file", path, errno);
    struct stat st {};
    if (::fstat(fd.get(), &st) != 0) Fail("Could not read file", path, errno);
    // Opening a folder read-only succeeds, so it is turned away here with a clear error.
    if (S_ISDIR(st.st_mode)) Fail("Could not read file", path, EISDIR);
    Container out;
    if (st.st_size > 0) out.reserve(static_cast<size_t>(st.st_size));
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd.get(), buf, sizeof buf);
        if (n < 0) {
            // A signal interrupted the call before any data was read; try again.
            if (errno == EINTR) continue;
            Fail("Could not read file", path, errno);
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    return out;
}

// write may accept fewer bytes than asked, so the loop moves on by what was taken: 100 bytes with
// 60 accepted leaves 40 for the next round.
void WriteFd(int fd, const void* data, size_t size, std::string_view path) {
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        ssize_t n = ::write(fd, p, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            Fail("Could not write file", path, errno);
        }
        p += n;
        size -= static_cast<size_t>(n);
    }
}

// O_TRUNC drops the old content as soon as the open succeeds; callers who need it to survive a
// failed write use the atomic variants.
void WritePlain(std::string_view path, const void* data, size_t size) {
    std::string p(path);
    Fd fd(::open(p.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    if (fd.get() < 0) Fail("Could not write file", path, errno);
    WriteFd(fd.get(), data, size, path);
    if (fd.Close() != 0) Fail("Could not write file", path, errno);
}

// A bare file name has no folder part, and an empty string can't be opened as a folder, so the
// current one is named explicitly.
std::string FolderOf(std::string_view path) {
    std::string dir = Path::GetDirectoryName(path);
    return dir.empty() ? "." : dir;
}

// Flushing the folder makes a rename in it durable; flushing the file covers just its content.
void SyncFolderNamed(const std::string& dir) {
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.get() < 0) Fail("Could not open folder", dir, errno);
    // Some file systems cannot sync a folder; the rename itself has happened.
    if (::fsync(fd.get()) != 0 && errno != EINVAL && errno != ENOTSUP) Fail("Could not flush folder", dir, errno);
}

void SyncFolder(std::string_view path) { SyncFolderNamed(FolderOf(path)); }

void RemoveStaleTemporariesIn(const std::string& folder, std::string_view path) noexcept;

// Gives each atomic write in this process its own number, so threads writing the same target don't
// share a temporary.
std::atomic<uint64_t> tempCounter{0};

// Counters of this process's temporary files being written now.
std::mutex inFlightMutex;
std::vector<uint64_t> inFlight;

// Marks a number as in use for as long as the object lives. Numbers come from tempCounter and are
// unique, so the destructor finds exactly its own entry.
class InFlight {
public:
    explicit InFlight(uint64_t n) : n_(n) {
        std::lock_guard lock(inFlightMutex);
        inFlight.push_back(n_);
    }
    ~InFlight() {
        std::lock_guard lock(inFlightMutex);
        inFlight.erase(std::find(inFlight.begin(), inFlight.end(), n_));
    }
    InFlight(const InFlight&) = delete;
    InFlight& operator=(const InFlight&) = delete;

private:
    uint64_t n_;
};

// Accepts digits only, to the end of the text: "12a" fails because parsing stops early. Nineteen
// digits always fit in 64 bits.
bool ParseDecimal(std::string_view s, uint64_t& out) {
    if (s.empty() || s.size() > 19) return false;
    auto [ptr, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && ptr == s.data() + s.size();
}

// "<pid>-<n>" of a temporary name; stale when no live writer can own it: another process that
// has ended, or this process without a write of that number in progress.
bool IsStaleTemporary(std::string_view suffix) {
    const size_t dash = suffix.find('-');
    uint64_t pid = 0, n = 0;
    // A name that doesn't parse is left alone as not ours. Process id 0 would make kill address
    // the whole process group, and a larger value than INT32_MAX would not survive the cast.
    if (dash == std::string_view::npos || !ParseDecimal(suffix.substr(0, dash), pid) ||
        !ParseDecimal(suffix.substr(dash + 1), n) || pid == 0 || pid > INT32_MAX) {
        return false;
    }
    if (static_cast<pid_t>(pid) == ::getpid()) {
        std::lock_guard lock(inFlightMutex);
        return std::find(inFlight.begin(), inFlight.end(), n) == inFlight.end();
    }
    // Signal 0 sends nothing and just tests for the process. Only ESRCH proves it is gone; a
    // permission error means it exists under another user.
    return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

// Readers of the target see either the old content or the new, never a partial file. A given
// tempPath has to be on the target's file system, or the rename fails.
void WriteAtomic(std::string_view path, const void* data, size_t size, std::string_view tempPath) {
    const uint64_t n = tempCounter.fetch_add(1);
    const std::string folder = FolderOf(path);
    // Marked before the sweep and before the file exists, so a sweep by another thread can't take
    // the new temporary for a leftover. A temporary named by the caller is neither marked nor
    // swept for.
    std::optional<InFlight> mark;
    if (tempPath.empty()) {
        mark.emplace(n);
        RemoveStaleTemporariesIn(folder, path);
    }
    // The target's name, then the temporary's: "<path>.tmp-<pid>-<n>" unless one is given.
    std::string names;
    // Both names share one buffer, each ending in a null character. Writing "a.txt" as process
    // 4321 with number 7 holds "a.txt", then "a.txt.tmp-4321-7". The pointers below are taken
    // after the last append, as growth could move the text.
    names.reserve(2 * path.size() + 48);
    names.append(path).push_back('\0');
    const size_t tempAt = names.size();
    if (tempPath.empty())
        names.append(path).append(".tmp-").append(std::to_string(::getpid())).append("-").append(std::to_string(n));
    else
        names.append(tempPath);
    const char* const target = names.c_str();
    const std::string_view temp(names.c_str() + tempAt, names.size() - tempAt);
    try {
        Fd fd(::open(temp.data(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
        if (fd.get() < 0) Fail("Could not write file", temp, errno);
        WriteFd(fd.get(), data, size, temp);
        // The content must reach the disk before the rename; otherwise a crash could leave the
        // target's name on an incomplete file.
        if (::fsync(fd.get()) != 0) Fail("Could not flush file", temp, errno);
        if (fd.Close() != 0) Fail("Could not write file", temp, errno);
        if (::rename(temp.data(), target) != 0) Fail("Could not replace file", path, errno);
    } catch (...) {
        ::unlink(temp.data());
        throw;
    }
    // Outside the try block because the temporary no longer exists under its name. A failure here
    // still throws, though the target already has the new content.
    SyncFolderNamed(folder);
}

// Whole milliseconds, the rest cut off: 12 s and 345,678,900 ns give 12345.
int64_t ToUnixMillis(const struct timespec& ts) {
    return static_cast<int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

}  // namespace

void File::RemoveStaleTemporaries(std::string_view path) noexcept {
    try {
        RemoveStaleTemporariesIn(FolderOf(path), path);
    } catch (...) {
        // Best effort: a file left over is removed on a later write.
    }
}

namespace {
// Matches names that start with the target's own name plus ".tmp-", so leftovers of other files
// stay. A folder that can't be opened or a file that can't be removed is passed over in silence,
// since cleaning up must not fail the write.
void RemoveStaleTemporariesIn(const std::string& folder, std::string_view path) noexcept {
    try {
        std::string prefix = Path::GetFileName(path);
        prefix += ".tmp-";
        DIR* dir = ::opendir(folder.c_str());
        if (!dir) return;
        const int dirFd = ::dirfd(dir);
        while (const dirent* e = ::readdir(dir)) {
            const std::string_view name = e->d_name;
            if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
            if (IsStaleTemporary(name.substr(prefix.size()))) ::unlinkat(dirFd, e->d_name, 0);
        }
        ::closedir(dir);
    } catch (...) {
        // Best effort: a file left over is removed on a later write.
    }
}
}  // namespace

// With an error code the check doesn't throw for file system errors: a path that can't be examined
// counts as missing. A folder gives false as well.
bool File::Exists(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::is_regular_file(fs::path(path), ec);
}

std::string File::ReadAllText(std::string_view path) {
    std::string text = ReadAll<std::string>(path);
    // Drops a UTF-8 byte order mark so that it doesn't end up in the text: EF BB BF 68 69 reads as
    // "hi". ReadAllBytes keeps it.
    if (text.size() >= 3 && static_cast<unsigned char>(text[0]) == 0xEF && static_cast<unsigned char>(text[1]) == 0xBB &&
        static_cast<unsigned char>(text[2]) == 0xBF) {
        text.erase(0, 3);
    }
    return text;
}

std::vector<uint8_t> File::ReadAllBytes(std::string_view path) { return ReadAll<std::vector<uint8_t>>(path); }

void File::WriteAllText(std::string_view path, std::string_view text) { WritePlain(path, text.data(), text.size()); }

void File::WriteAllBytes(std::string_view path, std::span<const uint8_t> bytes) {
    WritePlain(path, bytes.data(), bytes.size());
}

void File::WriteAllTextAtomic(std::string_view path, std::string_view text, std::string_view tempPath) {
    WriteAtomic(path, text.data(), text.size(), tempPath);
}

void File::WriteAllBytesAtomic(std::string_view path, std::span<const uint8_t> bytes, std::string_view tempPath) {
    WriteAtomic(path, bytes.data(), bytes.size(), tempPath);
}

// Flag and hook change under one lock, so a reader that sees the flag early waits and then gets
// the new hook. After clearing, a reader that still saw the old flag finds an empty hook and opens
// normally. An empty fault turns injection off.
void File::SetReadFault(ReadFault fault) {
    std::lock_guard lock(readFaultMutex);
    readFaultSet.store(static_cast<bool>(fault), std::memory_order_release);
    readFault = std::move(fault);
}

// rename replaces an existing file at the destination, and fails between file systems instead of
// copying.
void File::Move(std::string_view from, std::string_view to) {
    std::string f(from), t(to);
    if (::rename(f.c_str(), t.c_str()) != 0) Fail("Could not move file", from, errno);
    SyncFolder(to);
}

// A file that is already missing counts as deleted, so repeating the call does no harm.
void File::Delete(std::string_view path) {
    std::string p(path);
    if (::unlink(p.c_str()) != 0 && errno != ENOENT) Fail("Could not delete file", path, errno);
}

// Follows symbolic links, so the size is that of the file linked to. A missing file throws instead
// of giving 0.
int64_t File::Length(std::string_view path) {
    std::string p(path);
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) Fail("Could not find file", path, errno);
    return static_cast<int64_t>(st.st_size);
}

int64_t File::GetLastWriteTimeUnixMillis(std::string_view path) {
    std::string p(path);
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) Fail("Could not find file", path, errno);
    return ToUnixMillis(st.st_mtim);
}

int64_t File::GetLastAccessTimeUnixMillis(std::string_view path) {
    std::string p(path);
    struct stat st {};
    if (::stat(p.c_str(), &st) != 0) Fail("Could not find file", path, errno);
    return ToUnixMillis(st.st_atim);
}

bool Directory::Exists(std::string_view path) {
    std::error_code ec;
    return !path.empty() && fs::is_directory(fs::path(path), ec);
}

void Directory::Create(std::string_view path) {
    std::error_code ec;
    fs::create_directories(fs::path(path), ec);
    // An existing folder is a success. The second check catches a path that is taken by something
    // other than a folder when no error was reported.
    if (ec || !Exists(path)) Fail("Could not create folder", path, ec ? ec : std::make_error_code(std::errc::not_a_directory));
}

void Directory::Delete(std::string_view path, bool recursive) {
    std::error_code ec;
    fs::path p(path);
    // The library's remove functions don't report a missing path as an error, and they would also
    // delete a plain file; this check rules out both.
    if (!Exists(path)) Fail("Could not find folder", path, ENOENT);
    if (recursive) {
        fs::remove_all(p, ec);
    } else {
        // Fails on a folder that isn't empty, which protects its contents unless recursive is set.
        fs::remove(p, ec);
    }
    if (ec) Fail("Could not delete folder", path, ec);
}

std::vector<DirectoryEntry> Directory::List(std::string_view path) {
    std::error_code ec;
    fs::directory_iterator it(fs::path(path), ec);
    if (ec) Fail("Could not list folder", path, ec);
    std::vector<DirectoryEntry> out;
    // A failed increment turns the iterator into the end one and stops the loop, so the error is
    // checked again below it.
    for (; it != fs::directory_iterator(); it.increment(ec)) {
        if (ec) Fail("Could not list folder", path, ec);
        DirectoryEntry e;
        e.name = it->path().filename().string();
        e.path = Path::Combine(path, e.name);
        struct stat st {};
        if (::stat(e.path.c_str(), &st) != 0) continue;  // vanished or a dangling link
        e.isDirectory = S_ISDIR(st.st_mode);
        e.size = e.isDirectory ? 0 : static_cast<int64_t>(st.st_size);
        e.lastWriteUnixMillis = ToUnixMillis(st.st_mtim);
        e.lastAccessUnixMillis = ToUnixMillis(st.st_atim);
        out.push_back(std::move(e));
    }
    if (ec) Fail("Could not list folder", path, ec);
    // Folder order is unspecified, so sorting makes the result repeatable. The comparison is by
    // character code: "B" comes before "a".
    std::sort(out.begin(), out.end(), [](const DirectoryEntry& a, const DirectoryEntry& b) { return a.name < b.name; });
    return out;
}

}  // namespace engine
