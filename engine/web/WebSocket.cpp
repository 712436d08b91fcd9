/*
 * Keeps one WebSocket client connection on an I/O thread of its own while its owner works from the
 * main thread. Connect checks the address, builds an Impl and starts the thread, where each step
 * starts the next: resolve, connect, TLS if wanted, upgrade, then a read loop. Outgoing messages
 * pass through a locked outbox into `writes`, which is sent one at a time; incoming ones wait in a
 * locked queue until DispatchMessageQueue is called. Open, error and close events are posted to
 * the main thread and dropped if the WebSocket is gone by then. Its destructor shuts the stream
 * down and joins the thread.
 */
#include "engine/web/WebSocket.h"

#include <atomic>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509_vfy.h>

#include <boost/asio.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>
#include <deque>
#include <future>
#include <mutex>
#include <thread>

#include "engine/core/Log.h"
#include "engine/net/TrafficStats.h"
#include "engine/tasks/AnswerWait.h"
#include "engine/tasks/Scheduler.h"
#include "engine/web/UrlEncoding.h"

namespace engine {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace ssl = asio::ssl;
using tcp = asio::ip::tcp;

namespace {

struct CodeName {
    int code;
    const char* name;
};
// Serves both as the name list and as the set of codes that may be reported. A code that is not
// listed, such as 1012 or 4000, becomes 1004 in NormalizeWebSocketCloseCode.
constexpr CodeName kCloseCodes[] = {
    {0, "NotSet"},          {1000, "Normal"},       {1001, "Away"},
    {1002, "ProtocolError"}, {1003, "UnsupportedData"}, {1004, "Undefined"},
    {1005, "NoStatus"},      {1006, "Abnormal"},     {1007, "InvalidData"},
    {1008, "PolicyViolation"}, {1009, "TooBig"},    {1010, "MandatoryExtension"},
    {1011, "ServerError"},   {1015, "TlsHandshakeFailure"},
};

// A call handed to the main thread, run at its next frame timing.
struct PostedCall : detail::ScheduleNode {
    std::function<void()> fn;
    static void Run(detail::ScheduleNode* node) noexcept {
        auto* self = static_cast<PostedCall*>(node);
        // Run is noexcept, so a std::exception let out of the callback would end the program; it
        // is logged instead.
        try {
            self->fn();
        } catch (const std::exception& e) {
            Log::Exception(e);
        }
        // The node was allocated in PostToMain and is run once, so it frees itself here.
        delete self;
    }
};

// The node belongs to the scheduler from the last line on and must not be touched after it, since
// the main thread may already have run and deleted it.
void PostToMain(std::function<void()> fn) {
    auto* call = new PostedCall;
    call->run = &PostedCall::Run;
    call->fn = std::move(fn);
    detail::PostToMainThread(call);
}

// One reusable block for a posted handler that is never queued twice at once, so posting it
// allocates nothing; larger or overlapping requests fall back to the heap.
struct HandlerSlot {
    // Aligned for every ordinary type, because the allocator places objects of unknown type here.
    alignas(std::max_align_t) unsigned char bytes[256];
    std::atomic<bool> used{false};
};

// Hands Asio the slot's memory for a handler. Copies and rebound versions share the same slot
// pointer, which Asio needs because it allocates through one copy and frees through another.
template <class T>
struct SlotAllocator {
    using value_type = T;
    HandlerSlot* slot;
    explicit SlotAllocator(HandlerSlot* s) noexcept : slot(s) {}
    template <class U>
    SlotAllocator(const SlotAllocator<U>& other) noexcept : slot(other.slot) {}
    T* allocate(size_t n) {
        // The exchange tests and claims the block in one step. A request of 200 bytes takes the
        // free block; one of 300 bytes, or a second one while the block is in use, goes to the
        // heap. Size is tested first, so a request that is too large does not claim it.
        if (n * sizeof(T) <= sizeof slot->bytes && !slot->used.exchange(true, std::memory_order_acquire))
            return reinterpret_cast<T*>(slot->bytes);
        return static_cast<T*>(::operator new(n * sizeof(T)));
    }
    // The address alone tells where the memory came from. The release store pairs with the acquire
    // in allocate, so the next user of the block sees the earlier use as finished.
    void deallocate(T* p, size_t) noexcept {
        if (reinterpret_cast<unsigned char*>(p) == slot->bytes)
            slot->used.store(false, std::memory_order_release);
        else
            ::operator delete(p);
    }
    template <class U>
    bool operator==(const SlotAllocator<U>& other) const noexcept { return slot == other.slot; }
    template <class U>
    bool operator!=(const SlotAllocator<U>& other) const noexcept { return slot != other.slot; }
};

// Stands in OnMessage while the real handler runs.
struct HeldAside {
    // Does nothing: it is there for its type, which DispatchMessageQueue looks for to learn
    // whether OnMessage was assigned in the meantime.
    void operator()(const std::string&) const {}
};

// Written messages' buffers go back to the sender for reuse: a few, none over this size.
constexpr size_t kSpareBuffers = 8;
constexpr size_t kSpareBufferBytes = 64u << 10;

}  // namespace

// An unlisted code gives the same name as 1004, which matches what NormalizeWebSocketCloseCode
// makes of it.
const char* WebSocketCloseCodeName(int code) {
    for (const auto& entry : kCloseCodes)
        if (entry.code == code) return entry.name;
    return "Undefined";
}

int NormalizeWebSocketCloseCode(int code) {
    for (const auto& entry : kCloseCodes)
        if (entry.code == code) return code;
    return 1004;
}

// Everything the I/O thread works on. Stream and resolver handlers hold a shared_ptr to it, so it
// outlives each pending operation, while work posted from the main thread holds a plain pointer
// and relies on the join in the WebSocket destructor. Fields without a lock, an atomic or a note
// of their own are set up in Connect before the thread starts.
struct WebSocket::Impl : std::enable_shared_from_this<WebSocket::Impl> {
    using PlainStream = websocket::stream<beast::tcp_stream>;
    using TlsStream = websocket::stream<beast::ssl_stream<beast::tcp_stream>>;

