/*
 * Runs a game server in the process, speaking one protobuf envelope protocol over WebSocket and
 * KCP. A handshake on either transport is recorded and checked, then becomes a Link tied to a
 * user, who gets the launch pushes and the server time. Requests from both transports meet in
 * OnReq, which records and acknowledges them, answers sequence queries, and runs the event
 * handlers once per operation. The setters and push methods work on the same Impl state under one
 * mutex, while request handlers run outside it in a per-user turn. Callbacks that build data under
 * the mutex must not call back into the server.
 */
#include "sandbox/game/GameServer.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <queue>
#include <span>
#include <thread>

#include "data/datasync/DataSyncStartup.h"
#include "engine/msgpack/MessagePackSerializer.h"
#include "engine/web/UrlEncoding.h"
#include "model/UserData.h"
#include "model/UserDataFormatters.h"
#include "proto/game/response.pb.h"
#include "proto/protocol/kcp.pb.h"
#include "protocol/envelope/IdentifierConst.h"
#include "protocol/formatters/GeneratedResolver.h"
#include "sandbox/kcp/KcpPeer.h"
#include "sandbox/ws/WsServer.h"

namespace sandbox {

using Vantor::server_message_process::Core::IdentifierConst;

namespace {
// Identifier of the envelope that acknowledges a SendMsg request.
constexpr int32_t kAck = 2008;
// The one topic whose pushes are numbered and kept; sequence queries about other topics get zero
// or an empty list.
constexpr int32_t kUserTopic = 1;

// Splits "a=1&b=2&c" into {a:1, b:2}: a piece without '=' is skipped, and a repeated key keeps its
// last value. Splitting comes before unescaping, so an escaped '&' or '=' stays part of its key or
// value.
std::map<std::string, std::string> ParseQuery(const std::string& query) {
    std::map<std::string, std::string> out;
    size_t pos = 0;
    // An '&' at the end leaves pos equal to the size, which substr still accepts; the empty piece
    // is skipped and the loop breaks.
    while (pos <= query.size() && !query.empty()) {
        size_t amp = query.find('&', pos);
        std::string piece = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
        size_t eq = piece.find('=');
        if (eq != std::string::npos) out[engine::Url::Unescape(piece.substr(0, eq))] = engine::Url::Unescape(piece.substr(eq + 1));
        if (amp == std::string::npos) break;
        pos = amp + 1;
    }
    return out;
}
// Runs actions at their due time on a thread of its own, in due order (equal times in order of
// scheduling). Stops at destruction; actions not yet due are dropped.
class Delayer {
public:
    using Clock = std::chrono::steady_clock;
    Delayer() : thread_([this] { Run(); }) {}
    // Waits for an action already running, so the thread that destroys this must not hold a lock
    // that an action needs.
    ~Delayer() {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        wake_.notify_all();
        thread_.join();
    }
    void After(uint32_t ms, std::function<void()> action) {
        {
            std::lock_guard lock(mutex_);
            queue_.push({Clock::now() + std::chrono::milliseconds(ms), next_++, std::move(action)});
        }
        wake_.notify_all();
    }

private:
    // One scheduled action; order is the scheduling number that settles equal due times.
    struct Item {
        Clock::time_point due;
        uint64_t order;
        std::function<void()> action;
        // Reversed on purpose: priority_queue puts the largest item on top, so the earliest must
        // compare as largest. With equal due times, order 4 comes out before order 5.
        bool operator<(const Item& o) const { return std::tie(due, order) > std::tie(o.due, o.order); }
    };
    void Run() {
        std::unique_lock lock(mutex_);
        // Each wake-up goes back to the top of the loop, so a spurious wake or a newly pushed
        // earlier item only causes the queue to be looked at again.
        while (!stop_) {
            if (queue_.empty()) {
                wake_.wait(lock);
                continue;
            }
            // A copy: the wait reads the time again after waking, when a push may have moved the item.
            if (const Clock::time_point due = queue_.top().due; Clock::now() < due) {
                wake_.wait_until(lock, due);
                continue;
            }
            // top() gives const access only, so the action is copied before the pop destroys it.
            auto action = queue_.top().action;
            queue_.pop();
            // SendLink schedules while holding the server's mutex, and the scheduled action takes
            // that mutex. Running it with the queue lock held would take the two locks in opposite
            // orders and could deadlock; unlocked, an action may also schedule another.
            lock.unlock();
            action();
            lock.lock();
        }
    }
    std::mutex mutex_;
    std::condition_variable wake_;
    std::priority_queue<Item> queue_;
    uint64_t next_ = 0;
    bool stop_ = false;
    // Declared last, so the queue, the mutex and the flag exist before Run starts to use them.
    std::thread thread_;
};

}  // namespace

// The state shared by the transport hooks, the delayed sends and the public methods. The mutex
// guards the plain fields. Where both locks are needed, a user's turn is taken first and the mutex
// inside it; nobody may wait for a turn while holding the mutex.
struct GameServer::Impl {
    // A connection: a WebSocket connection id or a KCP conversation.
    struct Link {
        bool kcp = false;
        uint64_t id = 0;
        int32_t userId = 0;
        // userId takes no part in the order, so a Link built with user 0 finds the stored one. It
        // also means that inserting a link with the same transport and id keeps the old element
        // and its old user.
        friend bool operator<(const Link& a, const Link& b) { return std::tie(a.kcp, a.id) < std::tie(b.kcp, b.id); }
    };
    // What the server keeps of a user across connections. seq is the last number given out, so the
    // first numbered push is 1; kept holds those pushes for later pulls; acted holds the
    // operations already handed to the handlers.
    struct User {
        std::shared_ptr<UserData> data = std::make_shared<UserData>();
        bool launched = false;
        uint32_t seq = 0;
        std::map<uint32_t, ws_proto::GeneralMsgData> kept;
        std::set<std::string> acted;
    };

