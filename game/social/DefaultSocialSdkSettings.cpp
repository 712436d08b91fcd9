/*
 * Binds the social kit to the game by filling its hooks, routing its red dots and implementing its
 * database interface over the shared DB connection. PreSetup opens the database and zeroes the
 * chat counters; Setup then renews the player services, creates the socket and recounts the red
 * dots. That order matters, because the recount returns early while there is no database. The
 * database methods go through DB's static connection and hold none themselves.
 */
#include "game/social/DefaultSocialSdkSettings.h"

#include <charconv>
#include <string_view>
#include <vector>

#include "data/db/DB.h"
#include "foundation/kit/RedDotManager.h"
#include "social/framework/DefaultSocialLocalizationImpl.h"
#include "social/framework/DefaultSocialUsersImpl.h"
#include "game/social/DefaultSocialWebsocketImpl.h"
#include "foundation/contexts/Context.h"
#include "game/chat/ChatTranslateCache.h"
#include "game/app/ConfigTables.h"
#include "game/app/LanguagePack.h"
#include "game/app/GameData.h"
#include "game/kit/ViewCameraManager.h"
#include "model/SocialMail.h"
#include "platform/PlatformAPI.h"
#include "social/clan/ClanConfig.h"
#include "social/conversation/ConversationHandler.h"
#include "social/friend/Friend.h"
#include "social/controller/SocialController.h"
#include "social/handlers/PlayerServices.h"
#include "social/sdk/SocialSdk.h"
#include "social/user/LocalUser.h"

namespace {

using Kit = Com::Vantor::SocialSdk::SocialSdk;

// An unset check counts as locked, so until the game supplies one, HandleRedDot sends every key
// through its last branch.
bool Unlocked(int32_t module) {
    return DefaultSocialSdkSettings::IsModuleUnlocked && DefaultSocialSdkSettings::IsModuleUnlocked(module);
}

// Writes "MainUI.Phone.<module>.<leaf>" into path.
void ModulePath(std::string& path, int32_t module, std::string_view leaf) {
    // Twelve characters hold the longest int32_t, "-2147483648" with 11. to_chars writes no
    // terminator, so the end pointer marks the length: module 16 with leaf "FriendAdd" gives
    // "MainUI.Phone.16.FriendAdd".
    char digits[12];
    const auto end = std::to_chars(digits, digits + sizeof digits, module).ptr;
    path.assign("MainUI.Phone.").append(digits, end).append(1, '.').append(leaf);
}
}  // namespace

void DefaultPlayerModule::Startup() {
    using namespace Com::Vantor::Contexts;
    namespace sdk = Com::Vantor::SocialSdk;
    // The first set-up finds no old context and skips this; a later one disposes whichever of the
    // three services are registered.
    if (auto old = Context::GetPlayerCtx()) {
        if (auto user = old->GetService<sdk::User>()) user->Dispose();
        if (auto f = old->GetService<sdk::Friend>()) f->Dispose();
        if (auto state = old->GetService<sdk::UserState>()) state->Dispose();
    }
    auto context = std::make_shared<PlayerContext>();
    auto user = std::make_shared<sdk::User>();
    auto f = std::make_shared<sdk::Friend>();
    context->GetContainer().Register<sdk::User>(user);
    context->GetContainer().Register<sdk::Friend>(f);
    context->GetContainer().Register<sdk::UserState>(std::make_shared<sdk::UserState>());
    Context::SetPlayerContext(context);
    auto& controller = sdk::SocialController::Instance();
    // The controller keeps its own references to the handlers, so they are replaced together with
    // the services; otherwise it would go on using those of the disposed ones.
    controller.UserHandler = user->Handler;
    controller.FriendHandler = f->Handler;
}

