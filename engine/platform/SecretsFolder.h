#pragma once
// The secrets folder: where keys and cipher settings live, outside the persistent data folder.
//
// In order: what SetFolder was given, the --secrets-dir option of the command line,
// $CLIENT_SECRETS_DIR, then the user configuration folder's "client/secrets" ($XDG_CONFIG_HOME or
// ~/.config). The folder is 0700 and its files 0600, all owned by this user; a looser or foreign
// one is refused. Contents never reach a log or a message: errors name the file only.
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class SecretsFolder {
public:
    static constexpr const char* kFolderVariable = "CLIENT_SECRETS_DIR";
    static constexpr const char* kFolderFlag = "secrets-dir";

    // The folder's path (not created).
    static std::string Path();
    // Overrides the folder (command-line flag, tests); empty restores the default.
    static void SetFolder(std::string_view folder);
    // Creates the folder (0700) when missing and checks it; the checked path.
    // IOException / InvalidOperationException naming the folder.
    static std::string Ensure();

    // Reads the private file `name` of the folder, at most `maxBytes`. When it is missing and
    // `create` is given, writes create()'s bytes first (O_EXCL|O_NOFOLLOW, 0600, fsync).
    // IOException / InvalidOperationException naming the file when it is refused (a link, group
    // or other bits, another owner) or cannot be read.
    static std::string ReadPrivateFile(std::string_view name, size_t maxBytes,
                                       const std::function<std::string()>& create = {});
};

}  // namespace engine
