#include "engine/platform/SecretsFolder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include <openssl/crypto.h>

#include "engine/base/Exceptions.h"
#include "engine/core/CommandLine.h"

namespace engine {

namespace {

std::mutex gMutex;
std::string gFolder;

std::string DefaultFolder() {
    if (auto flag = CommandLine::Get(SecretsFolder::kFolderFlag); flag && !flag->empty()) return *flag;
    if (const char* v = std::getenv(SecretsFolder::kFolderVariable); v && *v) return v;
    if (const char* x = std::getenv("XDG_CONFIG_HOME"); x && *x) return std::string(x) + "/client/secrets";
    const char* home = std::getenv("HOME");
    return std::string(home && *home ? home : ".") + "/.config/client/secrets";
}

// The folders on the way are 0755; the folder itself, when made here, 0700 whatever the umask.
void MakeDirs(const std::string& path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i != path.size() && path[i] != '/') continue;
        const std::string part = path.substr(0, i);
        const bool last = i == path.size();
        if (::mkdir(part.c_str(), last ? 0700 : 0755) == 0) {
            if (last && ::chmod(part.c_str(), 0700) != 0)
                throw IOException("Could not make the secrets folder '" + path + "' private: " + std::strerror(errno));
        } else if (errno != EEXIST) {
            throw IOException("Could not create the secrets folder '" + path + "': " + std::strerror(errno));
        }
    }
}

bool Loose(const struct stat& st) { return (st.st_mode & 077) != 0 || st.st_uid != ::geteuid(); }

}  // namespace

std::string SecretsFolder::Path() {
    std::lock_guard<std::mutex> lock(gMutex);
    return gFolder.empty() ? DefaultFolder() : gFolder;
}

void SecretsFolder::SetFolder(std::string_view folder) {
    std::lock_guard<std::mutex> lock(gMutex);
    gFolder = std::string(folder);
}

std::string SecretsFolder::Ensure() {
    std::string folder = Path();
    while (folder.size() > 1 && folder.back() == '/') folder.pop_back();
    MakeDirs(folder);
    struct stat st {};
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        throw IOException("The secrets folder '" + folder + "' is not a folder.");
    if (st.st_uid != ::geteuid())
        throw InvalidOperationException("The secrets folder '" + folder +
                                        "' belongs to another user; refused: give a folder of your own.");
    if ((st.st_mode & 077) != 0) {
        char mode[8];
        std::snprintf(mode, sizeof mode, "%04o", unsigned(st.st_mode & 07777));
        throw InvalidOperationException("The secrets folder '" + folder + "' is open to others (mode " + mode +
                                        "); refused: make it private with chmod 700 '" + folder + "'.");
    }
    return folder;
}

std::string SecretsFolder::ReadPrivateFile(std::string_view name, size_t maxBytes,
                                           const std::function<std::string()>& create) {
    const std::string path = Ensure() + "/" + std::string(name);
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0 && errno == ENOENT && create) {
        int out = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
        if (out >= 0) {
            std::string bytes = create();
            const bool ok = ::write(out, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size()) &&
                            ::fsync(out) == 0;
            ::close(out);
            OPENSSL_cleanse(bytes.data(), bytes.size());
            if (!ok) {
                ::unlink(path.c_str());
                throw IOException("Could not write the secrets file '" + path + "'.");
            }
        }  // EEXIST: another writer won; read theirs
        fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (fd < 0) throw IOException("Could not open the secrets file '" + path + "': " + std::strerror(errno));
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || Loose(st)) {
        ::close(fd);
        throw InvalidOperationException("The secrets file '" + path +
                                        "' is not a private file of this user (mode 0600); refused.");
    }
    std::string bytes(maxBytes + 1, '\0');
    size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += size_t(n);
    }
    ::close(fd);
    if (got > maxBytes) {
        OPENSSL_cleanse(bytes.data(), bytes.size());
        throw InvalidOperationException("The secrets file '" + path + "' is larger than expected.");
    }
    bytes.resize(got);
    return bytes;
}

}  // namespace engine
