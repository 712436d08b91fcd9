#include "data/db/DB.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/provider.h>

#include "data/db/DBCipherSettings.h"
#include "engine/base/Base64.h"
#include "engine/base/Exceptions.h"
#include "engine/base/Format.h"
#include "engine/core/Log.h"
#include "engine/io/Paths.h"
#include "engine/io/Prefs.h"

namespace {

constexpr const char* kTag = "===[SQLite]=== ";

std::shared_ptr<SQLite::SQLiteConnection> gConnection;
std::string gFilePath;
bool gFilePathSet = false;

// DES lives in OpenSSL 3's legacy provider; the default one stays available beside it.
bool LoadLegacyProvider() {
    // Loaded for the life of the process.
    static OSSL_PROVIDER* const legacy = OSSL_PROVIDER_load(nullptr, "legacy");
    static OSSL_PROVIDER* const def = OSSL_PROVIDER_load(nullptr, "default");
    return legacy != nullptr && def != nullptr;
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// Moves a file proven unreadable (and its journal) aside, keeping one copy.
void SetAside(const std::string& path) {
    for (const char* suffix : {"", "-journal"}) {
        const std::string from = path + suffix;
        if (!Exists(from)) continue;
        const std::string to = path + ".unreadable" + suffix;
        if (std::rename(from.c_str(), to.c_str()) != 0)
            throw engine::IOException("Could not move the unreadable database aside: " + std::string(std::strerror(errno)));
    }
}

}  // namespace

std::string DB::filePath() {
    if (!gFilePathSet) {
        gFilePath = engine::Paths::PersistentDataPath();
        gFilePathSet = true;
    }
    return gFilePath;
}

void DB::SetFilePath(std::string folder) {
    gFilePath = std::move(folder);
    gFilePathSet = !gFilePath.empty();
}

std::string DB::DatabaseFile(const std::string& userId) {
    if (userId.empty() || userId.find('/') != std::string::npos || userId.find("..") != std::string::npos)
        throw engine::ArgumentException("The user id is not usable as a database file name.");
    return engine::Paths::ResolveUnder(filePath(), std::string(mp4FileName) + userId);
}

std::shared_ptr<SQLite::SQLiteConnection> DB::connection() { return gConnection; }

std::string DB::DesEncode(std::string_view plain, std::string_view key, std::string_view iv) {
    if (key.size() != 8 || iv.size() != 8) throw engine::ArgumentException("The DES key and IV must be 8 bytes each.");
    if (!LoadLegacyProvider()) throw engine::InvalidOperationException("OpenSSL's legacy provider (DES) is not available.");
    EVP_CIPHER* cipher = EVP_CIPHER_fetch(nullptr, "DES-CBC", nullptr);
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    std::string input = std::string(plain) + "\n";
    std::string out(input.size() + 16, '\0');
    int n1 = 0, n2 = 0;
    const bool ok = cipher && ctx &&
                    EVP_EncryptInit_ex2(ctx, cipher, reinterpret_cast<const unsigned char*>(key.data()),
                                        reinterpret_cast<const unsigned char*>(iv.data()), nullptr) == 1 &&
                    EVP_EncryptUpdate(ctx, reinterpret_cast<unsigned char*>(out.data()), &n1,
                                      reinterpret_cast<const unsigned char*>(input.data()),
                                      static_cast<int>(input.size())) == 1 &&
                    EVP_EncryptFinal_ex(ctx, reinterpret_cast<unsigned char*>(out.data()) + n1, &n2) == 1;
    EVP_CIPHER_CTX_free(ctx);
    EVP_CIPHER_free(cipher);
    OPENSSL_cleanse(input.data(), input.size());
    if (!ok) throw engine::InvalidOperationException("DES encryption failed.");
    out.resize(static_cast<size_t>(n1 + n2));
    return engine::Base64::Encode(out);
}

std::shared_ptr<SQLite::SQLiteConnection> DB::Createconnection(const std::string& userId) {
    const std::string path = DatabaseFile(userId);
    std::string passphrase;
    {
        const DBCipherSettings::Values settings = DBCipherSettings::Load();
        passphrase = DesEncode(userId, settings.key, settings.iv);
    }
    SQLite::SQLiteConnection::Options options;
    options.storeDateTimeAsTicks = true;
    if (LogEnabled) options.trace = [](std::string_view sql) { engine::Log::Info(std::string(kTag) + std::string(sql)); };
    options.errorLog = [](std::string_view message) { engine::Log::Error(std::string(kTag) + std::string(message)); };
    return std::make_shared<SQLite::SQLiteConnection>(path, std::move(passphrase), std::move(options));
}

std::shared_ptr<SQLite::SQLiteConnection> DB::New(const std::string& userId) {
    Close();
    gConnection = Createconnection(userId);
    return gConnection;
}

void DB::Close() { gConnection.reset(); }

void DB::DeleteDB() { Close(); }

std::shared_ptr<SQLite::SQLiteConnection> DB::Connect(const std::string& userId, const DBUpgradeConfig& upgradeConfig) {
    DBUpgrade::CheckAndUpgrade(userId, mp4FileName, upgradeConfig);
    return gConnection;
}

bool DB::IsTableExist(const engine::TypeDescriptor& type) { return gConnection && gConnection->TableExists(type); }

bool DB::EnsureTableExists(const engine::TypeDescriptor& type) {
    if (!gConnection) return false;
    if (!gConnection->TableExists(type)) gConnection->CreateTable(type);
    return true;
}

void DB::AlterTable(const engine::TypeDescriptor& type) {
    if (!gConnection) return;
    engine::Log::Warning(std::string(kTag) + "AlterTable ");
    gConnection->CreateTable(type);
}

// ---- DBUpgrade ----

void DBUpgrade::CheckAndUpgrade(const std::string& userId, const std::string& fileName, const DBUpgradeConfig& upgradeConfig) {
    DB::DatabaseFile(userId);  // a bad id fails here, before any file is touched
    const std::string path = engine::Paths::ResolveUnder(DB::filePath(), fileName + userId);
    try {
        DB::New(userId);
        DB::IsTableExist<DBVerifyTable>();
        UpgradeDb(userId, upgradeConfig);
    } catch (const SQLite::SQLiteException& e) {
        DB::Close();
        if (!e.Unreadable()) throw;  // I/O, full disk, busy: the file stays as it is
        engine::Log::Error(std::string(kTag) + "The database cannot be read with this user's key; starting a new one: " +
                           e.what());
        SetAside(path);
        NewDb(userId, upgradeConfig);
    } catch (...) {
        DB::Close();
        throw;
    }
}

std::vector<const engine::TypeDescriptor*> DBUpgrade::AddUpgradeTables(int version, const DBUpgradeConfig& upgradeConfig) {
    std::vector<const engine::TypeDescriptor*> out;
    for (const auto& [v, types] : upgradeConfig.UpgradeConfig) {
        if (v <= version) continue;
        for (const engine::TypeDescriptor* t : types) {
            bool seen = false;
            for (const engine::TypeDescriptor* o : out) seen |= o == t;
            if (t && !seen) out.push_back(t);
        }
    }
    return out;
}

bool DBUpgrade::UpgradeDb(const std::string& userId, const DBUpgradeConfig& upgradeConfig) {
    const int version = engine::Prefs::Shared().GetInt(VersionKey(userId), 0);
    if (version >= upgradeConfig.NewVersion) return true;
    const std::vector<const engine::TypeDescriptor*> types = AddUpgradeTables(version, upgradeConfig);
    bool ok = true;
    if (!types.empty()) {
        for (const engine::TypeDescriptor* t : types) {
            try {
                DB::AlterTable(*t);
            } catch (const SQLite::SQLiteException& e) {
                if (e.Unreadable()) throw;
                engine::Log::Error(engine::Format("Upgrade db error: {0}", e.what()));
                ok = false;
            } catch (const std::exception& e) {
                engine::Log::Error(engine::Format("Upgrade db error: {0}", e.what()));
                ok = false;
            }
        }
        if (ok) SaveDbVer(userId, upgradeConfig);
    }
    if (ok) engine::Log::Warning(engine::Format("Update db from {0} to {1} complete!", version, upgradeConfig.NewVersion));
    return ok;
}

void DBUpgrade::SaveDbVer(const std::string& userId, const DBUpgradeConfig& upgradeConfig) {
    engine::Prefs& prefs = engine::Prefs::Shared();
    prefs.SetInt(VersionKey(userId), upgradeConfig.NewVersion);
    prefs.Save();
    DBVerifyTable row;
    row.Ver = upgradeConfig.NewVersion;
    DB::InsertOrReplace(row);
}

void DBUpgrade::NewDb(const std::string& userId, const DBUpgradeConfig& upgradeConfig) {
    DB::New(userId);
    SaveDbVer(userId, upgradeConfig);
}