// The player services come first, so the controller already has the new handlers when OnInit runs.
// The hooks read the host's callbacks when called, not here, so a callback set or changed later
// still takes effect.
void DefaultSocialSdkSettings::Setup(engine::GameObject* host, std::function<void()> onConnected) {
    DefaultPlayerModule::Startup();
    Com::Vantor::SocialSdk::SocialController::Instance().OnInit();
    Kit::GetAppIdFunc = [] { return SocialHostEnvironment::GetAppId ? SocialHostEnvironment::GetAppId() : std::string(); };
    // The empty deleter keeps the kit's shared pointer from deleting a component that belongs to
    // the engine object. The component clears this pointer itself in OnDestroy.
    Kit::SetWebsocket(std::shared_ptr<Com::Vantor::SocialSdk::WebsocketInterface>(
        DefaultSocialWebsocketImpl::Create(host, std::move(onConnected)), [](auto*) {}));  // owned by its object
    Kit::GetSelfUserIdFunc = [] {
        return SocialHostEnvironment::GetLoginUserId ? SocialHostEnvironment::GetLoginUserId() : std::string();
    };
    Kit::SetLocalization(std::make_shared<DefaultSocialLocalizationImpl>());
    Kit::SetUsers(std::make_shared<DefaultSocialUsersImpl>());
    Kit::GetServerTimestampFunc = [] { return ServerClockNow ? ServerClockNow() : int64_t(0); };
    // Returns null while the social configuration bundle is not available, so a user of this hook
    // has to allow for null.
    Kit::GetClanConfig = []() -> std::shared_ptr<const Com::Vantor::SocialSdk::ClanConfig> {
        auto bundle = GameData::Config().social();
        return bundle ? bundle->socialGroupCfg : nullptr;
    };
    Kit::ShowTipFunc = [](const std::string& key) {
        if (ShowTips) ShowTips(key);
    };
    Kit::GetUICameraFunc = []() -> engine::Camera* {
        ViewCameraManager* cameras = ViewCameraManager::Instance();
        return cameras ? cameras->GetCamera(CameraTag::UI) : nullptr;
    };
    Kit::GetGroupReqPerPageCountLimit = [] { return PerPageCountLimit; };
    Kit::CopyToClipboardFunc = [](const std::string& text) {
        Com::Vantor::Platform::PlatformAPI::API().CopyToClipboard(text);
        return false;
    };
    Kit::GetLanguageNameFunc = [](const std::string& code) { return LanguagePack::GetLanguageName(code); };
    Kit::EventAddTopicFinish = [](int32_t) {};
    engine::Delegate<void(std::string, int32_t)> handler(&DefaultSocialSdkSettings::HandleRedDot);
    // Setup runs repeatedly, so the handler is taken off before it is added; otherwise a second
    // entry would route each red dot twice.
    Kit::EventRedDot.Remove(handler);
    Kit::EventRedDot.Add(handler);
    SetAvatarConfig();
    // This has to follow the subscription above, since the recount sends its results as red-dot
    // events and they would otherwise miss the handler.
    RefreshRedDot();
    ChatTranslateCache::Clear();
}

void DefaultSocialSdkSettings::RefreshRedDot() {
    if (!Kit::DbOrNull()) return;  // no player database yet: nothing to count
    Com::Vantor::SocialSdk::ConversationHandler::CheckRedChat();
    if (auto group = Com::Vantor::SocialSdk::SocialController::Instance().group) group->CheckRedGuildApplication();
    // Only the presence of applications is sent, not their number: three active ones give 1, none
    // gives 0. The 0 is sent too, so that an old dot is cleared.
    Kit::SendEventRedDot(Kit::RedDotKey_FriendsApplication,
                         Com::Vantor::SocialSdk::FriendDB::GetActiveApplicationCount() > 0 ? 1 : 0);
}

// Without a profile source the kit still gets a configuration, with its avatar list left at the
// default.
void DefaultSocialSdkSettings::SetAvatarConfig() {
    Com::Vantor::SocialSdk::UserAvatarConfig config;
    if (GetUserProfiles) config.avatar = GetUserProfiles();
    Kit::UpdateAvatarConfig(config);
}

// Built once, on first use. The keys entered here also decide which red dots HandleRedDot treats
// as chat, so a new chat kind has to be added to this list.
DictCounter<std::string>& DefaultSocialSdkSettings::chatRedDots() {
    static DictCounter<std::string> counters = [] {
        DictCounter<std::string> c;
        for (const char* key : {Kit::RedDotKey_PrivateChat, Kit::RedDotKey_ClanChat, Kit::RedDotKey_GroupChat,
                                Kit::RedDotKey_TeamChat, Kit::RedDotKey_WorldChat})
            c.Set(key, 0);
        return c;
    }();
    return counters;
}

void DefaultSocialSdkSettings::InitRedDotCounter() {
    std::vector<std::string> keys;
    // The keys are copied out first, so that the counters are not written while they are being
    // iterated.
    for (const auto& entry : chatRedDots()) keys.push_back(entry.first);
    for (const auto& key : keys) chatRedDots().Set(key, 0);
}

// Creating the database object is what connects the database, under the current login id. The id
// must therefore be known before this runs.
void DefaultSocialSdkSettings::PreSetup() {
    std::string userId = SocialHostEnvironment::GetLoginUserId ? SocialHostEnvironment::GetLoginUserId() : std::string();
    Kit::SetDb(std::make_shared<DefaultSocialDbImpl>(userId));
    InitRedDotCounter();
}

