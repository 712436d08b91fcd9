#include "data/db/DBCipherSettings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <openssl/crypto.h>

#include "engine/base/Exceptions.h"
#include "engine/core/CommandLine.h"

namespace DBCipherSettings {

namespace {

std::mutex gMutex;
std::string gFolder;

// The values databases of earlier installations were written with.
constexpr char kDefaultKey[] = "Kp7rWm3t";
constexpr char kDefaultIv[] = "%Tb6nQy3";

std::string DefaultFolder() {
    if (auto flag = engine::CommandLine::Get(kFolderFlag); flag && !flag->empty()) return *flag;
    if (const char* v = std::getenv(kFolderVariable); v && *v) return v;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/client/secrets";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/client/secrets";
}

void MakeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        const std::string part = path.substr(0, i);
        if (::mkdir(part.c_str(), i == path.size() ? 0700 : 0755) != 0 && errno != EEXIST)
            throw engine::IOException("Could not create the secrets folder '" + path + "': " + std::strerror(errno));
    }
}

bool Loose(const struct stat& st) { return (st.st_mode & 077) != 0 || st.st_uid != ::geteuid(); }

bool Valid(const std::string& v) {
    if (v.size() != 8) return false;
    for (char c : v)
        if (static_cast<unsigned char>(c) < 0x21 || static_cast<unsigned char>(c) > 0x7E) return false;
    return true;
}

}  // namespace

Values::~Values() {
    if (!key.empty()) OPENSSL_cleanse(key.data(), key.size());
    if (!iv.empty()) OPENSSL_cleanse(iv.data(), iv.size());
}

std::string Folder() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gFolder.empty() ? DefaultFolder() : gFolder;
}

void SetFolder(std::string_view folder) {
    std::lock_guard<std::mutex> lock(gMutex);
    gFolder = std::string(folder);
}

Values Load() {
    const std::string folder = Folder();
    MakeDirs(folder);
    struct stat dirStat {};
    if (::lstat(folder.c_str(), &dirStat) != 0 || !S_ISDIR(dirStat.st_mode))
        throw engine::IOException("The secrets folder '" + folder + "' is not a folder.");
    if (Loose(dirStat))
        throw engine::InvalidOperationException("The secrets folder '" + folder +
                                                "' is open to others or not owned by this user; refused.");
    const std::string path = folder + "/" + kFileName;
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT) {
        fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (fd >= 0) {
            const std::string text = std::string(kDefaultKey) + "\n" + kDefaultIv + "\n";
            const bool ok = ::write(fd, text.data(), text.size()) == static_cast<ssize_t>(text.size()) && ::fsync(fd) == 0;
            ::close(fd);
            if (!ok) {
                ::unlink(path.c_str());
                throw engine::IOException("Could not write the database settings file '" + path + "'.");
            }
        }
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) throw engine::IOException("Could not open the database settings file '" + path + "': " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || Loose(st)) {
        ::close(fd);
        throw engine::InvalidOperationException("The database settings file '" + path +
                                                "' is not a private file of this user (mode 0600); refused.");
    }
    std::string text(256, '\0');
    const ssize_t n = ::read(fd, text.data(), text.size());
    ::close(fd);
    text.resize(n > 0 ? static_cast<size_t>(n) : 0);
    Values v;
    const size_t nl = text.find('\n');
    if (nl != std::string::npos) {
        v.key = text.substr(0, nl);
        size_t end = text.find('\n', nl + 1);
        v.iv = text.substr(nl + 1, end == std::string::npos ? std::string::npos : end - nl - 1);
    }
    OPENSSL_cleanse(text.data(), text.size());
    if (!Valid(v.key) || !Valid(v.iv))
        throw engine::InvalidOperationException("The database settings file '" + path +
                                                "' must hold two lines of 8 printable ASCII characters.");
    return v;
}

}  // namespace DBCipherSettings
