#pragma once
// The mute switches of the world channel and the clan chat: a switch is on (1) while its
// conversation receives notifications. A press stores the toggled receive option through the
// conversation service; a conversation never stored keeps its switch on and stores nothing.
#include <cstdint>
#include <optional>
#include <string>

namespace Com::Vantor::SocialSdk {
struct LocalConversation;
}

class ChatMuteSettingDialog {
public:
    static constexpr int32_t kWorldSession = 8;
    static constexpr int32_t kClanSession = 5;

    static std::optional<Com::Vantor::SocialSdk::LocalConversation> ConversationOf(const std::string& sourceId,
                                                                                   int32_t sessionType);
    static std::optional<Com::Vantor::SocialSdk::LocalConversation> WorldConversation();
    // None without a joined clan.
    static std::optional<Com::Vantor::SocialSdk::LocalConversation> ClanConversation();
    // 1 without a conversation or while its option is 0; 0 otherwise.
    static int SwitchValue(const std::optional<Com::Vantor::SocialSdk::LocalConversation>& conversation);
    // The new receive option (2 from 0, else 0), stored; 0 (the switch stays on) and nothing
    // stored without a conversation.
    static int32_t ToggleMute(const std::optional<Com::Vantor::SocialSdk::LocalConversation>& conversation);
    // The switch's value after a press with that new option.
    static int SwitchTarget(int32_t newOption) { return newOption != 0 ? 0 : 1; }
};