// Picks the tree path by key and by whether the key's module is unlocked. With chat unlocked, a
// chat key with count 5 is stored and sent as 5. A key that matches no branch, or whose module is
// locked, is used as the path itself with its count cut to 0 or 1, so 5 becomes 1; a locked chat
// key leaves its counter unchanged.
void DefaultSocialSdkSettings::HandleRedDot(std::string key, int32_t count) {
    // A kept buffer (red dots change often); a red dot set from inside SetInvoke gets its own.
    thread_local std::string kept;
    thread_local bool keptInUse = false;
    std::string own;
    // Only the outermost call on a thread uses the kept buffer. A nested call must not overwrite
    // it, because the outer call's SetInvoke may still be reading the path.
    const bool outer = !keptInUse;
    std::string& path = outer ? kept : own;
    struct Release {
        bool outer;
        // Being a destructor, this frees the buffer even when SetInvoke throws. A nested call
        // leaves the flag set, since the outer call is still using the buffer.
        ~Release() {
            if (outer) keptInUse = false;
        }
    } release{outer};
    keptInUse = true;
    if (chatRedDots().ContainsKey(key) && Unlocked(ChatModule)) {
        chatRedDots().Set(key, count);
        ModulePath(path, ChatModule, key);
    } else if (key == Kit::RedDotKey_FriendsApplication && Unlocked(FriendModule)) {
        ModulePath(path, FriendModule, "FriendAdd");
    } else if (key == Kit::RedDotKey_ClanMainApplication && Unlocked(ClanModule)) {
        path.assign("MainUI.Clan.Hall.Manager.Application");
    } else {
        path.assign(key);
        count = count > 0 ? 1 : 0;
    }
    // Without a tree the event goes no further, but a chat count has already been stored above.
    RedDotManager* manager = GetRedDotManager ? GetRedDotManager() : nullptr;
    if (manager) manager->SetInvoke(path, count, false);
}

const DBUpgradeConfig& DefaultSocialDbImpl::DbUpgradeConfig() {
    // Version 1 brings the extended local user table.
    static const DBUpgradeConfig config = [] {
        // The record types are keyed by the version that changes them, so a later version adds its
        // own entry and raises NewDbVersion.
        DBUpgradeConfig c;
        c.NewVersion = NewDbVersion;
        c.UpgradeConfig[1] = {&engine::TypeOf<Core::Model::Social::LocalUserEx>()};
        return c;
    }();
    return config;
}

DefaultSocialDbImpl::DefaultSocialDbImpl(const std::string& userId) { DB::Connect(userId, DbUpgradeConfig()); }

// The body runs in either case. Without a connection it runs directly, so nothing groups its steps
// or rolls them back.
void DefaultSocialDbImpl::RunInTransaction(const std::function<void()>& body) {
    if (const auto& connection = DB::connection()) {
        connection->RunInTransaction(body);
    } else {
        body();
    }
}

// Only this method and EnsureIndexCore ask DB to ensure the table; the other operations merely
// test for it and do nothing when it is missing.
void DefaultSocialDbImpl::Write(const engine::TypeDescriptor& type, const std::vector<const void*>& items, bool orReplace,
                                bool clearFirst) {
    if (DB::EnsureTableExists(type)) DB::connection()->InsertAll(type, items, orReplace, clearFirst);
}

void DefaultSocialDbImpl::DeleteCore(const engine::TypeDescriptor& type, const void* item) {
    if (DB::IsTableExist(type)) DB::connection()->Delete(type, item);
}

void DefaultSocialDbImpl::UpdateCore(const engine::TypeDescriptor& type, const void* item) {
    if (DB::IsTableExist(type)) DB::connection()->Update(type, item);
}

// With no table this returns false and leaves the output untouched.
bool DefaultSocialDbImpl::GetCore(const engine::TypeDescriptor& type, const SQLite::SqlValue& key, void* out) {
    return DB::IsTableExist(type) && DB::connection()->Get(type, key, out);
}

void DefaultSocialDbImpl::DeleteKeyCore(const engine::TypeDescriptor& type, const SQLite::SqlValue& key) {
    if (DB::IsTableExist(type)) DB::connection()->DeleteByKey(type, key);
}

void DefaultSocialDbImpl::DeleteAllCore(const engine::TypeDescriptor& type) {
    if (DB::IsTableExist(type)) DB::connection()->DeleteAll(type);
}

void DefaultSocialDbImpl::DeleteItemsCore(const engine::TypeDescriptor& type, const std::vector<const void*>& items) {
    if (DB::IsTableExist(type)) DB::connection()->DeleteAllOf(type, items);
}

// The result is null when the type has no table, so callers must test it before use.
std::shared_ptr<SQLite::SQLiteConnection> DefaultSocialDbImpl::Connection(const engine::TypeDescriptor& type) {
    return DB::IsTableExist(type) ? DB::connection() : nullptr;
}

// Created indexes are remembered by name alone, so two types must not share an index name. The
// name is recorded only after creation, so a call made without a connection or table can be
// repeated later.
void DefaultSocialDbImpl::EnsureIndexCore(const engine::TypeDescriptor& type, const std::string& name,
                                          const std::vector<std::string>& members) {
    if (indexes_.count(name) || !DB::connection() || !DB::EnsureTableExists(type)) return;
    DB::connection()->CreateIndex(type, name, members);
    indexes_.insert(name);
}
