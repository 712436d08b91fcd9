#pragma once
// A fuzz target's own local database folder: a fresh folder per process (in memory where the
// machine has /dev/shm), removed at exit, with its cipher key file, set as the persistent data,
// database and key folders.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "data/db/DB.h"
#include "data/db/DBCipherSettings.h"
#include "engine/io/Paths.h"

inline void UseEncryptedDbFolder(const std::string& name) {
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm") ? std::filesystem::path("/dev/shm") : std::filesystem::temp_directory_path();
    static const auto dir = base / (name + "_" + std::to_string(::getpid()));
    std::atexit([] {
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    });
    std::filesystem::create_directories(dir / "secrets");
    ::chmod((dir / "secrets").c_str(), 0700);
    std::ofstream(dir / "secrets" / DBCipherSettings::kFileName) << "FuzzKey1\nFuzzIv78\n";
    ::chmod((dir / "secrets" / DBCipherSettings::kFileName).c_str(), 0600);
    engine::Paths::SetPersistentDataPath(dir.string());
    DB::SetFilePath(dir.string());
    DBCipherSettings::SetFolder((dir / "secrets").string());
}