    // Declared first and so destroyed last: the resolver and the streams below refer to it.
    asio::io_context io;
    tcp::resolver resolver{io};
    std::unique_ptr<ssl::context> tlsContext;  // outlives the stream that uses it
    // Exactly one of them, by scheme.
    std::unique_ptr<PlainStream> plain;
    std::unique_ptr<TlsStream> tls;
    beast::flat_buffer buffer;
    // A deque, because async_write reads the front message in place while more are added at the
    // back, and push_back on a deque does not move existing elements.
    std::deque<std::string> writes;
    // Main thread to I/O thread: messages waiting to be handed to `writes`, the buffers of
    // written ones coming back, and whether a drain is posted.
    std::mutex outMutex;
    std::vector<std::string> outbox, spare;
    bool drainPosted = false;
    std::vector<std::string> draining;  // I/O thread only
    HandlerSlot drainSlot;
    // I/O thread only.
    bool writing = false, open = false, closeRequested = false, ended = false, shutdown = false;
    bool closing = false;  // an async_close is in flight

    // Atomic because the I/O thread changes it while State reads it from the main thread.
    std::atomic<WebSocketState> state{WebSocketState::Connecting};
    AnswerWait::Line line;  // what this connection sent, until something comes in
    mutable std::mutex queueMutex;
    std::vector<std::string> queue;
    size_t queuedBytes = 0;  // of `queue`
    size_t maxQueuedBytes = 0;
    // Main thread only: OnOpen was raised. Messages wait for it, so none reaches its handler
    // before the open does.
    bool openRaised = false;
    // Posts a call to the main thread and runs it only if the WebSocket still exists; Connect sets
    // it before anything can use it.
    std::function<void(std::function<void(WebSocket&)>)> raise;

    std::string host, port, target;
    Headers headers;
    std::chrono::milliseconds keepAlive{0};
    size_t maxBytes = 0;
    std::thread thread;
    // Fulfilled when the I/O thread has no more work. The destructor waits on it because a plain
    // join has no time limit.
    std::promise<void> exited;

