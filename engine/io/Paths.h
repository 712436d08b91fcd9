#pragma once
// Where the client keeps its files: the persistent data folder and the built-in resources.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Paths {
public:
    // Environment variables that override the defaults.
    static constexpr const char* kDataDirVariable = "CLIENT_DATA_DIR";
    static constexpr const char* kAssetsDirVariable = "CLIENT_ASSETS_DIR";
    // Folder name under the per-user data home.
    static constexpr const char* kAppFolderName = "client";

    // Absolute, without a trailing '/'; created when missing. In order: the path given to
    // SetPersistentDataPath, $CLIENT_DATA_DIR, $XDG_DATA_HOME/client, ~/.local/share/client.
    static std::string PersistentDataPath();
    // The app's --data-dir flag and tests; "" goes back to the default. Relative paths are
    // taken from the current folder.
    static void SetPersistentDataPath(std::string_view path);

    // Absolute folder of the built-in resources. In order: SetResourcesPath, $CLIENT_ASSETS_DIR,
    // the build's default, the first "assets" folder found going up from the executable's
    // folder, then from the current folder.
    static std::string ResourcesPath();
    static void SetResourcesPath(std::string_view path);

    // `base` + "/" + `relative` for a name that stays inside `base`: rejects an empty name, an
    // absolute one, a ".." part, '\\' and NUL; drops "." and empty parts. Does not look at the
    // disk (links are not followed). Throws ArgumentException naming the reason.
    static std::string ResolveUnder(std::string_view base, std::string_view relative);
    static std::optional<std::string> TryResolveUnder(std::string_view base, std::string_view relative);
};

}  // namespace engine
