/*
 * Holds each user's numbered topics and connections in memory and turns incoming frames into
 * pushes. OnFrame records a parsed frame, answers bounds and pull requests itself and passes other
 * events to the route registered for them. Outgoing frames go through SendRaw, where silence and
 * holding are applied, and reach the sinks of the user's connections. A recursive mutex guards the
 * state, so public methods can call one another and handlers or sinks can call back on the same
 * thread.
 */
#include "sandbox/social/SocialServer.h"

#include <algorithm>

namespace sandbox {

namespace {

constexpr int32_t kPushMsg = 2001;
constexpr int32_t kSendMsg = 1003;

// The match is exact and case-sensitive, so differing spellings such as "sendID" and "SendID" are
// listed separately.
bool IsIdentityField(const std::string& name) {
    return name == "OpUserID" || name == "FromUserID" || name == "OwnerUserID" || name == "sendID" || name == "SendID" ||
           name == "opUserID";
}

}  // namespace

SocialServer::SocialServer() {
    // The friend routes carry a CommID whose identity is checked.
    static const social_sdk_ws::AddFriendReq addFriend;
    static const social_sdk_ws::AddFriendResponseReq response;
    static const social_sdk_ws::DeleteFriendReq del;
    // The routes store bare pointers to these prototypes, which are static so that they outlive
    // the server. With a null handler a request that passes the identity check has no further
    // effect, until a later RegisterEvent replaces the route.
    RegisterEvent("friend.add", &addFriend, nullptr);
    RegisterEvent("friend.response", &response, nullptr);
    RegisterEvent("friend.delete", &del, nullptr);
    chat_ = std::make_unique<SocialChat>(*this);
    chat_->Install();
}

void SocialServer::AddToken(const std::string& token, const std::string& user) {
    std::lock_guard lock(mutex_);
    tokens_[token] = user;
}

void SocialServer::SetTokenChecker(std::function<int32_t(const std::string& token)> checker) {
    std::lock_guard lock(mutex_);
    tokenChecker_ = std::move(checker);
}

uint64_t SocialServer::Open(const Handshake& h, Sink sink) {
    std::string user;
    std::function<int32_t(const std::string&)> checker;
    {
        // The token is looked up under the lock, but the checker is only copied here and called
        // after the lock is released, so a slow account lookup does not block other calls.
        std::lock_guard lock(mutex_);
        auto it = tokens_.find(h.token);
        if (it != tokens_.end()) user = it->second;
        else checker = tokenChecker_;
    }
    if (user.empty() && checker && !h.token.empty()) {
        const int32_t id = checker(h.token);
        if (id > 0) user = std::to_string(id);
    }
    {
        std::lock_guard lock(mutex_);
        // An absent value refuses the connection, an empty one does not; only the cookie's content
        // is looked at. Ids start at 1, which leaves 0 free to mean refused.
        if (user.empty() || !h.platformID || !h.nacosGroup || !h.appId || !h.cookie ||
            h.cookie->find("Basic-Info=") == std::string::npos)
            return 0;
        uint64_t id = nextConnection_++;
        // The connection must be listed before PushBounds, since SendRaw finds sinks through this
        // map. The sink can therefore be called before Open has returned the id.
        connections_[id] = {user, std::move(sink)};
        PushBounds(user);
        chat_->OnOpened(user);
        if (OnOpened) OnOpened(user);
        return id;
    }
}

void SocialServer::Close(uint64_t connection) {
    std::lock_guard lock(mutex_);
    // Only the connection goes. Topics are keyed by user, so a later login finds its kept messages
    // and numbering again. An unknown id changes nothing.
    connections_.erase(connection);
}

std::optional<std::string> SocialServer::UserOf(uint64_t connection) const {
    std::lock_guard lock(mutex_);
    auto it = connections_.find(connection);
    if (it == connections_.end()) return std::nullopt;
    return it->second.first;
}

void SocialServer::RegisterEvent(const std::string& event, const google::protobuf::Message* prototype, Handler handler) {
    std::lock_guard lock(mutex_);
    routes_[event] = Route{prototype, std::move(handler)};
}

// Walks the message by reflection, so any registered type can be checked without code of its own.
// An empty identity field passes. With the request at depth 0, set submessages are entered down to
// depth 2.
bool SocialServer::IdentityMatches(const google::protobuf::Message& msg, const std::string& user, int depth) const {
    const auto* d = msg.GetDescriptor();
    const auto* r = msg.GetReflection();
    for (int i = 0; i < d->field_count(); ++i) {
        const auto* f = d->field(i);
        // The singular reflection getters used below must not be called on repeated fields.
        if (f->is_repeated()) continue;
        if (f->type() == google::protobuf::FieldDescriptor::TYPE_STRING && IsIdentityField(f->name())) {
            std::string v = r->GetString(msg, f);
            if (!v.empty() && v != user) return false;
        } else if (f->type() == google::protobuf::FieldDescriptor::TYPE_MESSAGE && depth < 2 && r->HasField(msg, f)) {
            if (!IdentityMatches(r->GetMessage(msg, f), user, depth + 1)) return false;
        }
    }
    return true;
}

void SocialServer::OnFrame(uint64_t connection, const std::string& bytes) {
    std::lock_guard lock(mutex_);
    auto conn = connections_.find(connection);
    if (conn == connections_.end()) return;
    // A copy, because a handler may close this connection and so erase the map entry while the
    // name is still in use.
    const std::string user = conn->second.first;
    social_sdk_ws::Req req;
    if (!req.ParseFromString(bytes)) {
        ++badFrames_;
        return;
    }
    // Recorded before any filtering, so Received also shows requests that are lost, refused or
    // have no route.
    received_.push_back({user, req});
    if (req.identifier() != kSendMsg || !req.has_sendmsgreq()) return;
    const social_sdk_ws::SendMsgReq& send = req.sendmsgreq();
    if (send.event() == "topic.get.seq") {
        social_sdk_ws::GetMsgMaxAndMinSeqReq ask;
        if (!ask.ParseFromString(send.data())) return;
        // A lost request uses up one count and gets no answer: after LoseNextBounds(2) the third
        // request is the first one answered.
        if (loseBounds_ > 0) {
            --loseBounds_;
            return;
        }
        AnswerBoundsLocked(user, {ask.topiclist().begin(), ask.topiclist().end()});
        return;
    }
    if (send.event() == "topic.upload") {
        social_sdk_ws::PullMsgBySeqListReq pull;
        if (!pull.ParseFromString(send.data())) return;
        if (losePulls_ > 0) {
            --losePulls_;
            return;
        }
        AnswerPullLocked(user, pull);
        return;
    }
    auto route = routes_.find(send.event());
    if (route == routes_.end()) return;
    if (route->second.prototype) {
        // New() makes an empty message of the prototype's type; the shared prototype itself is
        // never written to.
        std::unique_ptr<google::protobuf::Message> msg(route->second.prototype->New());
        if (!msg->ParseFromString(send.data()) || !IdentityMatches(*msg, user, 0)) {
            // Data that does not parse gets the same 400 as a foreign identity, and the handler is
            // not run.
            PushUnsequenced(user, send.topic(), send.event(), {}, 400);
            return;
        }
    }
    if (route->second.handler) route->second.handler(*this, user, send);
}

std::string SocialServer::PushFrame(const social_sdk_ws::GeneralMsgData& msg) const {
    social_sdk_ws::Resp resp;
    resp.set_identifier(kPushMsg);
    *resp.mutable_pushdata() = msg;
    return resp.SerializeAsString();
}

uint32_t SocialServer::Push(const std::string& user, int32_t topic, const std::string& event, const std::string& data,
                            bool send) {
    std::lock_guard lock(mutex_);
    Topic& t = topics_[user][topic];
    // The number is taken even when nothing is sent, so an unsent push leaves a gap that the
    // client can detect and pull.
    uint32_t seq = ++t.maxSeq;
    social_sdk_ws::GeneralMsgData& msg = t.kept[seq];
    msg.set_event(event);
    msg.set_topic(social_sdk_ws::TopicType(topic));
    msg.set_seqid(seq);
    msg.set_data(data);
    if (send) SendRaw(user, PushFrame(msg));
    return seq;
}

void SocialServer::PushUnsequenced(const std::string& user, int32_t topic, const std::string& event,
                                   const std::string& data, int32_t errCode) {
    std::lock_guard lock(mutex_);
    social_sdk_ws::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_topic(social_sdk_ws::TopicType(topic));
    msg.set_data(data);
    msg.set_errcode(errCode);
    SendRaw(user, PushFrame(msg));
}

void SocialServer::SetMinSeq(const std::string& user, int32_t topic, uint32_t minSeq) {
    std::lock_guard lock(mutex_);
    Topic& t = topics_[user][topic];
    t.minSeq = minSeq;
    // Raising maxSeq keeps later ids above the trimmed range. With maxSeq 3, SetMinSeq(10) makes
    // the next push 11; with messages 1 to 5 kept, SetMinSeq(3) leaves 4 and 5 and the next push
    // is 6.
    t.maxSeq = std::max(t.maxSeq, minSeq);
    t.kept.erase(t.kept.begin(), t.kept.upper_bound(minSeq));
}

void SocialServer::SetNeedSync(const std::string& user, int32_t topic, uint32_t lastSeqId) {
    std::lock_guard lock(mutex_);
    topics_[user][topic].needSync = lastSeqId;
}

uint32_t SocialServer::MaxSeq(const std::string& user, int32_t topic) const {
    std::lock_guard lock(mutex_);
    auto u = topics_.find(user);
    if (u == topics_.end()) return 0;
    auto t = u->second.find(topic);
    return t == u->second.end() ? 0 : t->second.maxSeq;
}

void SocialServer::Resend(const std::string& user, int32_t topic, uint32_t seq) {
    std::lock_guard lock(mutex_);
    auto& kept = topics_[user][topic].kept;
    auto it = kept.find(seq);
    // An id that was trimmed or never given out sends nothing.
    if (it != kept.end()) SendRaw(user, PushFrame(it->second));
}

void SocialServer::PushBounds(const std::string& user) {
    std::lock_guard lock(mutex_);
    std::vector<int32_t> all;
    for (const auto& [topic, t] : topics_[user]) all.push_back(topic);
    AnswerBoundsLocked(user, all);
}

// Caller holds the lock. An empty `asked` means all the user's topics; a user without topics still
// gets a push, with an empty map.
void SocialServer::AnswerBoundsLocked(const std::string& user, const std::vector<int32_t>& asked) {
    auto& topics = topics_[user];
    std::vector<int32_t> list = asked;
    if (list.empty())
        for (const auto& [topic, t] : topics) list.push_back(topic);
    social_sdk_ws::PushMinAndMaxReq push;
    push.set_userid(user);
    auto* map = push.mutable_data()->mutable_convmaxandminseq();
    for (int32_t topic : list) {
        // A topic asked for but not seen before is created here and reported as 0 and 0.
        const Topic& t = topics[topic];
        auto& entry = (*map)[topic];
        entry.set_maxseq(t.maxSeq);
        entry.set_minseq(t.minSeq);
    }
    social_sdk_ws::GeneralMsgData msg;
    msg.set_event("topic.get.seq");
    push.SerializeToString(msg.mutable_data());
    SendRaw(user, PushFrame(msg));
}

void SocialServer::AnswerPullLocked(const std::string& user, const social_sdk_ws::PullMsgBySeqListReq& pull) {
    auto& topics = topics_[user];
    social_sdk_ws::PullMsgBySeqListResp answer;
    std::vector<int32_t> keys;
    for (const auto& entry : pull.topicseqlist()) keys.push_back(entry.first);
    // The iteration order of a protobuf map is unspecified; sorting makes the topics be handled in
    // a fixed order.
    std::sort(keys.begin(), keys.end());
    for (int32_t topic : keys) {
        Topic& t = topics[topic];
        auto& list = (*answer.mutable_topicmsgdatalist())[topic];
        if (t.needSync) {
            list.set_needsync(1);
            list.set_lastseqid(*t.needSync);
            // Cleared once used, so the next pull of this topic gets messages again.
            t.needSync.reset();
            continue;
        }
        for (uint32_t id : pull.topicseqlist().at(topic).seqlist()) {
            // Ids no longer kept are left out, so the answer can hold fewer messages than were
            // asked for.
            auto it = t.kept.find(id);
            if (it != t.kept.end()) *list.add_msgdatalist() = it->second;
        }
    }
    social_sdk_ws::GeneralMsgData msg;
    msg.set_event("topic.upload");
    answer.SerializeToString(msg.mutable_data());
    SendRaw(user, PushFrame(msg));
}

void SocialServer::PushBatch(const std::string& user, int32_t topic, uint32_t count, uint32_t window, uint32_t seed,
                             const std::set<uint32_t>& unsent) {
    // Held for the whole batch, so no other thread's push can take a number in between.
    std::lock_guard lock(mutex_);
    std::vector<uint32_t> ids;
    for (uint32_t i = 0; i < count; ++i) ids.push_back(Push(user, topic, "e", {}, false));
    // Each block of `window` ids is shuffled on its own, the last one cut to what is left: ids 1
    // to 5 with window 2 give the blocks 1-2, 3-4 and 5. The test also keeps out window 0, with
    // which the loop would not advance.
    if (window > 1) {
        std::mt19937 rng(seed);
        for (size_t at = 0; at < ids.size(); at += window)
            std::shuffle(ids.begin() + long(at), ids.begin() + long(std::min(ids.size(), at + window)), rng);
    }
    for (uint32_t id : ids)
        if (!unsent.count(id)) Resend(user, topic, id);
}

void SocialServer::Hold(bool hold) {
    std::lock_guard lock(mutex_);
    hold_ = hold;
}

void SocialServer::Release() {
    std::lock_guard lock(mutex_);
    auto frames = std::move(held_);
    held_.clear();
    bool hold = hold_;
    // Holding is switched off for the loop, or SendRaw would put the frames straight back into
    // held_. The earlier setting is then restored, so frames sent after Release wait again if
    // holding was on.
    hold_ = false;
    for (auto& [user, bytes] : frames) SendRaw(user, bytes);
    hold_ = hold;
}

void SocialServer::LoseNextPulls(int n) {
    std::lock_guard lock(mutex_);
    losePulls_ = n;
}

void SocialServer::LoseNextBounds(int n) {
    std::lock_guard lock(mutex_);
    loseBounds_ = n;
}

void SocialServer::SetSilent(bool silent) {
    std::lock_guard lock(mutex_);
    silent_ = silent;
}

void SocialServer::SendRaw(const std::string& user, const std::string& bytes) {
    std::lock_guard lock(mutex_);
    // Tested before holding, so a frame sent while silent is discarded and not queued for Release.
    if (silent_) return;
    if (hold_) {
        held_.emplace_back(user, bytes);
        return;
    }
    // Each of the user's connections gets the frame. With none open it is gone, though a numbered
    // message can still be pulled from its topic.
    for (auto& [id, conn] : connections_)
        if (conn.first == user && conn.second) conn.second(bytes);
}

std::vector<SocialServer::Recorded> SocialServer::Received() const {
    std::lock_guard lock(mutex_);
    return received_;
}

size_t SocialServer::BadFrameCount() const {
    std::lock_guard lock(mutex_);
    return badFrames_;
}

}  // namespace sandbox
