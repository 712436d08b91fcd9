/*
 * Answers the chat and conversation requests of a sandbox user from state held in memory. Install
 * ties each event name to a handler; a sent message passes through a check, a scripted code, the
 * reply, deduplication and the log before it is delivered to its receivers. Delivery also updates
 * each receiver's conversation record, which the field update, delete and login sync paths read
 * and change. The public setters and getters lock the server's mutex, while the event handlers and
 * OnOpened take no lock themselves and work on the same members, so they need to run with that
 * lock already held.
 */
#include "sandbox/social/SocialChat.h"

#include <algorithm>
#include <mutex>

#include "sandbox/social/SocialServer.h"

namespace sandbox {

namespace sw = social_sdk_ws;

namespace {
constexpr int32_t kTopicChat = 3;
constexpr int32_t kTopicConversation = 10;
constexpr int32_t kTopicWorld = 13;
constexpr int32_t kRevoke = 111;

bool IsGroupType(int32_t t) { return t == 2 || t == 5 || t == 6 || t == 8; }

// The fixed translations of the sandbox; anything else comes back tagged with the language.
std::string Translate(const std::string& text, const std::string& lang) {
    // Only the text is looked up, so the target language plays no part in a hit: "danke" gives
    // "thanks" for every language, while "foo" with language "de" gives "[de] foo". The match is
    // exact, including case.
    static const std::map<std::string, std::string> dictionary = {
        {"hallo", "hello"}, {"bonjour", "hello"}, {"danke", "thanks"}, {"hola", "hello"}};
    auto it = dictionary.find(text);
    return it != dictionary.end() ? it->second : "[" + lang + "] " + text;
}
}  // namespace

SocialChat::SocialChat(SocialServer& server) : server_(server) {}

void SocialChat::Install() {
    // These empty messages are passed by address, so they are static to stay valid after Install
    // returns. The handlers capture this, which means the object has to stay alive and in place
    // for as long as the server can call them.
    static const sw::MsgData msgData;
    static const sw::ModifyConversationFieldReq fieldUpdate;
    static const sw::DelConversationReq del;
    server_.RegisterEvent("chat.send", &msgData, [this](SocialServer&, const std::string& u, const sw::SendMsgReq& r) { OnSend(u, r); });
    server_.RegisterEvent("chat.pull.history", nullptr,
                          [this](SocialServer&, const std::string& u, const sw::SendMsgReq& r) { OnHistory(u, r); });
    server_.RegisterEvent("chat.msg.translate", nullptr,
                          [this](SocialServer&, const std::string& u, const sw::SendMsgReq& r) { OnTranslate(u, r); });
    server_.RegisterEvent("conv.field.update", &fieldUpdate,
                          [this](SocialServer&, const std::string& u, const sw::SendMsgReq& r) { OnFieldUpdate(u, r); });
    server_.RegisterEvent("conv.delete", &del, [this](SocialServer&, const std::string& u, const sw::SendMsgReq& r) { OnDelete(u, r); });
}

// Replaces whatever is left of an earlier script; codes are not appended to it.
void SocialChat::ScriptReplies(std::deque<std::optional<int32_t>> codes) {
    std::lock_guard lock(server_.Mutex());
    replies_ = std::move(codes);
}

void SocialChat::SetOptions(std::map<std::string, bool> options) {
    std::lock_guard lock(server_.Mutex());
    options_ = std::move(options);
}

void SocialChat::SetGroupMembers(const std::string& groupId, std::vector<std::string> members) {
    std::lock_guard lock(server_.Mutex());
    groups_[groupId] = std::move(members);
}

// Sets the counter, it does not add to it: calling with 2 and then 1 leaves one push to drop.
void SocialChat::DropNextPushes(const std::string& user, int n) {
    std::lock_guard lock(server_.Mutex());
    drops_[user] = n;
}

void SocialChat::DuplicateNextPushes(const std::string& user, int n) {
    std::lock_guard lock(server_.Mutex());
    duplicates_[user] = n;
}

std::vector<sw::MsgData> SocialChat::Log() const {
    std::lock_guard lock(server_.Mutex());
    return log_;
}

size_t SocialChat::AcceptedCount(const std::string& clientMsgId) const {
    std::lock_guard lock(server_.Mutex());
    auto it = acceptCount_.find(clientMsgId);
    return it == acceptCount_.end() ? 0 : it->second;
}

std::string SocialChat::ConvId(const std::string& source, int32_t t) {
    if (t == 1) return "single_" + source;
    if (IsGroupType(t)) return "group_" + source;
    if (t == 3) return "super_group_" + source;
    if (t == 4) return "notification_" + source;
    return {};
}

// The sender comes first and appears once, even in a chat with oneself or when the group's member
// list names the sender too. A group without a stored member list yields just the sender, who then
// still gets the echo.
std::vector<std::string> SocialChat::Receivers(const sw::MsgData& msg) const {
    std::vector<std::string> users{msg.sendid()};
    if (msg.sessiontype() == 1) {
        if (msg.recvid() != msg.sendid()) users.push_back(msg.recvid());
    } else if (auto it = groups_.find(msg.groupid()); it != groups_.end()) {
        for (const std::string& m : it->second)
            if (m != msg.sendid()) users.push_back(m);
    }
    return users;
}

// Drops are used up before duplicates, and a dropped push does not consume a duplicate. With two
// drops and one duplicate set, the first two messages are numbered but not sent and the third goes
// out twice.
void SocialChat::Deliver(const std::string& user, int32_t topic, const sw::MsgData& msg) {
    const std::string data = msg.SerializeAsString();
    int& drop = drops_[user];
    if (drop > 0) {
        --drop;
        server_.Push(user, topic, "im.msg.receive", data, false);
        return;
    }
    uint32_t seq = server_.Push(user, topic, "im.msg.receive", data, true);
    int& dup = duplicates_[user];
    if (dup > 0) {
        --dup;
        // The second copy is requested by the number the first one got, instead of being pushed as
        // a new message with a new number.
        server_.Resend(user, topic, seq);
    }
}

void SocialChat::TouchConversation(const std::string& owner, const sw::MsgData& msg) {
    const bool own = msg.sendid() == owner;
    // In a one-to-one chat each side files the record under the other person. When 1 writes to 2,
    // user 1 gets "single_2" and user 2 gets "single_1"; group chats use the same group id for
    // everyone.
    const std::string source = msg.sessiontype() == 1 ? (own ? msg.recvid() : msg.sendid()) : msg.groupid();
    const std::string id = ConvId(source, msg.sessiontype());
    if (id.empty()) return;
    auto& c = conversations_[owner][id];
    // An empty id marks a record that operator[] has just created, so this also rebuilds a
    // conversation the user deleted earlier, starting from an unread count of zero.
    if (c.conversationid().empty()) {
        c.set_conversationid(id);
        c.set_owneruserid(owner);
        c.set_conversationtype(msg.sessiontype());
        if (msg.sessiontype() == 1) c.set_userid(source);
        else c.set_groupid(source);
    }
    // A user's own messages do not count as unread, so only the receiving side goes up.
    if (!own) c.set_unreadcount(c.unreadcount() + 1);
}

void SocialChat::OnSend(const std::string& user, const sw::SendMsgReq& req) {
    sw::MsgData msg;
    msg.ParseFromString(req.data());
    if (sendCheck_) {
        // This runs before the script queue is touched, so a refused message leaves the next
        // scripted code for the message after it.
        if (const int32_t refusal = sendCheck_(user, msg); refusal != 0) {
            sw::MsgDataResp resp;
            resp.set_errcode(refusal);
            resp.set_clientmsgid(msg.clientmsgid());
            resp.set_sendtime(msg.sendtime());
            server_.PushUnsequenced(user, kTopicChat, "chat.send", resp.SerializeAsString());
            return;
        }
    }
    // Three outcomes share this variable: no value is silence, 0 or 1 is accepted, and other codes
    // are refusals. An exhausted script leaves the default 0.
    std::optional<int32_t> code = 0;
    if (!replies_.empty()) {
        code = replies_.front();
        replies_.pop_front();
    }
    if (code && *code == 0 && msg.contenttype() == kRevoke) {
        // Only the sender of a message may revoke it.
        auto original = std::find_if(log_.begin(), log_.end(), [&](const sw::MsgData& m) { return m.clientmsgid() == msg.content(); });
        // The content of a revoke is the clientMsgID of the message to take back. An id that is
        // not in the log is refused just like a message sent by somebody else.
        if (original == log_.end() || original->sendid() != user) code = 400;
    }
    // Silence: taken and delivered, but the sender hears nothing (no reply, no echo).
    const bool accepted = !code || *code == 0 || *code == 1;
    // The reply goes out before the echo below, and a resend of a known message is answered here
    // too, although it is not delivered again.
    if (code) {
        sw::MsgDataResp resp;
        resp.set_errcode(*code);
        resp.set_clientmsgid(msg.clientmsgid());
        resp.set_sendtime(msg.sendtime());
        if (accepted) resp.set_servermsgid("srv-" + msg.clientmsgid());
        server_.PushUnsequenced(user, kTopicChat, "chat.send", resp.SerializeAsString());
    }
    if (!accepted) return;
    // Counts accepted attempts, resends included. A message accepted three times has a count of 3
    // but a single entry in the log and a single delivery.
    ++acceptCount_[msg.clientmsgid()];
    if (!accepted_.insert(msg.clientmsgid()).second) return;  // a resend of a delivered message
    msg.set_servermsgid("srv-" + msg.clientmsgid());
    msg.clear_atuseridlist();
    // Scripted options overwrite those the client sent under the same key and leave its other keys
    // alone. This happens before the message is logged, so history returns the same options as the
    // echo.
    for (const auto& [k, v] : options_) (*msg.mutable_options())[k] = v;
    log_.push_back(msg);
    const int32_t topic = msg.sessiontype() == 8 ? kTopicWorld : kTopicChat;
    for (const std::string& receiver : Receivers(msg)) {
        // Under silence the sender is skipped before TouchConversation as well, so neither an echo
        // nor a conversation record appears on that side.
        if (!code && receiver == user) continue;
        TouchConversation(receiver, msg);
        Deliver(receiver, topic, msg);
    }
}

void SocialChat::OnHistory(const std::string& user, const sw::SendMsgReq& req) {
    sw::GetChatLogReq ask;
    if (!ask.ParseFromString(req.data())) return;
    // The pointers refer into log_ and stay valid because nothing is appended to the log while
    // this handler runs.
    std::vector<const sw::MsgData*> matching;
    for (const sw::MsgData& m : log_) {
        if (m.sessiontype() != ask.sessiontype()) continue;
        const bool inChat = ask.sessiontype() == 1
                                ? (m.sendid() == user && m.recvid() == ask.conversationid()) ||
                                      (m.sendid() == ask.conversationid() && m.recvid() == user)
                                : m.groupid() == ask.conversationid();
        if (inChat && (ask.lastmsgtime() <= 0 || m.sendtime() < ask.lastmsgtime())) matching.push_back(&m);
    }
    sw::GetChatLogResp resp;
    resp.mutable_commonresp()->set_errcode(0);
    // Keeps the newest kHistoryPage matches in log order. With 50 matches from is 30 and items 30
    // to 49 are sent; lastMsgTime is then the send time of item 30, and asking again with it
    // selects older messages only.
    size_t from = matching.size() > size_t(kHistoryPage) ? matching.size() - kHistoryPage : 0;
    for (size_t i = from; i < matching.size(); ++i) *resp.add_items() = *matching[i];
    if (!matching.empty()) resp.set_lastmsgtime(matching[from]->sendtime());
    server_.PushUnsequenced(user, kTopicChat, "chat.pull.history", resp.SerializeAsString());
}

void SocialChat::OnTranslate(const std::string& user, const sw::SendMsgReq& req) {
    sw::TranslateMsg ask;
    if (!ask.ParseFromString(req.data())) return;
    // The request itself is sent back with its text replaced, so its other fields return to the
    // client unchanged.
    ask.set_text(Translate(ask.text(), ask.targetlang()));
    server_.PushUnsequenced(user, kTopicChat, "chat.msg.translate", ask.SerializeAsString());
}

void SocialChat::OnFieldUpdate(const std::string& user, const sw::SendMsgReq& req) {
    sw::ModifyConversationFieldReq ask;
    ask.ParseFromString(req.data());
    sw::ModifyConversationFieldResp resp;
    const std::string& id = ask.conversation().conversationid();
    auto& stored = conversations_[user][id];
    // A conversation not known yet takes the whole record from the request, not just the one field
    // named by the field type.
    if (stored.conversationid().empty()) stored = ask.conversation();
    switch (ask.fieldtype()) {
        case 1: stored.set_recvmsgopt(ask.conversation().recvmsgopt()); break;
        case 2: stored.set_ispinned(ask.conversation().ispinned()); break;
        case 5: stored.set_groupattype(ask.conversation().groupattype()); break;
        // The unread count and the time of its update belong together and are stored as a pair.
        case 8:
            stored.set_unreadcount(ask.conversation().unreadcount());
            stored.set_updateunreadcounttime(ask.conversation().updateunreadcounttime());
            break;
        default: resp.mutable_commonresp()->set_errcode(400); break;
    }
    server_.PushUnsequenced(user, kTopicConversation, "conv.field.update", resp.SerializeAsString());
}

void SocialChat::OnDelete(const std::string& user, const sw::SendMsgReq& req) {
    sw::DelConversationReq ask;
    ask.ParseFromString(req.data());
    // Only the record goes; log_ is untouched, so the chat's history can still be pulled. Deleting
    // an unknown id changes nothing and gets the same answer.
    conversations_[user].erase(ask.conversationid());
    server_.PushUnsequenced(user, kTopicConversation, "conv.delete", sw::DelConversationResp().SerializeAsString());
}

void SocialChat::SetConversation(const std::string& user, const sw::Conversation& conversation) {
    std::lock_guard lock(server_.Mutex());
    conversations_[user][conversation.conversationid()] = conversation;
}

std::optional<sw::Conversation> SocialChat::ConversationOf(const std::string& user, const std::string& convId) const {
    std::lock_guard lock(server_.Mutex());
    auto u = conversations_.find(user);
    if (u == conversations_.end()) return std::nullopt;
    auto c = u->second.find(convId);
    if (c == u->second.end()) return std::nullopt;
    return c->second;
}

void SocialChat::NotifyConversation(const std::string& user, const sw::Conversation& conversation) {
    std::lock_guard lock(server_.Mutex());
    // The record is stored before the push, so ConversationOf already agrees with the tip when the
    // client reacts to it.
    conversations_[user][conversation.conversationid()] = conversation;
    sw::ConversationUpdateTips tips;
    *tips.mutable_conversation() = conversation;
    sw::TipsComm comm;
    comm.set_tipstype(1300);
    comm.set_detail(tips.SerializeAsString());
    server_.Push(user, kTopicConversation, "conversation.notification", comm.SerializeAsString());
}

void SocialChat::SetLoginSync(bool on) {
    std::lock_guard lock(server_.Mutex());
    loginSync_ = on;
}

void SocialChat::OnOpened(const std::string& user) {
    if (!loginSync_) return;
    sw::SyncConversationResp sync;
    // A user without conversations still gets a sync, with an empty list.
    for (const auto& [id, c] : conversations_[user]) *sync.add_conversationlist() = c;
    server_.Push(user, kTopicConversation, "topic.conversation.sync", sync.SerializeAsString());
}

void SocialChat::SetSendCheck(SendCheck check) {
    std::lock_guard lock(server_.Mutex());
    sendCheck_ = std::move(check);
}

}  // namespace sandbox
