/*
 * Runs a WebSocket server, plain or TLS, on one I/O thread. Public commands that touch sessions
 * are posted to that thread, while settings, records and kept messages are shared under Impl's
 * mutex. A connection goes from Accept through an optional TLS handshake, the HTTP request and the
 * checks in Handshake to a loop of reads. Each frame goes to Impl::OnFrame, where an installed
 * service takes it whole; otherwise it is recorded, offered to the envelope hook and then to an
 * event handler or a built-in answer.
 */
#include "sandbox/ws/WsServer.h"

#include <algorithm>
#include <openssl/ssl.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <cctype>
#include <deque>
#include <future>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <thread>
#include <type_traits>

#include "engine/base/Exceptions.h"
#include "engine/web/UrlEncoding.h"
#include "protocol/envelope/IdentifierConst.h"
#include "sandbox/stats/HandlingTime.h"

namespace sandbox {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;
using Vantor::server_message_process::Core::IdentifierConst;

namespace {
std::string Lower(std::string s) {
    // The cast is needed because std::tolower is undefined for negative values, which a plain char
    // can hold.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}
}  // namespace

// `lowerName` must already be in lower case, as the stored names are. The first match wins, and a
// missing header looks the same as an empty one.
std::string WsServer::Connection::Header(const std::string& lowerName) const {
    for (const auto& [name, value] : headers)
        if (name == lowerName) return value;
    return {};
}

// "/ws?token=a" gives "token=a", still escaped; a target without '?' gives an empty string.
std::string WsServer::Connection::Query() const {
    size_t q = target.find('?');
    return q == std::string::npos ? std::string() : target.substr(q + 1);
}

// Shared by the WsServer, its sessions and the posted work, so a callback that still runs finds it
// alive. Sessions and the acceptor belong to the I/O thread and are used without a lock.
struct WsServer::Impl : std::enable_shared_from_this<WsServer::Impl> {
    struct Session;

    asio::io_context io;
    tcp::acceptor acceptor{io};
    // While stopped nothing else keeps the I/O thread running. I/O thread only.
    std::optional<asio::executor_work_guard<asio::io_context::executor_type>> stopped;
    std::unique_ptr<ssl::context> tlsContext;  // set: every connection speaks TLS
    std::thread thread;
    // Set when io.run() returns. The destructor waits on it because std::thread::join has no time
    // limit.
    std::promise<void> exited;
    std::vector<std::shared_ptr<Session>> sessions;  // open ones; I/O thread only
    std::vector<std::weak_ptr<Session>> all;          // every accepted socket; I/O thread only

    // Not recursive. The service's accept hook and the event handlers run while it is held, so
    // they must not call WsServer methods that lock it, such as Push or RequireHeader. SendTo only
    // posts and can be used there.
    mutable std::mutex mutex;
    std::vector<std::pair<std::string, std::string>> requiredHeaders, requiredQuery;
    std::vector<Connection> connections;
    std::vector<ws_proto::Req> received;
    size_t badFrames = 0;
    bool answerEvents = true;
    std::map<std::string, EventHandler> eventHandlers;
    // Topic, then sequence number, then message. Topics are common to all connections, not split
    // by user.
    std::map<int32_t, std::map<uint32_t, ws_proto::GeneralMsgData>> kept;
    std::map<int32_t, uint32_t> minSeq;
    std::map<int32_t, uint32_t> needSync;
    uint64_t nextId = 0;
    Service service;  // set before connections arrive
    WsServer::EnvelopeHook envelopeHook;
    WsServer::OpenHook openHook;
    WsServer::CloseHook closeHook;

    // Hides from Impl whether a connection is plain or TLS. Its methods are called on the I/O
    // thread only.
    struct Session : std::enable_shared_from_this<Session> {
        virtual ~Session() = default;
        virtual void Start() = 0;
        virtual void Send(std::string bytes) = 0;
        virtual void Close(uint16_t code) = 0;
        virtual void Drop() = 0;
        uint64_t id = 0;
    };

