#pragma once
// What the game calls to send chat: text, mention and quote messages, order-help requests,
// revokes and battle-team cards, each set up alike and sent through one ChatHandler.
#include <cstdint>
#include <memory>
#include <string>

#include "social/chat/MsgStruct.h"

namespace Com::Vantor::SocialSdk {

class ChatHandler;
struct LocalGroup;

class ChatIntegration {
public:
    explicit ChatIntegration(ChatHandler* chat) : chat(chat) {}
    ChatHandler* Handler() const { return chat; }

    // Text (101), mention (106: the quote rides inside the mention element) or quote (114).
    void SendNormalMessage(MsgStruct& msgStruct, const std::string& sourceId, int32_t sessionType);
    void SendOrderHelpMessage(MsgStruct& msgStruct, const std::string& sourceId, int32_t sessionType,
                              const std::string& content);
    void SendRevokeMsg(const std::string& revokeMsgId, const std::string& sourceId, int32_t sessionType);
    void SendShareBattleTeamMessage(const LocalGroup& localTeam, const std::string& sourceId, int32_t sessionType);
    // Local only; nothing is sent.
    void DeleteMsg(const std::string& clientMsgId);

    // Session, target, times (server seconds x 1000), status 1, sender, a new id, origin 100,
    // platform 2.
    static void BasicSetupMsg(MsgStruct& msgStruct, const std::string& sourceId, int32_t sessionType);
    static std::shared_ptr<MsgStruct> CreateBasicMsgModel(int32_t contentType, const std::string& sourceId, int32_t sessionType);

private:
    ChatHandler* chat;
};

class ChatCardHandler {
public:
    // BattleTeam with Details {"group" : "<Base64 of the team as a GroupInfo>"}.
    static std::shared_ptr<ChatCardElem> CreateBattleTeamChatCard(const LocalGroup& localGroup);
};

}  // namespace Com::Vantor::SocialSdk