    // Calls `f` with whichever stream exists, so the code for both kinds is written once. With
    // neither, as after Shutdown has released the plain one, nothing is called.
    template <class F>
    void With(F&& f) {
        if (tls)
            f(*tls);
        else if (plain)
            f(*plain);
    }

    // Closing the socket makes operations pending on it complete with an error, which ends their
    // handlers. The error is ignored because the socket may not be open at all.
    void CloseSocket() {
        With([](auto& ws) {
            beast::error_code ignored;
            beast::get_lowest_layer(ws).socket().close(ignored);
        });
    }

    // First step on the I/O thread. Its handlers, and those of the steps that follow, return early
    // once `shutdown` or `ended` is set; otherwise a connection closed while the name was being
    // resolved would still be opened.
    void Start() {
        resolver.async_resolve(host, port, [self = shared_from_this()](beast::error_code ec, tcp::resolver::results_type results) {
            if (self->shutdown || self->ended) return;
            if (ec) return self->Fail(ec.message());
            self->With([&](auto& ws) {
                beast::get_lowest_layer(ws).async_connect(
                    results, [self](beast::error_code ec, const tcp::endpoint&) { self->Connected(ec); });
            });
        });
    }

    void Connected(beast::error_code ec) {
        if (shutdown || ended) return;
        if (ec) return Fail(ec.message());
        // Small frames go out at once instead of waiting for the acknowledgement of the last.
        With([](auto& ws) {
            beast::error_code ignored;
            beast::get_lowest_layer(ws).socket().set_option(tcp::no_delay(true), ignored);
        });
        if (tls) return StartTls();
        Upgrade(*plain);
    }

    void StartTls() {
        SSL* handle = tls->next_layer().native_handle();
        beast::error_code notAddress;
        // Used only to learn whether the host is a literal address. A name is sent to the server
        // (SNI) and matched against the names in the certificate; a literal address cannot be sent
        // as SNI and is matched against the certificate's IP entries.
        asio::ip::make_address(host, notAddress);
        bool ok = notAddress ? SSL_set_tlsext_host_name(handle, host.c_str()) == 1 && SSL_set1_host(handle, host.c_str()) == 1
                             : X509_VERIFY_PARAM_set1_ip_asc(SSL_get0_param(handle), host.c_str()) == 1;
        if (!ok) return Fail("TLS setup failed for host " + host);
        // Limits the TLS handshake to 30 seconds; Upgrade takes this limit off again.
        beast::get_lowest_layer(*tls).expires_after(std::chrono::seconds(30));
        tls->next_layer().async_handshake(ssl::stream_base::client, [self = shared_from_this()](beast::error_code ec) {
            if (self->shutdown || self->ended) return;
            if (ec) return self->Fail(self->TlsFailure(ec));
            self->Upgrade(*self->tls);
        });
    }

    // The general handshake error seldom says why a certificate was refused, so the reason of the
    // verification is added when there is one.
    std::string TlsFailure(beast::error_code ec) {
        std::string text = "TLS handshake failed: " + ec.message();
        long verify = SSL_get_verify_result(tls->next_layer().native_handle());
        if (verify != X509_V_OK) text += std::string(" (") + X509_verify_cert_error_string(verify) + ")";
        return text;
    }

