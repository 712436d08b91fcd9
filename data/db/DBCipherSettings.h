#pragma once
// The two 8-character settings the database passphrase is derived with (DES key and IV).
//
// They live in a file of the secrets folder (engine/platform/SecretsFolder.h), outside the
// persistent data folder. The folder is 0700 and the file 0600, both owned by the user; a looser
// or foreign one is refused. When the file is absent it is written with the values databases have
// always been written with, so they still open; a deployment may supply its own. The values never reach a log or a message.
#include <string>
#include <string_view>

#include "engine/platform/SecretsFolder.h"

namespace DBCipherSettings {

inline constexpr const char* kFolderVariable = engine::SecretsFolder::kFolderVariable;
inline constexpr const char* kFolderFlag = engine::SecretsFolder::kFolderFlag;
inline constexpr const char* kFileName = "db_cipher";

struct Values {
    std::string key;  // 8 ASCII characters
    std::string iv;   // 8 ASCII characters
    ~Values();        // wipes both
};

// The secrets folder (engine::SecretsFolder::Path).
std::string Folder();
// engine::SecretsFolder::SetFolder: overrides the folder (command-line flag, tests); empty
// restores the default.
void SetFolder(std::string_view folder);
// Reads (or first writes) the settings; engine::IOException / InvalidOperationException naming
// the file (never its content) when the folder or file is refused or malformed.
Values Load();

}  // namespace DBCipherSettings