    explicit Impl(Ports ports) : ws(ports.ws), kcp("127.0.0.1", ports.kcp) {}

    WsServer ws;
    KcpPeer kcp;
    mutable std::mutex mutex;
    std::map<std::string, int32_t> tokens;
    // Returns the user id for a token, or 0 for an unknown one.
    std::function<int32_t(const std::string&)> tokenChecker;
    std::function<void(UserData&)> userSetup;
    std::map<int32_t, User> users;
    std::set<Link> links;
    std::set<Link> silent;  // open, but nothing goes either way
    Faults faults;
    std::map<int32_t, std::string> closeAfterPushOf;  // one user's own closeAfterPush
    // Each user's turn: the handlers of the user's requests and AsUser's work run in it, one at a
    // time. Never erased, so a turn taken stays.
    std::map<int32_t, std::unique_ptr<std::mutex>> turns;
    int32_t loginCode = 1;
    std::string configSync;
    // Does not advance by itself: it changes through SetServerTime and at a launch.
    int64_t serverTime = 1'700'000'000;
    int64_t latestStamp = 0;  // the latest server time stamped in a request's operation
    std::vector<Handshake> handshakes;
    std::vector<ws_proto::Req> events;
    std::vector<int32_t> eventUsers;  // who sent each of `events`
    std::vector<std::string> actedOrder;
    // Replaced whole on each change, so a request takes the list without copying it.
    std::shared_ptr<const std::vector<GameServer::EventHandler>> eventHandlers =
        std::make_shared<std::vector<GameServer::EventHandler>>();
    std::vector<std::function<std::vector<ws_proto::GeneralMsgData>(int32_t)>> launchPushes;
    size_t acks = 0, framesIn = 0, framesOut = 0;
    // Last: stopped first, while what its actions use still stands.
    std::unique_ptr<Delayer> delayer = std::make_unique<Delayer>();

    // Caller holds no lock.
    std::mutex& TurnOf(int32_t userId) {
        // The mutex is held just long enough to find or make the turn. The caller locks the turn
        // after it is released, so waiting for one user's turn does not hold up the others.
        std::lock_guard lock(mutex);
        auto& turn = turns[userId];
        if (!turn) turn = std::make_unique<std::mutex>();
        return *turn;
    }

