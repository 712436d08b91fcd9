#pragma once
// The sandbox social service's chat and conversation side. "chat.send" is answered with a
// MsgDataResp (scripted codes, or silence), deduplicated by clientMsgID and, when accepted,
// echoed as numbered "im.msg.receive" pushes to the sender and the receivers (the peer, a
// group's members, topic 13 for the world channel) with scripted options; a revoke is accepted
// only from the original sender. "chat.pull.history" pages the kept log by lastMsgTime;
// "chat.msg.translate" answers from a fixed dictionary. Conversations are kept per user:
// "conv.field.update" and "conv.delete" change them, a login pushes "topic.conversation.sync",
// NotifyConversation pushes a 1300 tip. Thread-safe (under the server's lock).
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "proto/social_proto_msg.pb.h"

namespace sandbox {

class SocialServer;

class SocialChat {
public:
    static constexpr int32_t kHistoryPage = 20;

    explicit SocialChat(SocialServer& server);
    void Install();

    // The next replies to "chat.send", in order; later ones answer 0. None is silence: the
    // message is taken and delivered, but its sender gets neither reply nor echo.
    void ScriptReplies(std::deque<std::optional<int32_t>> codes);
    // Options put on every echo from now on.
    void SetOptions(std::map<std::string, bool> options);
    // The members of a group (group types, the world channel among them).
    void SetGroupMembers(const std::string& groupId, std::vector<std::string> members);
    // The next n chat pushes to the user are numbered and kept but not sent; the next n are sent
    // twice.
    void DropNextPushes(const std::string& user, int n);
    void DuplicateNextPushes(const std::string& user, int n);
    // Sends the user a 1300 tip with the conversation as the service has it.
    void NotifyConversation(const std::string& user, const social_sdk_ws::Conversation& conversation);
    void SetConversation(const std::string& user, const social_sdk_ws::Conversation& conversation);
    std::optional<social_sdk_ws::Conversation> ConversationOf(const std::string& user, const std::string& convId) const;
    // Every accepted message, in order.
    std::vector<social_sdk_ws::MsgData> Log() const;
    size_t AcceptedCount(const std::string& clientMsgId) const;

    // Whether an opened connection gets "topic.conversation.sync" (off: the other suites count
    // every push).
    void SetLoginSync(bool on);
    // Called by the server when a user's connection opens.
    void OnOpened(const std::string& user);

    // Judges each "chat.send" before anything else: a non-zero code is the reply's errCode and
    // the message is neither taken nor echoed (a scripted reply is not used up).
    using SendCheck = std::function<int32_t(const std::string& user, const social_sdk_ws::MsgData& msg)>;
    void SetSendCheck(SendCheck check);

private:
    void OnSend(const std::string& user, const social_sdk_ws::SendMsgReq& req);
    void OnHistory(const std::string& user, const social_sdk_ws::SendMsgReq& req);
    void OnTranslate(const std::string& user, const social_sdk_ws::SendMsgReq& req);
    void OnFieldUpdate(const std::string& user, const social_sdk_ws::SendMsgReq& req);
    void OnDelete(const std::string& user, const social_sdk_ws::SendMsgReq& req);
    void Deliver(const std::string& user, int32_t topic, const social_sdk_ws::MsgData& msg);
    void TouchConversation(const std::string& owner, const social_sdk_ws::MsgData& msg);
    std::vector<std::string> Receivers(const social_sdk_ws::MsgData& msg) const;
    static std::string ConvId(const std::string& source, int32_t sessionType);

    SocialServer& server_;
    std::deque<std::optional<int32_t>> replies_;
    std::map<std::string, bool> options_;
    std::map<std::string, std::vector<std::string>> groups_;
    bool loginSync_ = false;
    std::map<std::string, int> drops_, duplicates_;
    std::vector<social_sdk_ws::MsgData> log_;
    std::set<std::string> accepted_;
    std::map<std::string, size_t> acceptCount_;
    std::map<std::string, std::map<std::string, social_sdk_ws::Conversation>> conversations_;  // user -> id -> record
    SendCheck sendCheck_;
};

}  // namespace sandbox