    // Stream: websocket::stream over a tcp_stream or over an ssl_stream of one.
    template <class Stream>
    struct StreamSession : Session {
        // The arguments build the stream: the socket alone, or the socket and the TLS context.
        template <class... Args>
        StreamSession(std::shared_ptr<Impl> owner, Args&&... args) : impl(std::move(owner)), ws(std::forward<Args>(args)...) {}
        static constexpr bool kTls = !std::is_same_v<Stream, websocket::stream<beast::tcp_stream>>;
        std::shared_ptr<Impl> impl;
        Stream ws;
        beast::flat_buffer buffer;
        http::request<http::string_body> request;
        // The front element is the one being written and must stay until the write completes; the
        // rest wait, since a websocket stream allows one write at a time.
        std::deque<std::string> writes;
        bool open = false, closing = false, dropped = false;
        // 0 means that no close was asked for before the handshake finished.
        uint16_t pendingClose = 0;
        std::string serverName;
        // A member, not a local, because async_write needs the response alive until it completes.
        http::response<http::string_body> refusal;
        Connection accepted;
        // Set once the open hook was called, so that the close hook runs only for such a session,
        // and once.
        bool told = false;

        // Completion handlers hold this pointer, which keeps the session alive while an operation
        // is pending.
        std::shared_ptr<StreamSession> Self() { return std::static_pointer_cast<StreamSession>(shared_from_this()); }

        void Start() override {
            if constexpr (kTls) {
                ws.next_layer().async_handshake(ssl::stream_base::server, [self = Self()](beast::error_code ec) {
                    if (ec) return;
                    // The name the client asked for is known only after the TLS handshake; it is
                    // null, and serverName stays empty, when the client sent none.
                    if (const char* name = SSL_get_servername(self->ws.next_layer().native_handle(), TLSEXT_NAMETYPE_host_name))
                        self->serverName = name;
                    self->ReadRequest();
                });
            } else {
                ReadRequest();
            }
        }
        void ReadRequest() {
            http::async_read(ws.next_layer(), buffer, request, [self = Self()](beast::error_code ec, size_t) {
                if (ec) return;
                self->Handshake();
            });
        }
        void Handshake() {
            // A plain HTTP request gets no answer. No operation is started, so the last reference
            // to the session goes and its socket closes.
            if (!websocket::is_upgrade(request)) return;
            Connection c;
            c.target = std::string(request.target());
            c.serverName = serverName;
            // Names are lowered once here, so later lookups can compare exactly.
            for (const auto& field : request) c.headers.emplace_back(Lower(std::string(field.name_string())), std::string(field.value()));
            bool ok = true;
            {
                // Held over the checks and the accept hook, so the requirements cannot change
                // halfway and the id and the record are made in one step.
                std::lock_guard lock(impl->mutex);
                c.id = ++impl->nextId;
                for (const auto& [name, value] : impl->requiredHeaders)
                    if (c.Header(Lower(name)) != value) ok = false;
                std::string query = c.Query();
                // Each required pair must occur somewhere in the query. A repeated key passes if
                // one of its values matches, so "a=1&a=2" meets a required a=2.
                for (const auto& [key, value] : impl->requiredQuery) {
                    bool found = false;
                    size_t pos = 0;
                    // `<=` lets a query that ends in '&' yield one last empty piece, which has no
                    // '=' and is passed over.
                    while (pos <= query.size()) {
                        size_t amp = query.find('&', pos);
                        std::string piece = query.substr(pos, amp == std::string::npos ? std::string::npos : amp - pos);
                        size_t eq = piece.find('=');
                        if (eq != std::string::npos && engine::Url::Unescape(piece.substr(0, eq)) == key &&
                            engine::Url::Unescape(piece.substr(eq + 1)) == value)
                            found = true;
                        if (amp == std::string::npos) break;
                        pos = amp + 1;
                    }
                    if (!found) ok = false;
                }
                // Asked only after the required headers and query matched, so a connection refused
                // by those never reaches the service.
                if (ok && impl->service.accept) ok = impl->service.accept(c);
                id = c.id;
                c.accepted = ok;
                // Refused connections are recorded as well, with `accepted` false.
                impl->connections.push_back(c);
            }
            id = c.id;
            accepted = c;
            if (!ok) {
                refusal = {http::status::forbidden, request.version()};
                refusal.body() = "refused";
                // Sets the Content-Length, so the client can tell where the body ends.
                refusal.prepare_payload();
                http::async_write(ws.next_layer(), refusal, [self = Self()](beast::error_code, size_t) {
                    beast::error_code ignored;
                    beast::get_lowest_layer(self->ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
                    beast::get_lowest_layer(self->ws).close();
                });
                return;
            }
            // Frames are serialized protobuf, which need not be valid UTF-8 as text messages must
            // be.
            ws.binary(true);
            // Listed before the handshake completes: commands given meanwhile apply once it has.
            impl->sessions.push_back(shared_from_this());
            // The upgrade request was already read by ReadRequest, so it is passed in and not
            // awaited from the socket again.
            ws.async_accept(request, [self = Self()](beast::error_code ec) {
                // Drop may have been called while the handshake was under way; the session then
                // ends without any open hook.
                if (ec || self->dropped) return self->Ended();
                self->open = true;
                if (self->impl->service.opened) self->impl->service.opened(self->id);
                WsServer::OpenHook hook;
                {
                    std::lock_guard lock(self->impl->mutex);
                    hook = self->impl->openHook;
                }
                if (hook) {
                    self->told = true;
                    hook(self->accepted);
                }
                // A close that came during the handshake is sent now, and neither queued frames
                // nor reading are started.
                if (self->pendingClose) return self->Close(self->pendingClose);
                // Frames sent during the handshake were only queued, because Send starts no write
                // until `open` is set.
                if (!self->writes.empty()) self->Write();
                self->Read();
            });
        }
        void Read() {
            ws.async_read(buffer, [self = Self()](beast::error_code ec, size_t) {
                if (ec) return self->Ended();
                std::string frame = beast::buffers_to_string(self->buffer.data());
                // Without this the next frame would be appended to the one just handled.
                self->buffer.consume(self->buffer.size());
                self->impl->OnFrame(*self, frame);
                // The next read starts only after the frame is handled, so one connection's frames
                // are processed in order, one at a time.
                self->Read();
            });
        }
        void Ended() {
            if (open && impl->service.closed) impl->service.closed(id);
            open = false;
            std::erase(impl->sessions, shared_from_this());
            if (!told) return;
            told = false;
            // The hook is copied out and called without the lock, so it may itself call methods
            // that take the mutex.
            WsServer::CloseHook hook;
            {
                std::lock_guard lock(impl->mutex);
                hook = impl->closeHook;
            }
            if (hook) hook(id);
        }
        void Send(std::string bytes) override {
            if (closing || dropped) return;
            writes.push_back(std::move(bytes));
            // Size 1 means no write is running. Of three frames sent in a row the first starts
            // Write, and the completion of each write starts the next.
            if (open && writes.size() == 1) Write();
        }
        void Write() {
            // The buffer points into the front string. A deque does not move its elements on
            // push_back, so the string stays valid while more frames are queued.
            ws.async_write(asio::buffer(writes.front()), [self = Self()](beast::error_code ec, size_t) {
                self->writes.pop_front();
                if (ec) return;
                if (!self->writes.empty()) self->Write();
            });
        }
        void Close(uint16_t code) override {
            if (closing || dropped) return;
            if (!open) {
                pendingClose = code;
                return;
            }
            // Later Sends are ignored from here on. The pending read fails once the connection has
            // closed, and that leads to Ended.
            closing = true;
            ws.async_close(websocket::close_reason(code), [self = Self()](beast::error_code) {});
        }
        // Cuts the TCP connection without a close frame, as a broken network would. `dropped` also
        // makes a handshake still in progress end when it completes.
        void Drop() override {
            open = false;
            dropped = true;
            beast::error_code ignored;
            beast::get_lowest_layer(ws).socket().shutdown(tcp::socket::shutdown_both, ignored);
            beast::get_lowest_layer(ws).socket().close(ignored);
        }
    };