    // Sets up the WebSocket layer on either stream type and performs its handshake; success marks
    // the connection open and starts the read loop.
    template <class Stream>
    void Upgrade(Stream& ws) {
        // The WebSocket stream has timers of its own, and a limit left on the layer below would
        // cut the connection while it is in use.
        beast::get_lowest_layer(ws).expires_never();
        websocket::stream_base::timeout timeouts;
        timeouts.handshake_timeout = std::chrono::seconds(30);
        if (keepAlive.count() > 0) {
            // Beast sends a ping once half the idle time-out has passed in silence, so doubling
            // makes `keepAlive` the ping interval: 15 s gives a limit of 30 s, with a ping after
            // 15 s. A peer that does not answer is dropped at the limit.
            timeouts.idle_timeout = keepAlive * 2;
            timeouts.keep_alive_pings = true;
        } else {
            timeouts.idle_timeout = websocket::stream_base::none();
            timeouts.keep_alive_pings = false;
        }
        ws.set_option(timeouts);
        // The headers are copied into the decorator, which the stream keeps and calls when it
        // builds the upgrade request. Setting a field replaces one of the same name.
        ws.set_option(websocket::stream_base::decorator([headers = headers](websocket::request_type& req) {
            for (const auto& [name, value] : headers) req.set(name, value);
        }));
        // A larger message ends the read with message_too_big, which ReadEnded reports as 1009.
        ws.read_message_max(maxBytes);
        ws.binary(true);
        ws.async_handshake(host + ":" + port, target, [self = shared_from_this()](beast::error_code ec) {
            if (self->shutdown || self->ended) return;
            if (ec) return self->Fail(ec.message());
            self->open = true;
            self->state = WebSocketState::Open;
            // Posted before the first read starts, so the open event is ahead of any error or
            // close that reading may bring.
            self->raise([](WebSocket& w) {
                // Set before the handler runs, so a handler of OnOpen can already dispatch
                // messages.
                if (w.impl_) w.impl_->openRaised = true;
                // The handler is copied before the call here and in the other events, because it
                // may replace itself or destroy the WebSocket while it runs.
                if (auto f = w.OnOpen) f();
            });
            self->Read();
            // Messages sent while the connection was being made have collected in `writes`;
            // nothing else would start writing them.
            if (!self->writes.empty() && !self->writing) self->Write();
        });
    }

    // The attempt failed before the connection opened.
    void Fail(const std::string& message) {
        // Together with the next line this lets the connection report its end once.
        if (ended) return;
        ended = true;
        line.Answered();  // nothing more comes
        state = WebSocketState::Closed;
        CloseSocket();
        raise([message](WebSocket& w) {
            if (auto f = w.OnError) f(message);
        });
        raise([](WebSocket& w) {
            if (auto f = w.OnClose) f(1006);
        });
    }

    // Reads one whole message and then starts itself again, so there is at most one read at a
    // time. It stops when an error comes, at shutdown or when the backlog is full.
    void Read() {
        With([&](auto& ws) {
            ws.async_read(buffer, [self = shared_from_this()](beast::error_code ec, size_t) {
                if (self->shutdown) return;
                if (ec) return self->ReadEnded(ec);
                bool full;
                {
                    std::lock_guard lock(self->queueMutex);
                    self->queue.push_back(beast::buffers_to_string(self->buffer.data()));
                    TrafficStats::AddReceived(Transport::WebSocket, self->queue.back().size());
                    self->queuedBytes += self->queue.back().size();
                    // The message that crosses the limit is queued all the same. With a limit of
                    // 1000 and 900 bytes waiting, a message of 100 is fine, while one of 200 makes
                    // 1100 and ends the connection.
                    full = self->queuedBytes > self->maxQueuedBytes;
                }
                // Without this the next message would be appended to this one in the buffer.
                self->buffer.consume(self->buffer.size());
                self->line.Answered();
                // Acted on after the lock is released, so the main thread is not kept waiting
                // while the connection is closed.
                if (full) return self->BacklogFull();
                self->Read();
            });
        });
    }

    // Turns the end of the read loop into a close code. A close frame gives its own code, or 1005
    // if it had none; a message over the limit gives 1009, and other errors, such as a lost
    // connection, 1006. A peer's 4001 is not in the table and becomes 1004.
    void ReadEnded(beast::error_code ec) {
        if (ended || closeRequested) return;  // our own close reports itself
        ended = true;
        line.Answered();  // nothing more comes
        open = false;
        state = WebSocketState::Closed;
        int code = 1006;
        if (ec == websocket::error::closed) {
            With([&](auto& ws) { code = ws.reason().code == websocket::close_code::none ? 1005 : int(ws.reason().code); });
        } else if (ec == websocket::error::message_too_big) {
            code = 1009;
        }
        code = NormalizeWebSocketCloseCode(code);
        CloseSocket();
        // A normal close raises OnClose alone; other codes first raise OnError with the name of
        // the code.
        if (code != 1000) {
            std::string name = WebSocketCloseCodeName(code);
            raise([name](WebSocket& w) {
                if (auto f = w.OnError) f(name);
            });
        }
        raise([code](WebSocket& w) {
            if (auto f = w.OnClose) f(code);
        });
    }

