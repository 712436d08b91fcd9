#pragma once
// The four tabs of the chat dialog: the conversation type each lists and its unread red-dot key.
#include <array>
#include <cstdint>
#include <string_view>

#include "social/sdk/SocialSdk.h"

enum class ChatTab : int32_t { World = 0, Club = 1, PrivateChat = 2, Tip = 3 };

struct ChatTabInfo {
    int32_t sessionType = 0;
    std::string_view redDotKey;

    static const ChatTabInfo& Of(ChatTab tab) {
        using Sdk = Com::Vantor::SocialSdk::SocialSdk;
        static constexpr std::array<ChatTabInfo, 4> kTabs{{
            {8, Sdk::RedDotKey_WorldChat},
            {5, Sdk::RedDotKey_ClanChat},
            {1, Sdk::RedDotKey_PrivateChat},
            {4, ""},
        }};
        return kTabs[size_t(tab)];
    }
};