    void Accept() {
        acceptor.async_accept([self = shared_from_this()](beast::error_code ec, tcp::socket socket) {
            // An error, such as the acceptor being closed by Stop, ends the accept loop; Restart
            // begins a new one.
            if (ec) return;
            // Small frames go out at once: a push written right after an answer would otherwise
            // wait for the peer's delayed acknowledgement.
            beast::error_code ignored;
            socket.set_option(tcp::no_delay(true), ignored);
            std::shared_ptr<Session> session;
            if (self->tlsContext)
                session = std::make_shared<StreamSession<websocket::stream<beast::ssl_stream<beast::tcp_stream>>>>(
                    self, std::move(socket), *self->tlsContext);
            else
                session = std::make_shared<StreamSession<websocket::stream<beast::tcp_stream>>>(self, std::move(socket));
            // Entries of sessions that are gone are removed at each new connection, so the list
            // does not grow with every connection ever made.
            std::erase_if(self->all, [](const std::weak_ptr<Session>& w) { return w.expired(); });
            self->all.push_back(session);
            session->Start();
            self->Accept();
        });
    }

    static std::string Encode(const ws_proto::Resp& resp) { return resp.SerializeAsString(); }

    void OnFrame(Session& session, const std::string& frame) {
        HandlingTime::Scope handling;
        // With a service installed nothing below runs, so Received, the bad frame count and the
        // hooks see none of its frames.
        if (service.frame) return service.frame(session.id, frame);
        ws_proto::Req req;
        if (!req.ParseFromString(frame)) {
            std::lock_guard lock(mutex);
            ++badFrames;
            return;
        }
        std::vector<ws_proto::Resp> answers;
        WsServer::EnvelopeHook hook;
        {
            std::lock_guard lock(mutex);
            received.push_back(req);
            hook = envelopeHook;
        }
        // Called without the lock, on the I/O thread. True means the hook dealt with the request
        // and no answer is made here.
        if (hook && hook(session.id, req)) return;
        {
            std::lock_guard lock(mutex);
            EventHandler handler;
            // The loop does not stop at the first match, so the last one wins. Matching prefixes
            // sort from shorter to longer in the map, so that is the longest: with "topic." and
            // "topic.get" registered, "topic.get.seq" goes to "topic.get".
            if (req.identifier() == IdentifierConst::SendMsg && req.has_sendmsgreq())
                for (const auto& [prefix, h] : eventHandlers)
                    if (req.sendmsgreq().event().rfind(prefix, 0) == 0) handler = h;
            if (handler) {
                // `first` of the answer becomes the errcode and `second` the data. A handler that
                // returns nothing leaves the request unanswered; the echo below does not step in.
                if (auto answer = handler(req.sendmsgreq().event(), req.sendmsgreq().data())) {
                    ws_proto::Resp resp;
                    resp.set_identifier(IdentifierConst::PushMsg);
                    resp.set_operation(req.operation());
                    auto* push = resp.mutable_pushdata();
                    push->set_event(req.sendmsgreq().event());
                    push->set_data(answer->second);
                    push->set_errcode(answer->first);
                    answers.push_back(std::move(resp));
                }
            } else if (req.identifier() == IdentifierConst::SendMsg && req.has_sendmsgreq() && answerEvents) {
                // Without a handler the event is echoed with its own data and errcode 1, unless
                // SetAnswerEvents turned this off.
                ws_proto::Resp resp;
                resp.set_identifier(IdentifierConst::PushMsg);
                resp.set_operation(req.operation());
                auto* push = resp.mutable_pushdata();
                push->set_event(req.sendmsgreq().event());
                push->set_data(req.sendmsgreq().data());
                push->set_errcode(1);
                answers.push_back(std::move(resp));
            } else if (req.identifier() == IdentifierConst::MaxAndMinSeq) {
                ws_proto::Resp resp;
                resp.set_identifier(IdentifierConst::MaxAndMinSeq);
                auto* answer = resp.mutable_maxandminseqresp();
                for (int32_t topic : req.maxandminseqreq().topiclist()) {
                    auto& seq = (*answer->mutable_convmaxandminseq())[topic];
                    auto it = kept.find(topic);
                    // The map is ordered, so its last key is the highest number. An entry can
                    // exist but be empty, because a pull of an unknown topic creates one; both
                    // cases report 0.
                    seq.set_maxseq(it == kept.end() || it->second.empty() ? 0 : it->second.rbegin()->first);
                    seq.set_minseq(minSeq.count(topic) ? minSeq[topic] : 0);
                }
                answers.push_back(std::move(resp));
            } else if (req.identifier() == IdentifierConst::PullMsgBySeqList) {
                ws_proto::Resp resp;
                resp.set_identifier(IdentifierConst::PullMsgBySeqList);
                auto* answer = resp.mutable_pullmsgbyseqlistresp();
                for (const auto& [topic, list] : req.pullmsgbyseqlistreq().topicseqlist()) {
                    auto& out = (*answer->mutable_topicmsgdatalist())[topic];
                    // The setting is not cleared here, so each further pull of the topic gets the
                    // same needSync answer and no messages.
                    if (auto sync = needSync.find(topic); sync != needSync.end()) {
                        out.set_needsync(1);
                        out.set_lastseqid(sync->second);
                        continue;
                    }
                    auto& messages = kept[topic];
                    for (uint32_t id : list.seqlist())
                        if (auto m = messages.find(id); m != messages.end()) *out.add_msgdatalist() = m->second;
                }
                answers.push_back(std::move(resp));
            }
        }
        // The lock is released by now. This is the I/O thread, so Send can be called directly
        // without posting.
        for (const auto& resp : answers) session.Send(Encode(resp));
    }

