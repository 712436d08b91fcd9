/*
 * Keeps the host's services and callbacks in process-wide state, so the rest of the kit reaches
 * them without passing them around. The setters fill this state during set-up. Accessors returning
 * a reference throw while their service is unset, whereas the OrNull forms let a caller carry on
 * without it. Reset returns everything held here to the unset state.
 */
#include "social/sdk/SocialSdk.h"

#include "engine/base/Exceptions.h"
#include "social/sdk/DbInterface.h"
#include "social/sdk/UsersInterface.h"
#include "social/sdk/WebsocketInterface.h"

namespace Com::Vantor::SocialSdk {

namespace {
// These pointers share ownership with the host. The accessors hand out plain references and
// pointers that keep nothing alive, so one obtained before a setter or Reset runs must not be kept
// across it.
std::shared_ptr<WebsocketInterface> g_websocket;
std::shared_ptr<UsersInterface> g_users;
std::shared_ptr<DbInterface> g_db;
std::shared_ptr<LocalizationInterface> g_localization;

// Builds the message from the member's name: Unset("Db") throws "SocialSdk.Db is not set."
[[noreturn]] void Unset(const char* name) {
    throw engine::InvalidOperationException(std::string("SocialSdk.") + name + " is not set.");
}
template <class T>
T& Require(const std::shared_ptr<T>& p, const char* name) {
    if (!p) Unset(name);
    return *p;
}
}  // namespace

std::function<std::string()> SocialSdk::GetSelfUserIdFunc;
std::function<int64_t()> SocialSdk::GetServerTimestampFunc;
std::function<void(const std::string&)> SocialSdk::ShowTipFunc;
// From here down to GetGroupReqPerPageCountLimit the hooks have no checking wrapper in this class;
// calling one directly while it is empty raises std::bad_function_call, so test it first.
std::function<std::shared_ptr<const ClanConfig>()> SocialSdk::GetClanConfig;
std::function<engine::Camera*()> SocialSdk::GetUICameraFunc;
std::function<bool(const std::string&)> SocialSdk::CopyToClipboardFunc;
std::function<std::string(const std::string&)> SocialSdk::GetLanguageNameFunc;
std::function<std::string()> SocialSdk::GetAppIdFunc;
std::function<void(int32_t)> SocialSdk::EventAddTopicFinish;
std::function<int32_t()> SocialSdk::GetGroupReqPerPageCountLimit;

// Replaces any earlier service; passing null makes it unset again.
void SocialSdk::SetWebsocket(std::shared_ptr<WebsocketInterface> websocket) { g_websocket = std::move(websocket); }
void SocialSdk::SetUsers(std::shared_ptr<UsersInterface> users) { g_users = std::move(users); }
void SocialSdk::SetLocalization(std::shared_ptr<LocalizationInterface> localization) {
    g_localization = std::move(localization);
}
WebsocketInterface* SocialSdk::WebsocketOrNull() { return g_websocket.get(); }
WebsocketInterface& SocialSdk::Websocket() { return Require(g_websocket, "Websocket"); }
void SocialSdk::SetDb(std::shared_ptr<DbInterface> db) { g_db = std::move(db); }
DbInterface& SocialSdk::Db() { return Require(g_db, "Db"); }
DbInterface* SocialSdk::DbOrNull() { return g_db.get(); }
UsersInterface& SocialSdk::Users() { return Require(g_users, "Users"); }
UsersInterface* SocialSdk::UsersOrNull() { return g_users.get(); }
LocalizationInterface& SocialSdk::Localization() { return Require(g_localization, "Localization"); }

std::string SocialSdk::SelfUserId() {
    // Tested first so that a missing hook is reported by name instead of as a bare
    // std::bad_function_call.
    if (!GetSelfUserIdFunc) Unset("GetSelfUserIdFunc");
    return GetSelfUserIdFunc();
}
int64_t SocialSdk::ServerTimestamp() {
    if (!GetServerTimestampFunc) Unset("GetServerTimestampFunc");
    return GetServerTimestampFunc();
}
void SocialSdk::ShowTip(const std::string& key) {
    if (ShowTipFunc) ShowTipFunc(key);  // optional: skipped when unset
}

void SocialSdk::Reset() {
    GetSelfUserIdFunc = nullptr;
    GetServerTimestampFunc = nullptr;
    ShowTipFunc = nullptr;
    GetClanConfig = nullptr;
    GetUICameraFunc = nullptr;
    CopyToClipboardFunc = nullptr;
    GetLanguageNameFunc = nullptr;
    GetAppIdFunc = nullptr;
    EventAddTopicFinish = nullptr;
    GetGroupReqPerPageCountLimit = nullptr;
    // Drops only this class's share; a service lives on while the host still holds it.
    g_websocket.reset();
    g_users.reset();
    g_db.reset();
    g_localization.reset();
}

}  // namespace Com::Vantor::SocialSdk