    // The main thread is not taking messages fast enough: stop reading and end the connection.
    void BacklogFull() {
        if (ended || closeRequested) return;
        // Marked as ended before the close handshake, so later sends and close requests are
        // ignored and the events below are raised at once, without waiting for the peer.
        ended = true;
        open = false;
        state = WebSocketState::Closed;
        closing = true;
        With([&](auto& ws) {
            ws.async_close(websocket::close_reason(websocket::close_code::policy_error, "receive backlog full"),
                           [self = shared_from_this()](beast::error_code) {
                               self->closing = false;
                               if (self->shutdown) return self->ReleasePlainStream();
                               self->CloseSocket();
                           });
        });
        std::string text = "receive backlog over " + std::to_string(maxQueuedBytes) +
                           " bytes: messages are not being dispatched, connection closed";
        raise([text](WebSocket& w) {
            if (auto f = w.OnError) f(text);
        });
        raise([](WebSocket& w) {
            if (auto f = w.OnClose) f(1008);
        });
    }

    // Starts writing the front message. A Beast stream allows one write at a time, so callers test
    // `writing` first, and the handler starts the next one.
    void Write() {
        writing = true;
        With([&](auto& ws) {
            ws.async_write(asio::buffer(writes.front()), [self = shared_from_this()](beast::error_code ec, size_t bytes) {
                if (!ec) TrafficStats::AddSent(Transport::WebSocket, bytes);
                if (self->shutdown) return;
                // The buffer is handed back before its entry is removed; until this handler runs,
                // async_write still refers to it and it must stay in place.
                self->Recycle(std::move(self->writes.front()));
                self->writes.pop_front();
                self->writing = false;
                if (ec) return;  // the read side reports the end of the connection
                // Once a close is requested the chain stops, so messages still waiting behind the
                // finished one are not sent.
                if (!self->writes.empty() && self->open && !self->closeRequested) self->Write();
            });
        });
    }

    // A handler that tells Asio, through get_allocator, to store it in `drainSlot`. A lambda could
    // not carry that allocator as simply.
    struct DrainOp {
        Impl* impl;
        using allocator_type = SlotAllocator<void>;
        allocator_type get_allocator() const noexcept { return allocator_type(&impl->drainSlot); }
        void operator()() const { impl->Drain(); }
    };

    void Drain() {
        {
            // Taking the messages and clearing `drainPosted` happen under one lock. A message
            // added later therefore finds the flag clear and posts a new drain; were the flag
            // cleared after the lock, such a message could be left lying.
            std::lock_guard lock(outMutex);
            draining.swap(outbox);
            drainPosted = false;
        }
        for (std::string& bytes : draining) Send(std::move(bytes));
        // Empties the vector but keeps its capacity, which goes back to the outbox at the next
        // swap.
        draining.clear();
    }

    void Recycle(std::string&& bytes) {
        // Tests the capacity, not the length: a short message in a buffer that once grew large
        // would otherwise keep that memory in use.
        if (bytes.capacity() > kSpareBufferBytes) return;
        std::lock_guard lock(outMutex);
        if (spare.size() < kSpareBuffers) spare.push_back(std::move(bytes));
    }

    // Runs on the I/O thread. Before the connection opens, messages are only collected; after its
    // end or a close request they are dropped without an event.
    void Send(std::string bytes) {
        if (ended || closeRequested) return;
        writes.push_back(std::move(bytes));
        if (open && !writing) Write();
    }

