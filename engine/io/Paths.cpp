/*
 * Finds the data and resource folders and joins names from outside onto a base folder. Both
 * folders are resolved on the first request and cached in one mutex-guarded state; a setter stores
 * its override and clears the cached value, so the next getter resolves again. The data folder is
 * also created at that point, the resource folder is not. Joining is separate from that state: one
 * checker builds the path or gives a reason, and the two public variants turn a rejection into an
 * exception or an empty optional.
 */
#include "engine/io/Paths.h"

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/base/Exceptions.h"
#include "engine/core/Log.h"
#include "engine/io/File.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

struct PathState {
    std::mutex mutex;
    std::string dataOverride;
    std::string dataResolved;  // cached, created
    std::string resourcesOverride;
    std::string resourcesResolved;
};

PathState& State() {
    static PathState state;
    return state;
}

// An unset variable and an empty one both give "", which the callers take as "not set".
std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

// Folds "." and ".." as text, without following links: "/data/x/../y/" becomes "/data/y". If the
// current folder cannot be determined, the path is normalised as given and may stay relative.
std::string Absolute(std::string_view path) {
    std::error_code ec;
    fs::path p = fs::absolute(fs::path(path), ec);
    std::string s = (ec ? fs::path(path) : p).lexically_normal().string();
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

std::string DefaultDataPath() {
    std::string fromEnv = Env(Paths::kDataDirVariable);
    if (!fromEnv.empty()) return Absolute(fromEnv);
    std::string xdg = Env("XDG_DATA_HOME");
    // A relative XDG_DATA_HOME is skipped and HOME is tried next.
    if (!xdg.empty() && xdg.front() == '/') return Absolute(xdg + "/" + Paths::kAppFolderName);
    std::string home = Env("HOME");
    if (!home.empty()) return Absolute(home + "/.local/share/" + Paths::kAppFolderName);
    return Absolute(std::string("client-data"));
}

// Tests `dir` itself and then its parents, 12 folders at the most: from "/opt/app/bin" it tries
// "/opt/app/bin/assets", "/opt/app/assets", "/opt/assets" and "/assets". The root is its own
// parent, which ends the walk; an empty `dir` gives "".
std::string FindAssetsUpFrom(fs::path dir) {
    std::error_code ec;
    for (int depth = 0; depth < 12 && !dir.empty(); ++depth) {
        fs::path candidate = dir / "assets";
        if (fs::is_directory(candidate, ec)) return Absolute(candidate.string());
        fs::path parent = dir.parent_path();
        if (parent == dir) break;
        dir = parent;
    }
    return {};
}

std::string DefaultResourcesPath() {
    std::string fromEnv = Env(Paths::kAssetsDirVariable);
    if (!fromEnv.empty()) return Absolute(fromEnv);
#ifdef CLIENT_ASSETS_DIR_DEFAULT
    if (Directory::Exists(CLIENT_ASSETS_DIR_DEFAULT)) return Absolute(CLIENT_ASSETS_DIR_DEFAULT);
#endif
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        std::string found = FindAssetsUpFrom(exe.parent_path());
        if (!found.empty()) return found;
    }
    std::string found = FindAssetsUpFrom(fs::current_path(ec));
    if (!found.empty()) return found;
    return Absolute(std::string("assets"));
}

}  // namespace

std::string Paths::PersistentDataPath() {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.dataResolved.empty()) {
        s.dataResolved = s.dataOverride.empty() ? DefaultDataPath() : s.dataOverride;
        try {
            // Tried once per resolution. On failure the path is still cached and returned, so
            // callers meet the error when they use the folder.
            Directory::Create(s.dataResolved);
        } catch (const IOException& e) {
            Log::Error(std::string("Persistent data folder unavailable: ") + e.what());
        }
    }
    return s.dataResolved;
}

void Paths::SetPersistentDataPath(std::string_view path) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    s.dataOverride = path.empty() ? std::string() : Absolute(path);
    s.dataResolved.clear();
}

std::string Paths::ResourcesPath() {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.resourcesResolved.empty()) {
        s.resourcesResolved = s.resourcesOverride.empty() ? DefaultResourcesPath() : s.resourcesOverride;
    }
    return s.resourcesResolved;
}

void Paths::SetResourcesPath(std::string_view path) {
    PathState& s = State();
    std::lock_guard lock(s.mutex);
    s.resourcesOverride = path.empty() ? std::string() : Absolute(path);
    s.resourcesResolved.clear();
}

namespace {

// Empty when accepted; otherwise the reason.
std::string CheckedJoin(std::string_view base, std::string_view relative, std::string& out) {
    if (relative.empty()) return "the name is empty";
    // A C string ends at NUL, so the system would open a shorter name than the one checked here.
    if (relative.find('\0') != std::string_view::npos) return "the name contains NUL";
    if (relative.find('\\') != std::string_view::npos) return "the name contains '\\'";
    if (relative.front() == '/') return "the name is an absolute path";
    // One buffer, sized once: the base with one trailing slash, then the parts.
    std::string joined;
    joined.reserve(base.size() + 1 + relative.size());
    if (!base.empty()) {
        joined.assign(base);
        while (joined.size() > 1 && joined.back() == '/') joined.pop_back();
        if (joined.back() != '/') joined += '/';
    }
    // Length of the base part; a `joined` longer than this already holds a part of the name. Base
    // "/data/" with "a//./b" gives "/data/" (6), then "/data/a", then "/data/a/b".
    const size_t prefix = joined.size();
    size_t start = 0;
    while (start <= relative.size()) {
        size_t slash = relative.find('/', start);
        if (slash == std::string_view::npos) slash = relative.size();
        std::string_view part = relative.substr(start, slash - start);
        // Refused even where the result would stay inside, as in "a/../b".
        if (part == "..") return "the name leaves its folder";
        if (!part.empty() && part != ".") {
            if (joined.size() > prefix) joined += '/';
            joined += part;
        }
        start = slash + 1;
    }
    // Names such as "." or "./" would otherwise resolve to the base folder itself.
    if (joined.size() == prefix) return "the name has no file or folder part";
    out = std::move(joined);
    return {};
}

}  // namespace

std::string Paths::ResolveUnder(std::string_view base, std::string_view relative) {
    std::string out;
    std::string reason = CheckedJoin(base, relative, out);
    if (!reason.empty()) {
        std::string shown(relative);
        for (char& c : shown)
            if (c == '\0') c = '?';
        throw ArgumentException("Rejected path '" + shown + "': " + reason + ".");
    }
    return out;
}

std::optional<std::string> Paths::TryResolveUnder(std::string_view base, std::string_view relative) {
    std::string out;
    if (!CheckedJoin(base, relative, out).empty()) return std::nullopt;
    return out;
}

}  // namespace engine