    // Caller holds the mutex.
    User& UserOf(int32_t id) {
        // The set-up runs once, when the record is made, and under the mutex, so it must not call
        // the server. Map nodes do not move, so the returned reference survives the adding of
        // other users.
        auto [it, made] = users.try_emplace(id);
        if (made && userSetup) userSetup(*it->second.data);
        return it->second;
    }
    // The user a handshake's token belongs to: a token given to AcceptToken, else the token
    // checker's answer (called without the lock). Caller does not hold the mutex.
    std::optional<int32_t> UserOfToken(const std::string& token) {
        // The checker is copied under the lock and called without it, so it may take its time or
        // use the server itself.
        std::function<int32_t(const std::string&)> checker;
        {
            std::lock_guard lock(mutex);
            if (auto it = tokens.find(token); it != tokens.end()) return it->second;
            checker = tokenChecker;
        }
        if (!checker || token.empty()) return std::nullopt;
        const int32_t userId = checker(token);
        if (userId == 0) return std::nullopt;
        return userId;
    }

    // Caller holds the mutex. `delayMs` > 0: sent later, if the link is still open then.
    void SendLink(const Link& link, const std::string& bytes, uint32_t delayMs = 0) {
        // A silenced link drops the frame here. A delayed frame passes this check again when it is
        // due, so one scheduled before the silence is dropped as well.
        if (silent.count(link)) return;
        if (delayMs > 0) {
            delayer->After(delayMs, [this, link, bytes] {
                std::lock_guard lock(mutex);
                // The second call has no delay, so the frame goes out now instead of being
                // scheduled again. Frames with equal delays keep their order through the Delayer's
                // numbering.
                if (links.count(link)) SendLink(link, bytes);
            });
            return;
        }
        // Counted when the frame is handed to the transport, so delayed frames count once due and
        // dropped ones do not.
        ++framesOut;
        if (link.kcp)
            kcp.Send(uint32_t(link.id), std::vector<uint8_t>(bytes.begin(), bytes.end()));
        else
            ws.SendTo(link.id, bytes);
    }
    // A KCP session has no close message: it is ended alone and the client times out.
    void CloseLink(const Link& link, bool silently = false) {
        if (silently) {
            // The link stays in links, so it still counts as open, but requests from it are
            // ignored and nothing is sent to it.
            silent.insert(link);
            if (link.kcp) kcp.EndSession(uint32_t(link.id));
            return;
        }
        if (link.kcp)
            kcp.EndSession(uint32_t(link.id));
        else
            ws.DropConnection(link.id);
        links.erase(link);
    }
    // Sends to each link of the user on either transport. With no link open nothing goes out, and
    // only a numbered push can be fetched later.
    void SendUser(int32_t userId, const std::string& bytes) {
        for (const Link& link : std::vector<Link>(links.begin(), links.end()))
            if (link.userId == userId) SendLink(link, bytes, faults.pushDelayMs);
    }
    static std::string PushFrame(int32_t identifier, const ws_proto::GeneralMsgData& msg) {
        ws_proto::Resp resp;
        resp.set_identifier(identifier);
        *resp.mutable_pushdata() = msg;
        return resp.SerializeAsString();
    }
    // The server seconds of an operation "{user}_{seconds}_{counter}"; 0 when it has none.
    static int64_t StampOf(std::string_view operation) {
        const size_t last = operation.rfind('_');
        // An underscore at index 0 has nothing before it, and last - 1 would wrap around to a huge
        // position.
        if (last == std::string_view::npos || last == 0) return 0;
        const size_t first = operation.rfind('_', last - 1);
        if (first == std::string_view::npos) return 0;
        int64_t seconds = 0;
        const char* begin = operation.data() + first + 1;
        const char* end = operation.data() + last;
        auto [ptr, ec] = std::from_chars(begin, end, seconds);
        // The whole piece must be a positive number: "7_12x_3", "7__3" and a value that overflows
        // all give 0, which never raises latestStamp.
        return ec == std::errc() && ptr == end && seconds > 0 ? seconds : 0;
    }
    std::string EncodeUserLocked(int32_t userId) {
        auto bytes = engine::MessagePackSerializer::Serialize(*UserOf(userId).data);
        return std::string(bytes.begin(), bytes.end());
    }