    // Runs `fn` on the I/O thread, later than the call returns; an id that is not listed does
    // nothing. The loop goes over a copy, so it stays valid if `fn` changes the session list.
    void ForSession(uint64_t id, std::function<void(Session&)> fn) {
        asio::post(io, [self = shared_from_this(), id, fn = std::move(fn)] {
            for (auto& s : std::vector<std::shared_ptr<Session>>(self->sessions))
                if (s->id == id) fn(*s);
        });
    }

    // Also reaches sessions whose handshake is still in progress, which queue the bytes until it
    // completes.
    void Broadcast(std::string bytes) {
        asio::post(io, [self = shared_from_this(), bytes = std::move(bytes)] {
            for (auto& s : std::vector<std::shared_ptr<Session>>(self->sessions)) s->Send(bytes);
        });
    }

    // Caller holds the mutex, so that two pushes cannot take the same number.
    ws_proto::GeneralMsgData Keep(int32_t topic, const std::string& event, const std::string& data) {
        auto& messages = kept[topic];
        // Numbers start at 1 and follow the highest kept one: after 1, 2 and 3 comes 4.
        uint32_t seq = messages.empty() ? 1 : messages.rbegin()->first + 1;
        ws_proto::GeneralMsgData msg;
        msg.set_event(event);
        msg.set_topic(topic);
        msg.set_seqid(seq);
        msg.set_data(data);
        msg.set_errcode(1);
        messages[seq] = msg;
        return msg;
    }

