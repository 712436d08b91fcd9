#pragma once
// A local stand-in of the social service, speaking social_sdk_ws Req/Resp frames. The service
// logic is independent of the transport: a connection is opened with the handshake values it
// sent, frames go in through OnFrame and come out through the connection's sink (the WebSocket
// front or a test). Per user and topic, pushes are numbered 1, 2, 3..., kept, and trimmed at
// and below the topic's minSeq (the highest id no longer held). On open the user's bounds are
// pushed as "topic.get.seq"; "topic.get.seq" and "topic.upload" requests are answered as pushes.
// A request whose identity fields (OpUserID, FromUserID, OwnerUserID, SendID) name another user
// than the connection's gets errCode 400 and has no effect. Commands reshape what is sent.
// Public calls are thread-safe.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "proto/social_proto_msg.pb.h"
#include "sandbox/social/SocialChat.h"

namespace sandbox {

class SocialServer {
public:
    using Sink = std::function<void(const std::string& bytes)>;
    // An event handler: the connection's user and the request; returns the frames to push to
    // that user (each becomes a push of the request's event unless it names its own).
    using Handler = std::function<void(SocialServer&, const std::string& user, const social_sdk_ws::SendMsgReq&)>;

    struct Handshake {
        std::string token;
        std::optional<std::string> platformID;
        std::optional<std::string> nacosGroup;
        std::optional<std::string> appId;
        std::optional<std::string> cookie;  // the whole "Cookie" header
    };
    struct Recorded {
        std::string user;
        social_sdk_ws::Req req;
    };

    SocialServer();

    // Called with the user of each new connection, after its bounds (the login syncs).
    std::function<void(const std::string& user)> OnOpened;

    // A fixed token and the user it stands for (tests without an account service).
    void AddToken(const std::string& token, const std::string& user);
    // Asks the account service for the user id of a token not added by AddToken (0: unknown).
    // Called without this server's lock held.
    void SetTokenChecker(std::function<int32_t(const std::string& token)> checker);
    // The connection's id, or 0 when refused (403: unknown token, a missing value).
    uint64_t Open(const Handshake& handshake, Sink sink);
    void Close(uint64_t connection);
    std::optional<std::string> UserOf(uint64_t connection) const;

    void OnFrame(uint64_t connection, const std::string& bytes);

    // Handler and message type of an event; the type's identity fields are checked.
    void RegisterEvent(const std::string& event, const google::protobuf::Message* prototype, Handler handler);

    // Numbers a message of the user's topic and keeps it; sends it to the user's connections
    // when `send`. Returns its id.
    uint32_t Push(const std::string& user, int32_t topic, const std::string& event, const std::string& data = {},
                  bool send = true);
    // An unnumbered push (seqId 0) of an event, optionally with errCode.
    void PushUnsequenced(const std::string& user, int32_t topic, const std::string& event, const std::string& data,
                         int32_t errCode = 0);
    void SetMinSeq(const std::string& user, int32_t topic, uint32_t minSeq);
    // The next pull of the topic is answered with needSync 1 and this lastSeqId.
    void SetNeedSync(const std::string& user, int32_t topic, uint32_t lastSeqId);
    uint32_t MaxSeq(const std::string& user, int32_t topic) const;
    // Resends a kept message as a push (a duplicate, or one held back).
    void Resend(const std::string& user, int32_t topic, uint32_t seq);
    // Pushes the user's bounds of all topics ("topic.get.seq").
    void PushBounds(const std::string& user);

    // Commands.
    // `count` new messages of the user's topic, sent shuffled within windows of `window` (0: in
    // order); ids in `unsent` are kept but not sent (dropped pushes).
    void PushBatch(const std::string& user, int32_t topic, uint32_t count, uint32_t window, uint32_t seed,
                   const std::set<uint32_t>& unsent = {});
    // While held, frames to users wait (delayed pushes); Release sends them in order.
    void Hold(bool hold);
    void Release();
    void LoseNextPulls(int n);
    void LoseNextBounds(int n);
    void SendRaw(const std::string& user, const std::string& bytes);
    // While silent nothing is sent (requests are still recorded and applied).
    void SetSilent(bool silent);

    // The chat and conversation routes.
    SocialChat& Chat() { return *chat_; }
    std::recursive_mutex& Mutex() const { return mutex_; }

    std::vector<Recorded> Received() const;
    size_t BadFrameCount() const;

private:
    struct Topic {
        uint32_t maxSeq = 0;
        uint32_t minSeq = 0;
        std::map<uint32_t, social_sdk_ws::GeneralMsgData> kept;
        std::optional<uint32_t> needSync;
    };
    struct Route {
        const google::protobuf::Message* prototype = nullptr;
        Handler handler;
    };

    std::string PushFrame(const social_sdk_ws::GeneralMsgData& msg) const;
    void AnswerBoundsLocked(const std::string& user, const std::vector<int32_t>& topics);
    void AnswerPullLocked(const std::string& user, const social_sdk_ws::PullMsgBySeqListReq& pull);
    bool IdentityMatches(const google::protobuf::Message& msg, const std::string& user, int depth) const;

    mutable std::recursive_mutex mutex_;
    std::map<std::string, std::string> tokens_;
    std::function<int32_t(const std::string&)> tokenChecker_;
    std::map<uint64_t, std::pair<std::string, Sink>> connections_;
    uint64_t nextConnection_ = 1;
    std::map<std::string, std::map<int32_t, Topic>> topics_;
    std::map<std::string, Route> routes_;
    std::vector<Recorded> received_;
    size_t badFrames_ = 0;
    int losePulls_ = 0;
    int loseBounds_ = 0;
    bool silent_ = false;
    bool hold_ = false;
    std::vector<std::pair<std::string, std::string>> held_;
    std::unique_ptr<SocialChat> chat_;
};

}  // namespace sandbox