    // Caller holds the mutex. Returns false when the connection was closed by a fault.
    bool PushLaunch(const Link& link) {
        // The launch pushes go out once per user, not per connection. A later connection gets
        // neither them nor the server time unless repushOnReconnect is set.
        User& user = UserOf(link.userId);
        if (user.launched && !faults.repushOnReconnect) return true;
        // Set before the first push, so a launch cut short by a close still counts as done.
        user.launched = true;
        auto push = [&](const std::string& event, const std::string& data) {
            // A withheld event counts as pushed, so the launch goes on, and a close set for that
            // event does not fire.
            if (faults.withhold.count(event)) return true;
            ws_proto::GeneralMsgData msg;
            msg.set_event(event);
            msg.set_data(data);
            msg.set_errcode(1);
            SendLink(link, PushFrame(IdentifierConst::PushMsg, msg), faults.pushDelayMs);
            // The user's own setting is looked at before the shared one. Each is cleared before
            // the link closes, so the next connection gets past this event.
            const auto own = closeAfterPushOf.find(link.userId);
            if (own != closeAfterPushOf.end() && own->second == event) {
                closeAfterPushOf.erase(own);  // once
                CloseLink(link, faults.silentAfterClose);
                return false;
            }
            if (faults.closeAfterPush == event) {
                faults.closeAfterPush.clear();  // once
                CloseLink(link, faults.silentAfterClose);
                return false;
            }
            return true;
        };
        response::CommonErrInfo check;
        check.set_code(static_cast<public_::ErrCode>(loginCode));
        // The order is fixed: login check, config, full user data, added pushes, server time. A
        // false result means the link is gone, so the rest is left out.
        if (!push("game.login.check", check.SerializeAsString())) return false;
        if (!push("game.config.sync", configSync)) return false;
        if (!push("UserDataSyncAll", EncodeUserLocked(link.userId))) return false;
        // The makers run under the mutex. Only the event and data of their messages are used; the
        // error code is set to 1 and no sequence number is given.
        for (const auto& make : launchPushes)
            for (const auto& msg : make(link.userId))
                if (!push(msg.event(), msg.data())) return false;
        // The clock stands still between sessions, while the client's own count of it moves on:
        // a later session starts past every time already stamped, so its operations are new.
        serverTime = std::max(serverTime, latestStamp + 1);
        ws_proto::Resp time;
        time.set_identifier(IdentifierConst::ServerTimeSync);
        if (!faults.timeWithoutValue) time.mutable_syncservertimeresp()->set_timestamp(serverTime);
        SendLink(link, time.SerializeAsString(), faults.pushDelayMs);
        return true;
    }

    void Opened(const Link& link) { links.insert(link); }

