#pragma once
// The user store's records: one row per user met through the social service, the self user's
// own row, and the self user's unlocked avatars.
#include <cstdint>
#include <string>

#include "data/db/SQLiteConnection.h"
#include "engine/base/Reflection.h"

namespace Com::Vantor::SocialSdk {

struct LocalUser {
    std::string UserID;
    std::string Nickname;
    std::string FaceURL;
    std::string Avf;
    int32_t RegTime = 0;
    int32_t LastLogin = 0;
    std::string ClanID;
    std::string Country;
    bool DisallowStrangerChat = false;
    std::string Ex;
    std::string ExtInfo;
    bool OnlineStatus = false;
    bool Stealth = false;
    int32_t CustomStatus = 0;
    int64_t BpTag = 0;
    int64_t UpdateTime = 0;  // server seconds of the last update-family write; 0 for a placeholder

    // UserID equals the self user's id (exact text).
    bool IsSelf() const;
    // Nickname, or "Player_" + UserID when the nickname is empty.
    std::string DisplayName() const;

    // ClanID and UpdateTime are not compared.
    friend bool operator==(const LocalUser& a, const LocalUser& b) {
        return a.UserID == b.UserID && a.Nickname == b.Nickname && a.FaceURL == b.FaceURL && a.Avf == b.Avf &&
               a.Country == b.Country && a.RegTime == b.RegTime && a.LastLogin == b.LastLogin &&
               a.DisallowStrangerChat == b.DisallowStrangerChat && a.Ex == b.Ex && a.ExtInfo == b.ExtInfo &&
               a.OnlineStatus == b.OnlineStatus && a.Stealth == b.Stealth && a.BpTag == b.BpTag &&
               a.CustomStatus == b.CustomStatus;
    }
};

// The self user's record, in its own table with the same columns.
struct SelfLocalUser : LocalUser {};

struct LocalUserAvatar {
    std::string Avatar;
    bool IsNew = false;
    friend bool operator==(const LocalUserAvatar&, const LocalUserAvatar&) = default;
};

ENGINE_REFLECT(LocalUser, ENGINE_PROP(UserID).PrimaryKey(), ENGINE_PROP(Nickname), ENGINE_PROP(FaceURL), ENGINE_PROP(Avf),
               ENGINE_PROP(RegTime), ENGINE_PROP(LastLogin), ENGINE_PROP(ClanID), ENGINE_PROP(Country),
               ENGINE_PROP(DisallowStrangerChat), ENGINE_PROP(Ex), ENGINE_PROP(ExtInfo), ENGINE_PROP(OnlineStatus),
               ENGINE_PROP(Stealth), ENGINE_PROP(CustomStatus), ENGINE_PROP(BpTag),
               ENGINE_PROP(UpdateTime).Attr(SQLite::Indexed{}))
inline void EngineReflect(::engine::RecordBuilder<SelfLocalUser>& b) { b.Name("SelfLocalUser").Base<LocalUser>(); }
ENGINE_REFLECT(LocalUserAvatar, ENGINE_PROP(Avatar).PrimaryKey(), ENGINE_PROP(IsNew))

}  // namespace Com::Vantor::SocialSdk