    void RequestClose() {
        if (ended || closeRequested) return;
        // Set before the close starts, because the pending read also ends with it; ReadEnded sees
        // the flag and leaves the report to the handler below.
        closeRequested = true;
        // There is no one to shake hands with yet, so the attempt is cut off and reported as 1006,
        // without OnError.
        if (!open) {
            ended = true;
            state = WebSocketState::Closed;
            resolver.cancel();
            CloseSocket();
            raise([](WebSocket& w) {
                if (auto f = w.OnClose) f(1006);
            });
            return;
        }
        state = WebSocketState::Closing;
        closing = true;
        With([&](auto& ws) {
            ws.async_close(websocket::close_code::normal, [self = shared_from_this()](beast::error_code ec) {
                self->closing = false;
                if (self->shutdown) return self->ReleasePlainStream();
                self->ended = true;
                self->open = false;
                self->state = WebSocketState::Closed;
                self->CloseSocket();
                if (ec) {
                    // A cancelled close gives "CloseAsync@1000@Cancel"; other errors put their
                    // message in the last place. OnCloseFailed is raised in place of OnClose.
                    std::string text = std::string("CloseAsync@1000@") +
                                       (ec == asio::error::operation_aborted ? std::string("Cancel") : ec.message());
                    self->raise([text](WebSocket& w) {
                        if (auto f = w.OnCloseFailed) f(text);
                    });
                    return;
                }
                self->raise([](WebSocket& w) {
                    if (auto f = w.OnClose) f(1000);
                });
            });
        });
    }

    // Ends every pending operation and the stream's own timers; the thread then runs out of work.
    void Shutdown() {
        // Set first: completion handlers that run from here on test it before they touch the
        // stream, which may be gone by then.
        shutdown = true;
        ended = true;
        state = WebSocketState::Closed;
        resolver.cancel();
        CloseSocket();
        if (tls) {
            // Pending TLS operations hold references into the stream, so it stays until they have
            // ended (with the Impl); only its timer goes now.
            tls->set_option(websocket::stream_base::timeout{websocket::stream_base::none(), websocket::stream_base::none(), false});
            return;
        }
        // A close in flight still works on the stream (its teardown reads the socket): the
        // stream goes when that close has ended.
        if (closing) return;
        // Destroying the stream also cancels its timers, which would otherwise keep io.run from
        // returning.
        plain.reset();
    }