    // An envelope from a connection; caller holds no lock.
    void OnReq(const Link& from, const ws_proto::Req& req) {
        // Filled under the lock and used after it, so a handler change in the meantime does not
        // affect this request.
        std::shared_ptr<const std::vector<GameServer::EventHandler>> handlers;
        std::vector<std::string> answers;
        bool act = false;
        bool dropAfter = false;
        int32_t userId = 0;
        {
            std::lock_guard lock(mutex);
            ++framesIn;
            // `from` carries user 0; the stored link supplies the real user. A refused or closed
            // connection is not found, and its envelope is only counted.
            auto it = links.find(from);
            if (it == links.end() || silent.count(*it)) return;
            const Link link = *it;
            userId = link.userId;
            User& user = UserOf(link.userId);
            // A dropped request is counted as a frame but not recorded, acknowledged or acted on.
            if (req.identifier() == IdentifierConst::SendMsg && faults.dropRequests) return;
            if (req.identifier() == IdentifierConst::SendMsg) {
                // Repeats are recorded too. The two lists grow together, because EventRequestsOf
                // matches them by index.
                events.push_back(req);
                eventUsers.push_back(link.userId);
                latestStamp = std::max(latestStamp, StampOf(req.operation()));
                // A request without an operation (the purchase requests) is acted on each time.
                if (req.operation().empty()) {
                    act = true;
                    handlers = eventHandlers;
                } else if (user.acted.insert(req.operation()).second) {
                    actedOrder.push_back(req.operation());
                    act = true;
                    handlers = eventHandlers;
                }
                // The request is still acted on although its ack is lost. When the client repeats
                // the operation, it gets the ack without a second effect.
                if (!faults.dropBeforeAck.empty() && req.sendmsgreq().event() == faults.dropBeforeAck) {
                    faults.dropBeforeAck.clear();  // once
                    dropAfter = true;
                } else if (faults.answerAcks) {
                    ws_proto::Resp ack;
                    ack.set_identifier(kAck);
                    ack.set_operation(faults.ackNonHead ? req.operation() + "_other" : req.operation());
                    std::string bytes = ack.SerializeAsString();
                    answers.push_back(bytes);
                    if (faults.duplicateAcks) answers.push_back(bytes);
                }
            } else if (req.identifier() == IdentifierConst::MaxAndMinSeq) {
                ws_proto::Resp resp;
                resp.set_identifier(IdentifierConst::MaxAndMinSeq);
                for (int32_t topic : req.maxandminseqreq().topiclist()) {
                    auto& seq = (*resp.mutable_maxandminseqresp()->mutable_convmaxandminseq())[topic];
                    // The highest number given out for the user topic, 0 before the first. A
                    // client compares it with what it has received and pulls the gap.
                    seq.set_maxseq(topic == kUserTopic ? user.seq : 0);
                    seq.set_minseq(0);
                }
                answers.push_back(resp.SerializeAsString());
            } else if (req.identifier() == IdentifierConst::PullMsgBySeqList) {
                ws_proto::Resp resp;
                resp.set_identifier(IdentifierConst::PullMsgBySeqList);
                for (const auto& [topic, list] : req.pullmsgbyseqlistreq().topicseqlist()) {
                    auto& out = (*resp.mutable_pullmsgbyseqlistresp()->mutable_topicmsgdatalist())[topic];
                    // The topic's entry has already been made, so another topic is answered with
                    // an empty list instead of being left out.
                    if (topic != kUserTopic) continue;
                    for (uint32_t id : list.seqlist())
                        if (auto m = user.kept.find(id); m != user.kept.end()) *out.add_msgdatalist() = m->second;
                }
                answers.push_back(resp.SerializeAsString());
            }
            for (const auto& bytes : answers) {
                SendLink(link, bytes, faults.ackDelayMs);
                // Counts acks as they are passed to SendLink, so a duplicated ack counts twice and
                // a delayed one counts at once.
                if (bytes.size() && req.identifier() == IdentifierConst::SendMsg) ++acks;
            }
        }
        // The mutex was released in between, so the links are read afresh. The list is copied
        // because CloseLink erases from the set.
        if (dropAfter) {
            std::lock_guard lock(mutex);
            for (const Link& link : std::vector<Link>(links.begin(), links.end()))
                if (link.userId == userId) CloseLink(link);
        }
        if (act) {
            // The turn is held without the mutex, so handlers may call Change, Update or Push.
            // They must not call AsUser for the same user, since the turn is not recursive.
            std::lock_guard turn(TurnOf(userId));
            for (const auto& handler : *handlers) handler(userId, req);
        }
    }
};

GameServer::GameServer(Ports ports) : impl_(std::make_shared<Impl>(ports)) {
    DataSync::Startup::DataSyncStartup::Initialize(MessagePack::Resolvers::GeneratedResolver::Instance);
    // The hooks take a bare pointer: a shared one stored inside ws or kcp would make Impl keep
    // itself alive.
    Impl* impl = impl_.get();
    impl->ws.SetOpenHook([impl](const WsServer::Connection& c) {
        auto query = ParseQuery(c.Query());
        Handshake h;
        h.transport = "ws";
        h.token = query["token"];
        h.platformId = query["platformID"];
        h.asv = query["asv"];
        h.appId = c.Header("appid");
        std::string cookie = c.Header("cookie");
        // "Basic-Info=" is 11 characters long. A cookie header that does not start with it leaves
        // basicInfo empty, and the handshake is refused.
        if (cookie.rfind("Basic-Info=", 0) == 0) h.basicInfo = cookie.substr(11);
        // Looked up before the lock, because UserOfToken takes the mutex itself. 0 stands for no
        // user.
        const int32_t user = impl->UserOfToken(h.token).value_or(0);
        std::lock_guard lock(impl->mutex);
        h.accepted = user != 0 && h.platformId == "1" && !h.asv.empty() && !h.appId.empty() && !h.basicInfo.empty();
        h.userId = h.accepted ? user : 0;
        // Refused handshakes are recorded too, with user 0.
        impl->handshakes.push_back(h);
        if (!h.accepted) {
            impl->ws.CloseConnection(c.id, 4001);
            return;
        }
        Impl::Link link{false, c.id, h.userId};
        impl->Opened(link);
        // Still under the lock, so a push from another thread cannot get in between opening the
        // link and its launch pushes.
        impl->PushLaunch(link);
    });
    impl->ws.SetCloseHook([impl](uint64_t id) {
        std::lock_guard lock(impl->mutex);
        impl->links.erase(Impl::Link{false, id, 0});
        impl->silent.erase(Impl::Link{false, id, 0});
    });
    impl->ws.SetEnvelopeHook([impl](uint64_t id, const ws_proto::Req& req) {
        impl->OnReq(Impl::Link{false, id, 0}, req);
        return true;
    });
    impl->kcp.SetSessionHandler([impl](KcpPeer&, const KcpPeer::SessionPacket& packet) {
        protocol::LoginInfo login;
        Handshake h;
        h.transport = "kcp";
        // A cookie that does not parse leaves appId empty, so the handshake is recorded and
        // refused.
        if (login.ParseFromArray(packet.cookie.data(), int(packet.cookie.size()))) {
            h.token = login.token();
            if (auto it = login.header().find("appId"); it != login.header().end()) h.appId = it->second;
            if (auto it = login.header().find("Basic-Info"); it != login.header().end()) h.basicInfo = it->second;
        }
        const int32_t user = impl->UserOfToken(h.token).value_or(0);
        std::lock_guard lock(impl->mutex);
        // Unlike the WebSocket handshake, this one does not ask for a platform or an asv.
        h.accepted = user != 0 && !h.appId.empty() && !h.basicInfo.empty();
        h.userId = h.accepted ? user : 0;
        impl->handshakes.push_back(h);
        if (!h.accepted) return false;
        // A new session of a conversation replaces the old link.
        impl->links.erase(Impl::Link{true, packet.conv, 0});
        impl->silent.erase(Impl::Link{true, packet.conv, 0});
        Impl::Link link{true, packet.conv, h.userId};
        impl->Opened(link);
        impl->PushLaunch(link);
        return true;
    });
    impl->kcp.SetDataHandler([impl](KcpPeer&, const KcpPeer::DataMessage& message) {
        ws_proto::Req req;
        // Bytes that do not parse are ignored before OnReq, so FramesReceived does not count them.
        if (!req.ParseFromArray(message.body.data(), int(message.body.size()))) return;
        impl->OnReq(Impl::Link{true, message.conv, 0}, req);
    });
}

GameServer::~GameServer() {
    // The hooks point at Impl without owning it, so they are removed before it is released.
    impl_->ws.SetOpenHook(nullptr);
    impl_->ws.SetCloseHook(nullptr);
    impl_->ws.SetEnvelopeHook(nullptr);
    impl_->kcp.SetSessionHandler(nullptr);
    impl_->kcp.SetDataHandler(nullptr);
}

std::string GameServer::WsUrl() const { return impl_->ws.Url("/ws"); }
std::string GameServer::KcpUrl() const { return impl_->kcp.Url(); }
WsServer& GameServer::Ws() { return impl_->ws; }
KcpPeer& GameServer::Kcp() { return impl_->kcp; }

void GameServer::AcceptToken(const std::string& token, int32_t userId) {
    std::lock_guard lock(impl_->mutex);
    impl_->tokens[token] = userId;
    // Makes the user's record at once, so a set-up meant for this user has to be given before this
    // call.
    impl_->UserOf(userId);
}

void GameServer::SetTokenChecker(std::function<int32_t(const std::string& token)> checker) {
    std::lock_guard lock(impl_->mutex);
    impl_->tokenChecker = std::move(checker);
}

void GameServer::SetUserSetup(std::function<void(UserData&)> setup) {
    std::lock_guard lock(impl_->mutex);
    // Applies to users whose record is made from now on; existing records are left as they are.
    impl_->userSetup = std::move(setup);
}

void GameServer::SetLoginCheckCode(int32_t code) {
    std::lock_guard lock(impl_->mutex);
    impl_->loginCode = code;
}

void GameServer::SetConfigSync(std::string data) {
    std::lock_guard lock(impl_->mutex);
    impl_->configSync = std::move(data);
}

void GameServer::SetServerTime(int64_t seconds) {
    std::lock_guard lock(impl_->mutex);
    impl_->serverTime = seconds;
}

int64_t GameServer::ServerTime() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->serverTime;
}

