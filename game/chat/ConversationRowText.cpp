/*
 * Turns a conversation's stored values into the short texts its list row shows, and collects the
 * private conversations as row models. An empty LatestMsg counts as no message for both the
 * preview and the age.
 */
#include "game/chat/ConversationRowText.h"

#include "social/framework/ChatViewExt.h"
#include "game/social/SocialViewModels.h"
#include "game/chat/ConversationViewModel.h"
#include "social/conversation/ConversationDBUtil.h"
#include "social/conversation/LocalConversation.h"

namespace ConversationRowText {

namespace {
const char* MentionPrefix(int32_t atType) {
    switch (atType) {
    case 1:
        return "<color=#ff0000>[chat_at_me]</color>";
    case 2:
        return "<color=#ff0000>[chat_at_all]</color>";
    case 3:
        return "<color=#ff0000>[chat_at_me][chat_at_all]</color>";
    default:
        return "";
    }
}
}  // namespace

std::string Preview(const ConversationViewModel& model) {
    if (model.LatestMsg.empty()) return kNoMessage;
    return MentionPrefix(model.GroupAtType) + model.LatestMsg;
}

std::string Age(const ConversationViewModel& model, int64_t nowSeconds) {
    if (model.LatestMsg.empty()) return {};
    // The send time is in milliseconds and is cut to whole seconds first: sent at 940500 and read
    // at 1000, the age is 1000 - 940 = 60 seconds.
    return ChatViewExt::GetIntervalByStamp(int32_t(nowSeconds - model.LatestMsgSendTime / 1000));
}

bool BadgeShown(const ConversationViewModel& model) { return model.UnreadCount > 0; }

// 99 gives "99" and 100 gives "99+". Zero would give "0", so BadgeShown decides whether the badge
// appears.
std::string Badge(int32_t unreadCount) { return unreadCount < 100 ? std::to_string(unreadCount) : "99+"; }

std::vector<ConversationViewModel> PrivateRows() {
    std::vector<ConversationViewModel> rows;
    for (const auto& conversation : Com::Vantor::SocialSdk::ConversationDBUtil::GetAllLocalConversationList())
        if (conversation.ConversationType == kPrivateConversation)
            rows.push_back(ConversationViewModels::FromConversation(conversation));
    return rows;
}

}  // namespace ConversationRowText
