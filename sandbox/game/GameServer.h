#pragma once
// A local game server for tests and the main job: one game logic behind a WebSocket server and a
// KCP peer on 127.0.0.1 (ephemeral ports). It checks the handshake (WebSocket: "token",
// "platformID", "asv" query parameters, "appId" header and the "Basic-Info" cookie; KCP: the
// LoginInfo cookie), then pushes the launch messages ("game.login.check" with a scripted code,
// "game.config.sync", "UserDataSyncAll" with the user's record in MessagePack) and the server
// time (1004). Every 1003 event request is acknowledged with Resp{2008, operation}; a repeated
// operation is acted on once (a request without one, each time). Each user's UserData lives here; scenarios change it with typed
// code and the matching DataChangeItems go out in numbered 2001 pushes. Faults on command.
// Public calls are thread-safe.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "proto/general_proto_msg.pb.h"
#include "proto/protocol/dataSync.pb.h"

namespace Core::Model::Base {
struct UserData;
}

namespace sandbox {

class WsServer;
class KcpPeer;

class GameServer {
public:
    using UserData = Core::Model::Base::UserData;

    struct Faults {
        bool answerAcks = true;       // acknowledge 1003
        bool duplicateAcks = false;   // every ack sent twice
        bool ackNonHead = false;      // acks carry another operation instead
        bool timeWithoutValue = false;  // 1004 without its time part
        std::set<std::string> withhold;  // launch events not pushed
        bool repushOnReconnect = true;  // a later connection of a user gets the launch pushes again
        std::string closeAfterPush;     // drop the connection right after pushing this event (once)
        bool silentAfterClose = false;  // ...or leave it open and silent: nothing sent, nothing answered
        bool dropRequests = false;      // 1003 frames ignored: neither acted on nor acknowledged
        uint32_t ackDelayMs = 0;        // acks (and other answers) sent this much later
        uint32_t pushDelayMs = 0;       // pushes (launch, changes, raw frames) sent this much later
        // At the next request of this event the user's connections drop, then it is acted on
        // (its pushes kept for the pulls) and never acknowledged (once).
        std::string dropBeforeAck;
    };

    // One handshake as the server saw it.
    struct Handshake {
        std::string transport;  // "ws" or "kcp"
        bool accepted = false;
        int32_t userId = 0;
        std::string token, platformId, asv, appId, basicInfo;
    };

    // The ports to listen on; 0 takes an ephemeral one.
    struct Ports {
        uint16_t ws = 0, kcp = 0;
    };
    GameServer() : GameServer(Ports{}) {}
    explicit GameServer(Ports ports);
    ~GameServer();
    GameServer(const GameServer&) = delete;
    GameServer& operator=(const GameServer&) = delete;

    std::string WsUrl() const;   // "ws://127.0.0.1:<port>/ws"
    std::string KcpUrl() const;  // "kcp://127.0.0.1:<port>"
    WsServer& Ws();
    KcpPeer& Kcp();

    // A token the account service issued for the user.
    void AcceptToken(const std::string& token, int32_t userId);
    // Consulted for a handshake token not given to AcceptToken: the user it belongs to, 0 for
    // none (e.g. the sandbox account service's UserIdOfToken). Called on a server thread; it
    // must not call back into this server.
    void SetTokenChecker(std::function<int32_t(const std::string& token)> checker);
    // Runs on each user's record when the server first makes it (a seeded world). Called with
    // the server's lock held; it must not call back into this server.
    void SetUserSetup(std::function<void(UserData&)> setup);
    void SetLoginCheckCode(int32_t code);
    // The "game.config.sync" data (an encoded ConfigSyncData); empty by default.
    void SetConfigSync(std::string data);
    void SetServerTime(int64_t seconds);
    int64_t ServerTime() const;
    void SetFaults(const Faults& faults);
    // One user's connection drops right after this event is next pushed to them (once); the
    // others' are untouched.
    void CloseAfterPush(int32_t userId, const std::string& event);
    // Runs `work` in the user's turn, where the handlers of the user's requests run one at a
    // time: what they change, `work` changes between them, never beside them. `work` may call
    // back into this server, but not AsUser.
    void AsUser(int32_t userId, const std::function<void()>& work);

    // Runs `change` on the user's record and pushes `items` (the same change as the client sees
    // it) in one numbered 2001 push of `event` to the user's open connections.
    void Change(int32_t userId, const std::function<void(UserData&)>& change,
                const std::vector<protocol::DataChangeItem>& items, const std::string& event = "game.data.change");
    // Pushes a whole "UserDataSyncAll" of the user's record now.
    void PushUserDataSyncAll(int32_t userId);
    // The MessagePack bytes of the user's record.
    std::vector<uint8_t> EncodeUser(int32_t userId);
    // A copy of the user's record (by MessagePack round trip).
    std::shared_ptr<UserData> User(int32_t userId);
    // Sends a raw frame to the user's open connections.
    void SendRaw(int32_t userId, const std::string& bytes);
    void DropAll();
    // A push that carries an error code (errCode) and its text, unsequenced.
    void Push(int32_t userId, const std::string& event, const std::string& data, int32_t errCode = 1,
              const std::string& errMsg = {});

    // Runs `change` on the user's record with the server's lock held, then pushes each message it
    // returns as the user's next numbered message. `change` must not call back into this server.
    void Update(int32_t userId, const std::function<std::vector<ws_proto::GeneralMsgData>(UserData&)>& change);

    // Pushes `message` as the user's next numbered message (kept for the reliable layer's pulls)
    // to the user's open connections. Returns its sequence id.
    uint32_t PushSequenced(int32_t userId, ws_proto::GeneralMsgData message);
    // Sends the user's kept numbered message `seqId` again, unchanged (a duplicate); false when
    // none is kept.
    bool Resend(int32_t userId, uint32_t seqId);
    // A returning player's client has had the user's numbered messages up to `delivered` from an
    // earlier run of this server: the numbering continues after it, as a real server's would.
    void ResumeNumbering(int32_t userId, uint32_t delivered);

    // Observations.
    std::vector<Handshake> Handshakes() const;
    std::vector<ws_proto::Req> EventRequests() const;  // 1003 as received, repeats included
    std::vector<ws_proto::Req> EventRequestsOf(int32_t userId) const;  // ... of one user
    std::vector<std::string> Acted() const;            // operations acted on, once each
    size_t AcksSent() const;
    size_t FramesReceived() const;
    size_t FramesSent() const;
    size_t OpenConnections() const;

    // Handlers called for each new event request (once per operation; each one without an operation), on a server thread in the
    // user's turn (see AsUser), in the order they were added; each ignores the events that are not
    // its own. Set replaces them all (nullptr: none), Add keeps the others, so several scenarios
    // can serve one server.
    using EventHandler = std::function<void(int32_t userId, const ws_proto::Req& req)>;
    void SetEventHandler(EventHandler handler);
    void AddEventHandler(EventHandler handler);
    // Messages pushed after the launch pushes of each login of a user (before the server time).
    // Called with the server's lock held; it must not call back into this server.
    void AddLaunchPush(std::function<std::vector<ws_proto::GeneralMsgData>(int32_t userId)> make);

    struct Impl;

private:
    std::shared_ptr<Impl> impl_;
};

}  // namespace sandbox