void GameServer::SetFaults(const Faults& faults) {
    std::lock_guard lock(impl_->mutex);
    // Replaces the whole set, which also arms again the faults that fire once. Closes set by
    // CloseAfterPush are kept apart and stay.
    impl_->faults = faults;
}

void GameServer::CloseAfterPush(int32_t userId, const std::string& event) {
    std::lock_guard lock(impl_->mutex);
    // One event per user: a later call replaces the earlier. It is looked at during the launch
    // pushes alone, so an ordinary push of that event does not close the link.
    impl_->closeAfterPushOf[userId] = event;
}

void GameServer::AsUser(int32_t userId, const std::function<void()>& work) {
    // Keeps this user's request handlers out while the work runs. The mutex is free, so the work
    // may change and push, but it must not enter AsUser for the same user again.
    std::lock_guard turn(impl_->TurnOf(userId));
    work();
}

void GameServer::Change(int32_t userId, const std::function<void(UserData&)>& change,
                        const std::vector<protocol::DataChangeItem>& items, const std::string& event) {
    std::lock_guard lock(impl_->mutex);
    auto& user = impl_->UserOf(userId);
    // The record and its push change under one lock, so a full sync never falls between them. The
    // items are sent as given and not checked against the record, so the caller keeps the two in
    // step.
    if (change) change(*user.data);
    protocol::UserDataSync sync;
    for (const auto& item : items) *sync.add_data_change_list() = item;
    ws_proto::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_topic(kUserTopic);
    msg.set_seqid(++user.seq);
    msg.set_datachange(sync.SerializeAsString());
    msg.set_errcode(1);
    // Kept even when the user has no open link, so a client that connects later can pull it by
    // number.
    user.kept[msg.seqid()] = msg;
    impl_->SendUser(userId, Impl::PushFrame(IdentifierConst::PushMsg, msg));
}