    // After a close that ended during shutdown: the plain stream goes once the completions
    // queued before this have run.
    void ReleasePlainStream() {
        asio::post(io, [impl = this] { impl->plain.reset(); });
    }
};

WebSocket::WebSocket(std::string url, Headers headers) : url_(std::move(url)), headers_(std::move(headers)) {}

WebSocket::~WebSocket() {
    // Done first, so events already posted to the main thread find no WebSocket and do nothing.
    weak_.Revoke();
    if (!impl_) return;
    // Posted work holds plain pointers: the thread is joined before the Impl goes, and work that
    // never runs (the thread had already ended) must not keep the Impl alive.
    asio::post(impl_->io, [impl = impl_.get()] { impl->Shutdown(); });
    auto exited = impl_->exited.get_future();
    // Two seconds for pending operations to end in order; after that io.stop makes run return with
    // work left over, so the join below cannot wait on a slow peer.
    if (exited.wait_for(std::chrono::seconds(2)) != std::future_status::ready) impl_->io.stop();
    impl_->thread.join();
}

void WebSocket::Raise(std::function<void()> call) { PostToMain(std::move(call)); }

// Sets up and starts the connection without blocking. A second call does nothing, even after the
// connection has closed. Bad input is reported through OnError and OnClose at a later frame, not
// by an exception or from inside this call.
void WebSocket::Connect() {
    if (impl_) return;
    impl_ = std::make_shared<Impl>();
    // The vectors are swapped in use and trade their capacity, so each gets room up front and
    // normal sending needs no growth.
    impl_->outbox.reserve(kSpareBuffers);
    impl_->draining.reserve(kSpareBuffers);
    impl_->spare.reserve(kSpareBuffers);
    impl_->raise = [self = weak_.GetWeakPtr()](std::function<void(WebSocket&)> call) {
        PostToMain([self, call = std::move(call)] {
            if (WebSocket* w = self.Get()) call(*w);
        });
    };
    std::string error;
    Url::UriParts parts;
    if (!Url::TryParseAbsolute(url_, parts)) {
        error = "Invalid URI: " + url_;
    } else if (parts.scheme != "ws" && parts.scheme != "wss") {
        error = "not a WebSocket address: " + url_;
    } else {
        for (const auto& [name, value] : headers_)
            if (name.empty() || name.find_first_of(":\r\n") != std::string::npos ||
                value.find_first_of("\r\n") != std::string::npos)
                error = "invalid request header: " + name;
    }
    // Needs impl_ to exist already, since the finished context is stored there.
    if (error.empty() && parts.scheme == "wss") error = MakeTlsContext();
    if (!error.empty()) {
        impl_->state = WebSocketState::Closed;
        // The destructor waits for `exited` and joins the thread in this case too, so both are
        // given a finished state.
        impl_->exited.set_value();
        impl_->thread = std::thread([] {});
        impl_->raise([error](WebSocket& w) {
            if (auto f = w.OnError) f(error);
        });
        impl_->raise([](WebSocket& w) {
            if (auto f = w.OnClose) f(1006);
        });
        return;
    }
    impl_->host = parts.host;
    // The resolver and the address check want an IPv6 literal without its brackets: "[::1]" has 5
    // characters, and the 3 from index 1 give "::1".
    if (!impl_->host.empty() && impl_->host.front() == '[') impl_->host = impl_->host.substr(1, impl_->host.size() - 2);
    size_t colon = parts.authority.rfind(':');
    // A colon counts as the port's only if no "]" follows it and something stands after it.
    // "example.com:8443" gives 8443; "[::1]" has its last colon inside the brackets and gets the
    // default, as does "example.com:".
    bool hasPort = colon != std::string::npos && parts.authority.find(']', colon) == std::string::npos &&
                   colon + 1 < parts.authority.size();
    impl_->port = hasPort ? parts.authority.substr(colon + 1) : parts.scheme == "wss" ? "443" : "80";
    if (impl_->tlsContext)
        impl_->tls = std::make_unique<Impl::TlsStream>(impl_->io, *impl_->tlsContext);
    else
        impl_->plain = std::make_unique<Impl::PlainStream>(impl_->io);
    // An empty path becomes "/", since a request needs one: no path with the query "a=1" gives
    // "/?a=1". The fragment is not sent.
    impl_->target = (parts.path.empty() ? "/" : parts.path) + (parts.hasQuery ? "?" + parts.query : "");
    impl_->headers = headers_;
    impl_->keepAlive = keepAlive_;
    impl_->maxBytes = maxMessageBytes_;
    impl_->maxQueuedBytes = maxQueuedBytes_;
    impl_->line.Expect();  // the opening
    // Posted before the thread starts, because io.run returns at once when there is no work.
    asio::post(impl_->io, [impl = impl_.get()] { impl->Start(); });
    impl_->thread = std::thread([impl = impl_] {
        impl->io.run();
        impl->exited.set_value();
    });
}

// Builds the client context and returns an empty text, or the reason it failed. The extra CA file
// and text add to the system's authorities and do not replace them.
std::string WebSocket::MakeTlsContext() {
    auto context = std::make_unique<ssl::context>(ssl::context::tls_client);
    SSL_CTX_set_min_proto_version(context->native_handle(), TLS1_2_VERSION);
    // Makes the handshake fail for a certificate that does not verify; the host checks set in
    // StartTls take part in this.
    context->set_verify_mode(ssl::verify_peer);
    beast::error_code ec;
    // Without system paths, an extra CA can still be trusted; leave no stale error behind.
    context->set_default_verify_paths(ec);
    if (ec) ERR_clear_error();
    if (!extraCaFile_.empty()) {
        context->load_verify_file(extraCaFile_, ec);
        if (ec) return "cannot load CA file " + extraCaFile_ + ": " + ec.message();
    }
    if (!extraCaPem_.empty()) {
        context->add_certificate_authority(asio::buffer(extraCaPem_), ec);
        if (ec) return "invalid CA certificate: " + ec.message();
    }
    // Stored only when all has succeeded; Connect chooses between the TLS and the plain stream by
    // whether it is there.
    impl_->tlsContext = std::move(context);
    return {};
}

// Copies the bytes, so the caller's memory is free again on return. Before Connect the call does
// nothing; while connecting the message is kept and sent after the opening.
void WebSocket::Send(std::string_view bytes) {
    if (!impl_) return;
    Impl& impl = *impl_;
    std::string buffer;
    {
        std::lock_guard lock(impl.outMutex);
        if (!impl.spare.empty()) {
            buffer = std::move(impl.spare.back());
            impl.spare.pop_back();
        }
    }
    // Copied outside the lock, so a large message does not hold up the I/O thread; a reused buffer
    // often has the room already.
    buffer.assign(bytes);
    // Before the bytes can leave: the answer may come in before this call returns.
    impl.line.Expect();
    bool post;
    {
        std::lock_guard lock(impl.outMutex);
        impl.outbox.push_back(std::move(buffer));
        // True only for the first message since the last drain: three sends in a row post one
        // drain, which takes all three. This is also why one `drainSlot` is enough.
        post = !std::exchange(impl.drainPosted, true);
    }
    if (post) asio::post(impl.io, Impl::DrainOp{&impl});
}

// Only asks for the close; the result arrives later as OnClose or OnCloseFailed.
void WebSocket::Close() {
    if (!impl_) return;
    impl_->line.Answered();  // nothing this connection sent is awaited any more
    asio::post(impl_->io, [impl = impl_.get()] { impl->RequestClose(); });
}

void WebSocket::DispatchMessageQueue() {
    if (!impl_ || !impl_->openRaised) return;
    if (dispatching_) return;  // a handler pumping the queue again: the rest waits for the next call
    {
        std::lock_guard lock(impl_->queueMutex);
        if (impl_->queue.empty()) return;
        // The batch is fixed here, and handlers run without the lock, so the I/O thread can go on
        // queueing. What arrives meanwhile waits for the next call.
        delivering_.swap(impl_->queue);  // the two vectors trade places: no allocation
        impl_->queuedBytes = 0;
    }
    // The handler is moved aside while it runs, a marker in its place: a handler that replaces
    // or clears OnMessage is seen, and no copy of it is made.
    WeakPtr<WebSocket> self = weak_.GetWeakPtr();
    std::function<void(const std::string&)> handler = std::move(OnMessage);
    OnMessage = HeldAside{};
    dispatching_ = true;
    // Puts the handler back and ends the dispatch on every way out, including an exception from
    // the handler. If the handler destroyed the WebSocket it touches nothing, and if the handler
    // assigned OnMessage the new value stays.
    struct Restore {
        WebSocket* ws;
        std::function<void(const std::string&)>& handler;
        WeakPtr<WebSocket>& self;
        ~Restore() {
            if (!self) return;
            if (ws->OnMessage.target<HeldAside>()) ws->OnMessage = std::move(handler);
            ws->dispatching_ = false;
            ws->delivering_.clear();
        }
    } restore{this, handler, self};
    for (const std::string& message : delivering_) {
        if (handler) handler(message);
        // Must come straight after the call: the vector being walked and OnMessage are members of
        // the destroyed object, while `handler` and `self` are locals and remain valid.
        if (!self) return;  // destroyed by the handler
        // A new handler gets the rest of the batch from the next message on. If OnMessage was
        // cleared, `handler` becomes empty and the rest is passed over.
        if (!OnMessage.target<HeldAside>()) {  // replaced (or cleared) by the handler
            handler = std::move(OnMessage);
            OnMessage = HeldAside{};
        }
    }
}

WebSocketState WebSocket::State() const { return impl_ ? impl_->state.load() : WebSocketState::Connecting; }

// Counts what has not been taken yet; messages of a batch now being dispatched are no longer
// included.
size_t WebSocket::QueuedMessageCount() const {
    if (!impl_) return 0;
    std::lock_guard lock(impl_->queueMutex);
    return impl_->queue.size();
}

}  // namespace engine
