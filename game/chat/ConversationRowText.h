#pragma once
// The texts of a conversation row: the latest message's preview with its mention prefix, its
// age, and the unread badge.
#include <cstdint>
#include <string>
#include <vector>

struct ConversationViewModel;

namespace ConversationRowText {

inline constexpr const char* kNoMessage = "--";
inline constexpr int32_t kPrivateConversation = 1;

// "--" without a latest message; else the mention prefix (by GroupAtType) and the message.
std::string Preview(const ConversationViewModel& model);
// Empty without a latest message; else the age label of now − send time (whole seconds).
std::string Age(const ConversationViewModel& model, int64_t nowSeconds);
// Shown above 0; the count below 100, "99+" otherwise.
bool BadgeShown(const ConversationViewModel& model);
std::string Badge(int32_t unreadCount);

// The one-to-one conversations (type 1) of the stored list, in its order, as rows.
std::vector<ConversationViewModel> PrivateRows();

}  // namespace ConversationRowText