uint32_t GameServer::PushSequenced(int32_t userId, ws_proto::GeneralMsgData message) {
    std::lock_guard lock(impl_->mutex);
    auto& user = impl_->UserOf(userId);
    // The topic and number given here replace those set by the caller.
    message.set_topic(kUserTopic);
    message.set_seqid(++user.seq);
    user.kept[message.seqid()] = message;
    impl_->SendUser(userId, Impl::PushFrame(IdentifierConst::PushMsg, message));
    return message.seqid();
}

void GameServer::ResumeNumbering(int32_t userId, uint32_t delivered) {
    std::lock_guard lock(impl_->mutex);
    auto& user = impl_->UserOf(userId);
    // Only ever raises the number. With seq 0 and 7 delivered, the next push is 8; numbers 1 to 7
    // have no kept message, so a pull of them finds nothing.
    if (delivered > user.seq) user.seq = delivered;
}

bool GameServer::Resend(int32_t userId, uint32_t seqId) {
    std::lock_guard lock(impl_->mutex);
    auto& user = impl_->UserOf(userId);
    auto kept = user.kept.find(seqId);
    if (kept == user.kept.end()) return false;
    // Goes out with its old number, so a client sees a true duplicate.
    impl_->SendUser(userId, Impl::PushFrame(IdentifierConst::PushMsg, kept->second));
    return true;
}

void GameServer::Update(int32_t userId,
                        const std::function<std::vector<ws_proto::GeneralMsgData>(UserData&)>& change) {
    std::lock_guard lock(impl_->mutex);
    auto& user = impl_->UserOf(userId);
    if (!change) return;
    // One lock covers the change and its messages, so they get consecutive numbers with no other
    // push between them. The callback runs under it and must not call the server.
    for (auto& message : change(*user.data)) {
        message.set_topic(kUserTopic);
        message.set_seqid(++user.seq);
        user.kept[message.seqid()] = message;
        impl_->SendUser(userId, Impl::PushFrame(IdentifierConst::PushMsg, message));
    }
}

void GameServer::PushUserDataSyncAll(int32_t userId) {
    std::lock_guard lock(impl_->mutex);
    ws_proto::GeneralMsgData msg;
    msg.set_event("UserDataSyncAll");
    msg.set_data(impl_->EncodeUserLocked(userId));
    msg.set_errcode(1);
    // Not numbered or kept: a user without a link misses it, but gets the data with the next
    // launch push if one is due.
    impl_->SendUser(userId, Impl::PushFrame(IdentifierConst::PushMsg, msg));
}

