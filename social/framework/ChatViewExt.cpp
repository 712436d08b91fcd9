/*
 * Turns chat records into display text: message content chosen by ContentType, elapsed seconds as
 * a localized phrase, and labels for cards. It also tells which message types are supported and
 * unpacks a group invitation from a message. Interval text is made in two steps: GetIntervalParts
 * picks the key and numbers, and FormatInterval looks up the wording.
 */
#include "social/framework/ChatViewExt.h"

#include "engine/base/Base64.h"
#include "engine/core/Log.h"
#include "engine/l10n/Localization.h"
#include "proto/game/response.pb.h"
#include "protocol/codec/MessageCodec.h"
#include "social/chat/ChatContent.h"
#include "social/chat/MsgStruct.h"
#include "social/sdk/SocialSdk.h"
#include "social/sdk/UsersInterface.h"

namespace Kit = Com::Vantor::SocialSdk;

namespace {

std::string Get(const std::string& key, const std::vector<std::string>& args = {}) {
    auto& l10n = Kit::SocialSdk::Localization();
    return args.empty() ? l10n.Get(key) : l10n.Get(key, args);
}

}  // namespace

std::string ChatViewExt::GetContentText(const Kit::MsgStruct& m) {
    std::string name;
    // Without a users service the name stays empty, and the notices below are formatted with an
    // empty nickname.
    if (auto* users = Kit::SocialSdk::UsersOrNull()) name = users->GetUserInfo(m.SendID).Nickname;
    switch (m.ContentType) {
        // The parsed element is preferred; the raw Content is the fallback when the element is
        // absent.
        case 106: return m.AtElem ? m.AtElem->Text : m.Content;
        case 108: return m.ChatCardElem ? GetCardContent(*m.ChatCardElem) : m.Content;
        case 111: return Get("chat_noti_revoke", {m.SendID});
        case 114: return m.QuoteElem ? m.QuoteElem->Text : m.Content;
        case 1204: return Get("chat_noti_friend_added");
        case 1501: return Get("label_ui_chat_message_notify_4");
        case 1502: return Get("chat_noti_group_updated");
        case 1504:
        case 1508: return Get("label_ui_chat_message_notify_2", {name});
        case 1507: return Get("label_ui_chat_message_notify_3", {name});
        case 1509:
        case 1510: return Get("label_ui_chat_message_notify_1", {name});
        default: return m.Content;
    }
}

// Takes elapsed seconds, not a date, and cuts off remainders: 59 is just now, 150 is 2 minutes,
// 3660 is 1 hour 1 minute and 90000 is 1 day. Negative values also count as just now.
ChatViewExt::IntervalParts ChatViewExt::GetIntervalParts(int32_t s) {
    if (s < 60) return {"label_ui_chat_justnow"};
    if (s < 3600) return {"label_ui_chat_min", 1, s / 60};
    // Days are tested before hours, so the lines below see 3600 to 86399 and h stays within 1 to
    // 23.
    if (s >= 86400) return {"label_ui_chat_day", 1, s / 86400};
    const int32_t h = s / 3600, r = s % 3600;
    // A remainder under a minute is dropped: 3659 gives the plain hour text, not an hour and 0
    // minutes.
    if (r >= 60) return {"label_ui_chat_hourmin", 2, h, r / 60};
    return {"label_ui_chat_hour", 1, h};
}

std::string ChatViewExt::FormatInterval(const IntervalParts& p) {
    using engine::Localization;
    // A null key gives an empty string. Otherwise count decides how many numbers are passed, so it
    // has to match the placeholders of the text.
    if (!p.key) return {};
    if (p.count == 0) return Localization::Get(p.key);
    if (p.count == 1) return Localization::Format(p.key, p.first);
    return Localization::Format(p.key, p.first, p.second);
}

std::string ChatViewExt::GetIntervalByStamp(int32_t s) { return FormatInterval(GetIntervalParts(s)); }

bool ChatViewExt::IsSupportMsgType(int32_t t) {
    switch (t) {
        case 101: case 110: case 114: case 1204: case 1501: case 1502: case 1504: case 1507: case 1508: case 1509:
        case 1510: return true;
        default: return false;
    }
}

// Narrower than IsSupportMsgType: these three are accepted there too, while the notice types such
// as 1204 and 1501 have no preview.
bool ChatViewExt::IsPreviewSupportMsgType(int32_t t) { return t == 101 || t == 110 || t == 114; }

std::string ChatViewExt::GetCardContent(const Kit::ChatCardElem& card) {
    if (card.ChatCardType == Kit::ChatCardType::BattleTeam) return "[战队邀请]";
    return "[Card-" + Kit::ChatContent::CardTypeName(card.ChatCardType) + "]";
}

std::optional<response::InviteData> ChatViewExt::GetInviteData(const Kit::MsgStruct& m) {
    // Having no content is an ordinary case and is not logged; content that is present but
    // unreadable is logged with the message id. The caller gets an empty result in both cases.
    if (m.OriginContent.empty()) return std::nullopt;
    std::string bytes;
    if (!engine::Base64::TryDecode(m.OriginContent, bytes)) {
        engine::Log::Warning("chat: invite data of " + m.ClientMsgID + " is not Base64");
        return std::nullopt;
    }
    response::CustomMsg custom;
    std::string error;
    // Valid Base64 may still hold other bytes, so parsing is a second check with its own warning.
    if (!protocol::ParseLenient(custom, bytes, &error)) {
        engine::Log::Warning("chat: invite data of " + m.ClientMsgID + " is not a CustomMsg: " + error);
        return std::nullopt;
    }
    // An invitation needs both the type and the invitation member of the oneof.
    if (custom.customtype() != public_::CustomType_Group_Invite || !custom.has_invitedata()) return std::nullopt;
    return custom.invitedata();
}
