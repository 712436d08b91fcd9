#pragma once
// The client's set-up of the social kit: the database, the red-dot counters and the routing of
// the kit's red-dot event onto the game's red-dot tree.
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "foundation/kit/DictCounter.h"
#include "social/sdk/DbInterface.h"

class RedDotManager;
struct DBUpgradeConfig;
namespace engine {
class GameObject;
}

// Installs a new player context holding new User, Friend and UserState services; the
// services of an earlier set-up are disposed first, so none of them keeps listening.
class DefaultPlayerModule {
public:
    static void Startup();
};

class DefaultSocialSdkSettings {
public:
    // Main-menu modules that gate red dots.
    static constexpr int32_t ChatModule = 17;
    static constexpr int32_t FriendModule = 16;
    static constexpr int32_t ClanModule = 18;
    // The page size of group-request lists.
    static constexpr int32_t PerPageCountLimit = 50;

    // The game's red-dot tree and its module unlock check (set by the game's start-up).
    static inline std::function<RedDotManager*()> GetRedDotManager;
    static inline std::function<bool(int32_t module)> IsModuleUnlocked;

    // The latest unread count per chat kind, the five chat keys at 0 to begin with.
    static DictCounter<std::string>& chatRedDots();

    // The game's server clock and tip display (set by the game's start-up).
    static inline std::function<int64_t()> ServerClockNow;
    static inline std::function<void(const std::string&)> ShowTips;
    // The profile texts of the account-control configuration's userProfileList, in order.
    static inline std::function<std::vector<std::string>()> GetUserProfiles;

    // Hands the avatar list of the configuration to the kit.
    static void SetAvatarConfig();

    // Connects the player's database (version 1) and zeroes the chat counters.
    static void PreSetup();
    // Creates the kit's services, fills its hooks, connects the social WebSocket on `host` and
    // routes the kit's red dots; runs each time the game enters its home. A null `host` is the
    // application instance's object.
    static void Setup(engine::GameObject* host, std::function<void()> onConnected);
    static void InitRedDotCounter();
    // Recomputes the chat, clan-application and friend-application red dots from the stored
    // records; nothing before the player's database is open.
    static void RefreshRedDot();
    // The kit's red-dot event as a path of the game's red-dot tree.
    static void HandleRedDot(std::string key, int32_t count);
};

class DefaultSocialDbImpl : public Com::Vantor::SocialSdk::DbInterface {
public:
    static constexpr int32_t NewDbVersion = 1;
    // NewDbVersion with the record types whose tables change at each version.
    static const DBUpgradeConfig& DbUpgradeConfig();
    // Opens the user's encrypted database, bringing its tables to NewDbVersion.
    explicit DefaultSocialDbImpl(const std::string& userId);
    void RunInTransaction(const std::function<void()>& body) override;

protected:
    void Write(const engine::TypeDescriptor& type, const std::vector<const void*>& items, bool orReplace,
               bool clearFirst) override;
    void DeleteCore(const engine::TypeDescriptor& type, const void* item) override;
    void UpdateCore(const engine::TypeDescriptor& type, const void* item) override;
    bool GetCore(const engine::TypeDescriptor& type, const SQLite::SqlValue& key, void* out) override;
    void DeleteKeyCore(const engine::TypeDescriptor& type, const SQLite::SqlValue& key) override;
    void DeleteAllCore(const engine::TypeDescriptor& type) override;
    void DeleteItemsCore(const engine::TypeDescriptor& type, const std::vector<const void*>& items) override;
    std::shared_ptr<SQLite::SQLiteConnection> Connection(const engine::TypeDescriptor& type) override;
    void EnsureIndexCore(const engine::TypeDescriptor& type, const std::string& name,
                         const std::vector<std::string>& members) override;

private:
    std::set<std::string> indexes_;
};