void GameServer::Push(int32_t userId, const std::string& event, const std::string& data, int32_t errCode,
                      const std::string& errMsg) {
    // Not numbered or kept, so a user without an open link never gets it.
    std::lock_guard lock(impl_->mutex);
    ws_proto::GeneralMsgData msg;
    msg.set_event(event);
    msg.set_data(data);
    msg.set_errcode(errCode);
    msg.set_errmsg(errMsg);
    impl_->SendUser(userId, Impl::PushFrame(IdentifierConst::PushMsg, msg));
}

std::vector<uint8_t> GameServer::EncodeUser(int32_t userId) {
    std::lock_guard lock(impl_->mutex);
    return engine::MessagePackSerializer::Serialize(*impl_->UserOf(userId).data);
}

std::shared_ptr<GameServer::UserData> GameServer::User(int32_t userId) {
    // EncodeUser takes the lock itself, so none is held here. The result is a separate copy made
    // through the serializer; altering it does not change the server's record.
    auto bytes = EncodeUser(userId);
    return std::make_shared<UserData>(engine::MessagePackSerializer::Deserialize<UserData>(std::span<const uint8_t>(bytes)));
}

void GameServer::SendRaw(int32_t userId, const std::string& bytes) {
    std::lock_guard lock(impl_->mutex);
    // The bytes are not wrapped in an envelope, so broken frames can be sent. The push delay and
    // silenced links still apply.
    impl_->SendUser(userId, bytes);
}

void GameServer::DropAll() {
    std::lock_guard lock(impl_->mutex);
    // Goes through a copy, because CloseLink erases from the set being walked.
    for (const auto& link : std::vector<Impl::Link>(impl_->links.begin(), impl_->links.end())) impl_->CloseLink(link);
}

std::vector<GameServer::Handshake> GameServer::Handshakes() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->handshakes;
}

std::vector<ws_proto::Req> GameServer::EventRequests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->events;
}

std::vector<ws_proto::Req> GameServer::EventRequestsOf(int32_t userId) const {
    std::lock_guard lock(impl_->mutex);
    std::vector<ws_proto::Req> out;
    for (size_t i = 0; i < impl_->events.size(); ++i)
        if (impl_->eventUsers[i] == userId) out.push_back(impl_->events[i]);
    return out;
}

std::vector<std::string> GameServer::Acted() const {
    std::lock_guard lock(impl_->mutex);
    // Each user's operation appears once, in order of arrival; requests without an operation are
    // not listed.
    return impl_->actedOrder;
}

size_t GameServer::AcksSent() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->acks;
}

size_t GameServer::FramesReceived() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->framesIn;
}

size_t GameServer::FramesSent() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->framesOut;
}

size_t GameServer::OpenConnections() const {
    std::lock_guard lock(impl_->mutex);
    // Includes links silenced by a fault while they remain in the set.
    return impl_->links.size();
}

void GameServer::SetEventHandler(EventHandler handler) {
    std::lock_guard lock(impl_->mutex);
    auto handlers = std::make_shared<std::vector<EventHandler>>();
    // Replaces all handlers; a null one leaves an empty list, so requests are still recorded and
    // acknowledged but nothing acts on them.
    if (handler) handlers->push_back(std::move(handler));
    impl_->eventHandlers = std::move(handlers);
}

void GameServer::AddEventHandler(EventHandler handler) {
    if (!handler) return;
    std::lock_guard lock(impl_->mutex);
    // Builds a new list instead of adding to the old one, because a request may be going through
    // the old one without the lock. Handlers run in the order they were added.
    auto handlers = std::make_shared<std::vector<EventHandler>>(*impl_->eventHandlers);
    handlers->push_back(std::move(handler));
    impl_->eventHandlers = std::move(handlers);
}

void GameServer::AddLaunchPush(std::function<std::vector<ws_proto::GeneralMsgData>(int32_t)> make) {
    std::lock_guard lock(impl_->mutex);
    // Takes effect at launches from now on; a user already launched gets it only when launch
    // pushes are repeated.
    impl_->launchPushes.push_back(std::move(make));
}

}  // namespace sandbox