    static std::string PushFrame(const ws_proto::GeneralMsgData& msg) {
        ws_proto::Resp resp;
        resp.set_identifier(IdentifierConst::PushMsg);
        *resp.mutable_pushdata() = msg;
        return resp.SerializeAsString();
    }
};

WsServer::WsServer(const TlsIdentity& tls) : impl_(std::make_shared<Impl>()), tls_(true) {
    auto context = std::make_unique<ssl::context>(ssl::context::tls_server);
    SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
    beast::error_code ec;
    context->use_certificate_chain(asio::buffer(tls.certificateChainPem), ec);
    // Each step runs only if the one before succeeded, so `ec` reports the first failure.
    if (!ec) context->use_private_key(asio::buffer(tls.privateKeyPem), ssl::context::pem, ec);
    if (ec) throw engine::ArgumentException("unusable TLS identity: " + ec.message());
    // Must be set before Listen, which starts accepting; the accept handler reads it without a
    // lock to choose the session type.
    impl_->tlsContext = std::move(context);
    Listen(0);
}

WsServer::WsServer(uint16_t port) : impl_(std::make_shared<Impl>()) { Listen(port); }

// These asio calls have no error_code argument, so a port that is taken makes the constructor
// throw.
void WsServer::Listen(uint16_t port) {
    tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
    impl_->acceptor.open(endpoint.protocol());
    // Lets Restart bind the same port while old connections on it are still in TIME_WAIT.
    impl_->acceptor.set_option(asio::socket_base::reuse_address(true));
    impl_->acceptor.bind(endpoint);
    impl_->acceptor.listen();
    // With port 0 the system picks one; reading it back gives Url and Restart the real number.
    port_ = impl_->acceptor.local_endpoint().port();
    // Must come before the thread starts: io.run() returns at once when there is no work, and the
    // pending accept is that work.
    impl_->Accept();
    impl_->thread = std::thread([impl = impl_] {
        impl->io.run();
        impl->exited.set_value();
    });
}

WsServer::~WsServer() {
    // A bare pointer is enough, because the thread is joined before impl_ is released.
    asio::post(impl_->io, [impl = impl_.get()] {
        // The work guard left by Stop would keep io.run() from returning. With it gone, the
        // acceptor closed and the sessions dropped, the thread can run out of work.
        impl->stopped.reset();
        beast::error_code ignored;
        impl->acceptor.close(ignored);
        for (auto& s : std::vector<std::shared_ptr<Impl::Session>>(impl->sessions)) s->Drop();
        impl->sessions.clear();
    });
    // Handshakes still in progress end when their peers go; do not wait for them forever.
    if (impl_->exited.get_future().wait_for(std::chrono::seconds(2)) != std::future_status::ready) impl_->io.stop();
    impl_->thread.join();
}

std::string WsServer::Url(const std::string& path) const {
    return std::string(tls_ ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(port_) + path;
}

// Affects handshakes that come later. The name may be in any case, the value must match exactly.
void WsServer::RequireHeader(const std::string& name, const std::string& value) {
    std::lock_guard lock(impl_->mutex);
    impl_->requiredHeaders.emplace_back(name, value);
}

// Give the key and value unescaped; the query's pieces are unescaped before they are compared.
void WsServer::RequireQuery(const std::string& key, const std::string& value) {
    std::lock_guard lock(impl_->mutex);
    impl_->requiredQuery.emplace_back(key, value);
}

std::vector<WsServer::Connection> WsServer::Connections() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->connections;
}

// Asks the I/O thread and waits for it, so it must be called from another thread. Sessions still
// in their handshake are counted too.
size_t WsServer::OpenCount() const {
    std::promise<size_t> count;
    auto future = count.get_future();
    asio::post(impl_->io, [impl = impl_, &count] { count.set_value(impl->sessions.size()); });
    return future.get();
}

void WsServer::CloseAll(uint16_t code) {
    asio::post(impl_->io, [impl = impl_, code] {
        // The sessions stay listed until their connections have ended, so OpenCount need not drop
        // at once.
        for (auto& s : std::vector<std::shared_ptr<Impl::Session>>(impl->sessions)) s->Close(code);
    });
}

void WsServer::DropAll() {
    asio::post(impl_->io, [impl = impl_] {
        for (auto& s : std::vector<std::shared_ptr<Impl::Session>>(impl->sessions)) s->Drop();
        // Clearing here takes the sessions off the count now, without waiting for their reads to
        // fail.
        impl->sessions.clear();
    });
}

// Waits until the port is closed, so clients that connect after it returns are turned away. Like
// OpenCount, it must not be called from the I/O thread.
void WsServer::Stop() {
    std::promise<void> done;
    asio::post(impl_->io, [impl = impl_, &done] {
        // Taken before the acceptor closes, or the I/O thread could run out of work and end, and
        // Restart would have nothing to post to.
        impl->stopped.emplace(impl->io.get_executor());
        beast::error_code ignored;
        impl->acceptor.close(ignored);
        for (auto& s : std::vector<std::shared_ptr<Impl::Session>>(impl->sessions)) s->Drop();
        impl->sessions.clear();
        done.set_value();
    });
    done.get_future().get();
}

// Listens on the same port as before, so the value of Url stays valid, and waits for the result.
// On a server that is still listening it does nothing.
void WsServer::Restart() {
    std::promise<beast::error_code> done;
    asio::post(impl_->io, [impl = impl_, port = port_, &done] {
        beast::error_code ec;
        // Accept below adds new work before this handler returns, so the thread keeps running
        // without the guard.
        impl->stopped.reset();
        if (!impl->acceptor.is_open()) {
            tcp::endpoint endpoint(asio::ip::make_address("127.0.0.1"), port);
            impl->acceptor.open(endpoint.protocol(), ec);
            if (!ec) impl->acceptor.set_option(asio::socket_base::reuse_address(true), ec);
            if (!ec) impl->acceptor.bind(endpoint, ec);
            if (!ec) impl->acceptor.listen(asio::socket_base::max_listen_connections, ec);
            if (!ec) {
                impl->Accept();
            } else {
                beast::error_code ignored;
                impl->acceptor.close(ignored);
            }
        }
        done.set_value(ec);
    });
    if (beast::error_code ec = done.get_future().get())
        throw engine::InvalidOperationException("cannot listen on port " + std::to_string(port_) + " again: " + ec.message());
}

void WsServer::SetService(Service service) {
    // Installed on the I/O thread, the only one that reads it, so no lock is needed.
    asio::post(impl_->io, [impl = impl_, service = std::move(service)]() mutable { impl->service = std::move(service); });
}

void WsServer::SendTo(uint64_t id, const std::string& bytes) {
    // Posted even when called from the I/O thread, so a hook can send without re-entering the
    // session. An id that is not listed drops the bytes.
    asio::post(impl_->io, [impl = impl_, id, bytes] {
        for (auto& s : std::vector<std::shared_ptr<Impl::Session>>(impl->sessions))
            if (s->id == id) s->Send(bytes);
    });
}

void WsServer::SendRaw(const std::string& bytes) { impl_->Broadcast(bytes); }

void WsServer::Send(const ws_proto::Resp& resp) { impl_->Broadcast(resp.SerializeAsString()); }

// A second handler for the same prefix replaces the first.
void WsServer::SetEventHandler(const std::string& prefix, EventHandler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->eventHandlers[prefix] = std::move(handler);
}

void WsServer::SetAnswerEvents(bool answer) {
    std::lock_guard lock(impl_->mutex);
    impl_->answerEvents = answer;
}

uint32_t WsServer::Push(int32_t topic, const std::string& event, const std::string& data, bool send) {
    ws_proto::GeneralMsgData msg;
    {
        std::lock_guard lock(impl_->mutex);
        // Kept even when `send` is false, so a client can learn of the message from the bounds and
        // pull it.
        msg = impl_->Keep(topic, event, data);
    }
    if (send) impl_->Broadcast(Impl::PushFrame(msg));
    return msg.seqid();
}

void WsServer::PushBatch(int32_t topic, uint32_t count, uint32_t window, uint32_t seed, const std::set<uint32_t>& unsent) {
    std::vector<ws_proto::GeneralMsgData> batch;
    {
        std::lock_guard lock(impl_->mutex);
        // The data is the position in the batch, "0", "1" and so on, while the number follows the
        // topic's highest.
        for (uint32_t i = 0; i < count; ++i) batch.push_back(impl_->Keep(topic, "topic.push", std::to_string(i)));
    }
    std::mt19937 random(seed);
    // Shuffles each block of `window` separately: five messages with window 2 form blocks of 2, 2
    // and 1. Windows 0 and 1 keep the order, and 0 would otherwise never advance the loop.
    if (window > 1)
        for (size_t start = 0; start < batch.size(); start += window)
            std::shuffle(batch.begin() + long(start), batch.begin() + long(std::min<size_t>(start + window, batch.size())), random);
    // `unsent` holds sequence numbers, not positions: on a topic whose highest was 10, {11} leaves
    // out the first message.
    for (const auto& msg : batch)
        if (!unsent.count(msg.seqid())) impl_->Broadcast(Impl::PushFrame(msg));
}

void WsServer::SetMinSeq(int32_t topic, uint32_t minSeq) {
    std::lock_guard lock(impl_->mutex);
    // Changes only the minimum that is reported; kept messages below it stay and can still be
    // pulled.
    impl_->minSeq[topic] = minSeq;
}

void WsServer::SetNeedSync(int32_t topic, uint32_t lastSeqId) {
    std::lock_guard lock(impl_->mutex);
    impl_->needSync[topic] = lastSeqId;
}

uint32_t WsServer::MaxSeq(int32_t topic) const {
    std::lock_guard lock(impl_->mutex);
    auto it = impl_->kept.find(topic);
    return it == impl_->kept.end() || it->second.empty() ? 0 : it->second.rbegin()->first;
}

std::vector<ws_proto::Req> WsServer::Received() const {
    std::lock_guard lock(impl_->mutex);
    // Returns a copy, so the caller can go through it while the I/O thread records more.
    return impl_->received;
}

size_t WsServer::ReceivedCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->received.size();
}

size_t WsServer::BadFrameCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->badFrames;
}

void WsServer::SetEnvelopeHook(EnvelopeHook hook) {
    std::lock_guard lock(impl_->mutex);
    // The I/O thread copies the hook for each frame, so a frame already being handled still uses
    // the old one.
    impl_->envelopeHook = std::move(hook);
}

void WsServer::SetOpenHook(OpenHook hook) {
    std::lock_guard lock(impl_->mutex);
    // Applies to handshakes that complete afterwards; connections already open are not reported.
    impl_->openHook = std::move(hook);
}

void WsServer::SetCloseHook(CloseHook hook) {
    std::lock_guard lock(impl_->mutex);
    impl_->closeHook = std::move(hook);
}

void WsServer::CloseConnection(uint64_t connectionId, uint16_t code) {
    // During the handshake the code is only remembered, and the close is sent once the connection
    // is open.
    impl_->ForSession(connectionId, [code](Impl::Session& s) { s.Close(code); });
}

void WsServer::DropConnection(uint64_t connectionId) {
    impl_->ForSession(connectionId, [](Impl::Session& s) { s.Drop(); });
}

}  // namespace sandbox
