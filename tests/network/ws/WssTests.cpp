/*
 * Drives engine::WebSocket against sandbox::WsServer over loopback, both as ws and as wss. A CA
 * and two server identities are made in memory with OpenSSL and handed over as PEM text. The
 * fixture opens clients whose callbacks append to two plain vectors, then pumps frames by hand
 * until a condition holds or five seconds have passed. Those vectors have no lock, so the tests
 * rely on callbacks running on the pumping thread. Where a test needs messages to stay queued, it
 * polls the queue count instead of pumping.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <boost/asio.hpp>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/Player.h"
#include "engine/web/WebSocket.h"
#include "proto/general_proto_msg.pb.h"
#include "sandbox/ws/WsServer.h"

namespace {

using KeyPtr = std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)>;
using CertPtr = std::unique_ptr<X509, decltype(&X509_free)>;

// Throws because ASSERT_* can only return from void functions, while the helpers here return
// values. A throw inside the TestPki constructor leaves the static in Get() unset, so the next
// call tries again.
void Check(bool ok, const char* what) {
    if (!ok) throw std::runtime_error(std::string("test PKI: ") + what);
}

// The result is not null: a failed generation throws in Check, and unique_ptr does not call its
// deleter on a null pointer.
KeyPtr NewKey() {
    KeyPtr key(EVP_EC_gen("P-256"), EVP_PKEY_free);
    Check(key != nullptr, "key generation");
    return key;
}

// Values such as "hash" and "keyid:always" are not literal contents: OpenSSL computes them from
// the certificates in the context. The public key of `cert`, and for "keyid" the key identifier of
// `issuer`, must therefore be in place before the call.
void AddExtension(X509* cert, X509* issuer, int nid, const char* value) {
    X509V3_CTX ctx;
    // There is no configuration database behind the context, so `value` has to be complete in
    // itself and cannot refer to a config section.
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, issuer, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    Check(ext != nullptr, value);
    // Position -1 appends. X509_add_ext stores a copy, so `ext` still belongs to this function and
    // is freed below.
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

// A CA certificate when `issuer` is null (self-signed), else a server certificate for `altNames`.
CertPtr NewCertificate(EVP_PKEY* key, const char* commonName, X509* issuer, EVP_PKEY* issuerKey, const char* altNames) {
    // Gives each certificate of the run its own serial number. The counter has no lock; it is
    // reached only through the TestPki constructor, which runs inside the initialization of a
    // function static.
    static long serial = 1;
    CertPtr cert(X509_new(), X509_free);
    X509* c = cert.get();
    // The version field counts from zero, so 2 means X.509 v3, the version that allows extensions.
    X509_set_version(c, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(c), serial++);
    // The validity starts an hour in the past, so a certificate is already valid when the
    // handshake follows at once, and it ends 24 hours from now.
    X509_gmtime_adj(X509_getm_notBefore(c), -3600);
    X509_gmtime_adj(X509_getm_notAfter(c), 24 * 3600);
    X509_set_pubkey(c, key);
    X509_NAME_add_entry_by_txt(X509_get_subject_name(c), "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>(commonName), -1, -1, 0);
    // A self-signed certificate is its own signer. The subject name has to be set before this
    // point, because the issuer name is copied from it: for the CA both read "Test CA".
    X509* signer = issuer ? issuer : c;
    X509_set_issuer_name(c, X509_get_subject_name(signer));
    // The identifier is a hash of the public key set above. On the CA it is also what the
    // authority key identifier of each server certificate refers to.
    AddExtension(c, signer, NID_subject_key_identifier, "hash");
    if (!issuer) {
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:TRUE");
        AddExtension(c, signer, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        AddExtension(c, signer, NID_authority_key_identifier, "keyid:always");
        AddExtension(c, signer, NID_basic_constraints, "critical,CA:FALSE");
        AddExtension(c, signer, NID_key_usage, "critical,digitalSignature");
        AddExtension(c, signer, NID_ext_key_usage, "serverAuth");
        // `altNames` is read only in this branch, which is why the CA can be made with null there.
        AddExtension(c, signer, NID_subject_alt_name, altNames);
    }
    // Signing comes last because the signature covers all fields and extensions set above; a
    // change after it would make the certificate invalid. X509_sign returns the signature's size,
    // hence the test for more than zero. With no issuer key the certificate signs itself with
    // `key`.
    Check(X509_sign(c, issuerKey ? issuerKey : key, EVP_sha256()) > 0, "signing");
    return cert;
}

// `write` gets a memory BIO and must return 1 on success, as the PEM_write_bio functions do. The
// BIO owns the bytes and they are not null-terminated, so they are copied by length before the BIO
// is freed on return.
template <class Write>
std::string ToPem(Write write) {
    std::unique_ptr<BIO, decltype(&BIO_free)> bio(BIO_new(BIO_s_mem()), BIO_free);
    Check(write(bio.get()) == 1, "PEM output");
    char* data = nullptr;
    long size = BIO_get_mem_data(bio.get(), &data);
    return std::string(data, size_t(size));
}

std::string CertPem(X509* cert) {
    return ToPem([cert](BIO* bio) { return PEM_write_bio_X509(bio, cert); });
}
// No cipher and no password callback are given, so the key is written unencrypted and can be
// loaded without a password.
std::string KeyPem(EVP_PKEY* key) {
    return ToPem([key](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
}

// A throwaway CA and two server identities it signed, made once per run.
struct TestPki {
    std::string caPem;
    sandbox::WsServer::TlsIdentity local;  // localhost and 127.0.0.1
    sandbox::WsServer::TlsIdentity other;  // other.test only

    // The CA key lives only as long as this constructor. Afterwards just PEM text is left, so
    // another identity has to be issued here as well.
    TestPki() {
        KeyPtr caKey = NewKey();
        CertPtr ca = NewCertificate(caKey.get(), "Test CA", nullptr, nullptr, nullptr);
        caPem = CertPem(ca.get());
        auto issue = [&](const char* cn, const char* altNames) {
            KeyPtr key = NewKey();
            CertPtr cert = NewCertificate(key.get(), cn, ca.get(), caKey.get(), altNames);
            return sandbox::WsServer::TlsIdentity{CertPem(cert.get()), KeyPem(key.get())};
        };
        local = issue("localhost", "DNS:localhost,IP:127.0.0.1");
        other = issue("other.test", "DNS:other.test");
    }
    // Built on first use and then shared by the fixtures of the whole run, so the keys are
    // generated once. The reference stays valid until the process exits.
    static const TestPki& Get() {
        static const TestPki pki;
        return pki;
    }
};

// The handlers installed by Open capture this fixture. A socket must therefore be destroyed before
// it, which holds as long as tests keep their sockets in local variables.
class WssTest : public ::testing::Test {
protected:
    // Installs the handlers but does not connect, so a test can still add a CA, set the keep-alive
    // or replace a handler before calling Connect.
    std::unique_ptr<engine::WebSocket> Open(const std::string& url) {
        auto ws = std::make_unique<engine::WebSocket>(url, engine::WebSocket::Headers{{"appId", "app-7"}});
        ws->OnOpen = [this] { events.push_back("open"); };
        ws->OnMessage = [this](const std::string& bytes) { messages.push_back(bytes); };
        // Events are kept as text with a prefix, such as "close:1011", so a test can compare the
        // whole sequence, order included, in one step.
        ws->OnError = [this](const std::string& error) { events.push_back("error:" + error); };
        ws->OnClose = [this](int code) { events.push_back("close:" + std::to_string(code)); };
        return ws;
    }
    // Frames with the per-frame dispatch until `done` (5 s of real time at most).
    bool PumpUntil(engine::WebSocket& ws, const std::function<bool()>& done) {
        // The limit is real time, since the frames below advance by zero seconds. `done` is
        // checked before the first frame: a condition that already holds runs no frame at all.
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            player.Tick(0);
            ws.DispatchMessageQueue();
        }
        return true;
    }
    // Looks at the last event only, so an error recorded before the close stays in `events` for
    // the test to check.
    bool WaitClosed(engine::WebSocket& ws) {
        return PumpUntil(ws, [this] { return !events.empty() && events.back().rfind("close:", 0) == 0; });
    }
    static std::string Address(const std::string& host, uint16_t port) {
        return "wss://" + host + ":" + std::to_string(port) + "/ws";
    }

    engine::Player player{std::make_shared<engine::ManualClock>()};
    const TestPki& pki = TestPki::Get();
    std::vector<std::string> events, messages;
};

}  // namespace

// Covers both ways to add a CA and both kinds of host: the address with PEM text, the name with a
// file.
TEST_F(WssTest, TrustedServerConnectsAndMessagesRoundTrip) {
    // Each process makes its own CA: test runs side by side must not share the file.
    std::string caFile = ::testing::TempDir() + "wss_test_ca_" + std::to_string(::getpid()) + ".pem";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before a client loads it.
    std::ofstream(caFile) << pki.caPem;
    struct Case {
        std::string host;
        bool caFromFile;
        std::string expectedSni;  // none for an IP address
    };
    for (const Case& c : {Case{"127.0.0.1", false, ""}, Case{"localhost", true, "localhost"}}) {
        SCOPED_TRACE(c.host);
        // Both passes share the fixture's vectors; an "open" left over from the first would end
        // the wait of the second at once.
        events.clear();
        messages.clear();
        sandbox::WsServer server(pki.local);
        EXPECT_EQ(server.Url("/ws").rfind("wss://127.0.0.1:", 0), 0u);
        auto ws = Open(Address(c.host, server.Port()));
        if (c.caFromFile)
            ws->SetExtraCaFile(caFile);
        else
            ws->SetExtraCaPem(pki.caPem);
        ws->SetKeepAliveInterval(std::chrono::seconds(30));
        ws->Connect();
        ASSERT_TRUE(PumpUntil(*ws, [&] { return !events.empty(); }));
        EXPECT_EQ(events, (std::vector<std::string>{"open"}));
        // The server is new in each pass, so entry 0 is this client. If there were none, at()
        // would throw and fail the test.
        auto connection = server.Connections().at(0);
        EXPECT_EQ(connection.serverName, c.expectedSni);
        // Open sends this header as "appId"; HTTP header names do not depend on case.
        EXPECT_EQ(connection.Header("appid"), "app-7");

        ws_proto::Req req;
        req.set_identifier(1003);
        req.mutable_sendmsgreq()->set_event("echo");
        // A TLS record carries at most 16384 bytes of plaintext, so 70000 bytes need at least
        // five.
        req.mutable_sendmsgreq()->set_data(std::string(70000, 'x'));  // spans several TLS records
        ws->Send(req.SerializeAsString());
        server.SendRaw("pushed");
        ASSERT_TRUE(PumpUntil(*ws, [&] { return messages.size() >= 2; }));
        ws_proto::Resp resp;
        // The echo and the push are independent of each other and may arrive in either order.
        std::string echoed = messages[0] == "pushed" ? messages[1] : messages[0];
        ASSERT_TRUE(resp.ParseFromString(echoed));
        EXPECT_EQ(resp.pushdata().data(), req.sendmsgreq().data());

        ws->Close();
        ASSERT_TRUE(WaitClosed(*ws));
        // A close started by the client ends with 1000 and no error event, unlike the 1011 in the
        // next test.
        EXPECT_EQ(events, (std::vector<std::string>{"open", "close:1000"}));
    }
    std::remove(caFile.c_str());
}

TEST_F(WssTest, ServerCloseCodeReachesTheClient) {
    sandbox::WsServer server(pki.local);
    auto ws = Open(server.Url("/ws"));
    ws->SetExtraCaPem(pki.caPem);
    ws->Connect();
    ASSERT_TRUE(PumpUntil(*ws, [&] { return ws->State() == engine::WebSocketState::Open; }));
    server.CloseAll(1011);
    ASSERT_TRUE(WaitClosed(*ws));
    EXPECT_EQ(events, (std::vector<std::string>{"open", "error:ServerError", "close:1011"}));
}

// Each row must give exactly one error followed by close 1006, the code WebSocket reserves for a
// connection that ended without a close frame.
TEST_F(WssTest, FailedVerificationIsAnErrorThenClose) {
    struct Case {
        const char* name;
        std::optional<sandbox::WsServer::TlsIdentity> identity;  // none: a plain ws server
        std::string host;
        std::string caPem, caFile;
        std::string errorPart;  // empty: any error
    };
    // The rows with pki.other do trust its CA, so the chain verifies and only the comparison of
    // host or address with "other.test" can fail.
    const std::vector<Case> cases = {
        {"CA not trusted", pki.local, "127.0.0.1", "", "", "unable to get local issuer certificate"},
        {"host name mismatch", pki.other, "localhost", pki.caPem, "", "hostname mismatch"},
        {"IP address mismatch", pki.other, "127.0.0.1", pki.caPem, "", "IP address mismatch"},
        {"server without TLS", std::nullopt, "127.0.0.1", pki.caPem, "", ""},
        {"CA text that is no certificate", pki.local, "127.0.0.1", "not a certificate", "", "invalid CA certificate"},
        {"missing CA file", pki.local, "127.0.0.1", "", "/nonexistent/ca.pem", "cannot load CA file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        events.clear();
        auto server = c.identity ? std::make_unique<sandbox::WsServer>(*c.identity) : std::make_unique<sandbox::WsServer>();
        auto ws = Open(Address(c.host, server->Port()));
        if (!c.caPem.empty()) ws->SetExtraCaPem(c.caPem);
        if (!c.caFile.empty()) ws->SetExtraCaFile(c.caFile);
        ws->Connect();
        ASSERT_TRUE(WaitClosed(*ws));
        // Stops the test here when the count is off, because the lines below index both entries.
        ASSERT_EQ(events.size(), 2u);
        EXPECT_EQ(events[0].rfind("error:", 0), 0u) << events[0];
        EXPECT_NE(events[0].find(c.errorPart), std::string::npos) << events[0];
        EXPECT_EQ(events[1], "close:1006");
        EXPECT_EQ(ws->State(), engine::WebSocketState::Closed);
        EXPECT_TRUE(server->Connections().empty());  // no request reached the server
    }

    // A ws client at a TLS server fails the same way.
    events.clear();
    sandbox::WsServer server(pki.local);
    auto ws = Open("ws://127.0.0.1:" + std::to_string(server.Port()) + "/ws");
    ws->Connect();
    ASSERT_TRUE(WaitClosed(*ws));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[1], "close:1006");
}

TEST_F(WssTest, DestroyingAConnectionDoesNotWaitForItsPeer) {
    // A listener that never answers: the TLS handshake stays pending.
    boost::asio::io_context io;
    // Port 0 lets the system choose a free port. The kernel completes the TCP connection from the
    // listen backlog although accept is never called, so the client gets as far as waiting for a
    // TLS answer.
    boost::asio::ip::tcp::acceptor silent(io, {boost::asio::ip::make_address("127.0.0.1"), 0});
    sandbox::WsServer server(pki.local);
    struct Case {
        const char* name;
        std::string url;
        bool waitOpen;
    };
    for (const Case& c : {Case{"during the TLS handshake", Address("127.0.0.1", silent.local_endpoint().port()), false},
                          Case{"open with keep-alive", server.Url("/ws"), true}}) {
        SCOPED_TRACE(c.name);
        auto ws = Open(c.url);
        ws->SetExtraCaPem(pki.caPem);
        // Far longer than the limit below, so a destructor that waited for the keep-alive timer
        // would fail the test.
        ws->SetKeepAliveInterval(std::chrono::seconds(60));
        ws->Connect();
        // The silent listener can never bring a client to Open, so that case goes straight on to
        // the destruction.
        if (c.waitOpen) {
            ASSERT_TRUE(PumpUntil(*ws, [&] { return ws->State() == engine::WebSocketState::Open; }));
        }
        // The destructor falls back to stopping the I/O thread after 2 s; it must not need to.
        auto start = std::chrono::steady_clock::now();
        // Runs the destructor inside the measured span. The limit of 1500 ms lies below the 2 s
        // fallback, so a run that needs the fallback fails.
        ws.reset();
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    }
}

TEST_F(WssTest, MessagesSentOnOpenReachTheirHandlerAfterOnOpen) {
    sandbox::WsServer server;  // plain ws
    // Set before the client connects, so that the message leaves as soon as the server sees the
    // connection open.
    server.SetOpenHook([&server](const sandbox::WsServer::Connection& c) { server.SendTo(c.id, "welcome"); });
    auto ws = Open("ws://127.0.0.1:" + std::to_string(server.Port()) + "/ws");
    // Replaces the handler from Open so that messages land in `events` too; one list then shows
    // their order relative to "open".
    ws->OnMessage = [this](const std::string& bytes) { events.push_back("message:" + bytes); };
    ws->Connect();
    // The message is queued before the frame that raises the open event runs.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Only sleeps and does not use PumpUntil, whose Tick would raise the open event and spoil the
    // check below. The queue fills without frames.
    while (ws->QueuedMessageCount() == 0 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(ws->QueuedMessageCount(), 1u);
    // Dispatching before the open event delivers nothing and must keep the message: it turns up
    // after "open" below.
    ws->DispatchMessageQueue();
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(PumpUntil(*ws, [&] { return events.size() >= 2; }));
    EXPECT_EQ(events, (std::vector<std::string>{"open", "message:welcome"}));
}

TEST_F(WssTest, SendsLeaveInOrderAndHandlersChangedWhileDispatchingTakeEffectAtOnce) {
    sandbox::WsServer server;  // plain ws
    // Answers to the 300 sends would land in the client's queue and upset the later count of
    // exactly six.
    server.SetAnswerEvents(false);
    auto ws = Open("ws://127.0.0.1:" + std::to_string(server.Port()) + "/ws");
    ws->Connect();
    ASSERT_TRUE(PumpUntil(*ws, [&] { return ws->State() == engine::WebSocketState::Open; }));

    // Sends from one frame, from buffers reused as written ones come back: all arrive, in order.
    constexpr int kSends = 300;
    for (int i = 0; i < kSends; ++i) {
        ws_proto::Req req;
        req.set_identifier(1003);
        req.mutable_sendmsgreq()->set_event("seq");
        // The length goes up and down: i = 39 gives 39 letters and "39", i = 40 just "40", i = 41
        // one letter and "41". Bytes left over in a reused buffer would show up as wrong data.
        req.mutable_sendmsgreq()->set_data(std::string(size_t(i % 40), 'a') + std::to_string(i));
        ws->Send(req.SerializeAsString());
        // Pauses at 0, 50, 100 and so on up to 250, giving earlier writes time to finish so that
        // later sends can meet returned buffers.
        if (i % 50 == 0) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    ASSERT_TRUE(PumpUntil(*ws, [&] { return server.ReceivedCount() >= size_t(kSends); }));
    std::vector<ws_proto::Req> received = server.Received();
    ASSERT_EQ(received.size(), size_t(kSends));
    for (int i = 0; i < kSends; ++i)
        EXPECT_EQ(received[size_t(i)].sendmsgreq().data(), std::string(size_t(i % 40), 'a') + std::to_string(i));

    // One batch of six: the first handler hands over to a second after "2"; the second pumps the
    // queue again (it returns at once) and clears itself after "4": "5" and "6" find no handler.
    std::vector<std::string> seen;
    auto second = [&](const std::string& bytes) {
        seen.push_back("second:" + bytes);
        ws->DispatchMessageQueue();
        // The assignment comes last because it may destroy the callable that is running; its
        // captures must not be used afterwards. The handover in the first handler follows the same
        // rule.
        if (bytes == "4") ws->OnMessage = nullptr;
    };
    ws->OnMessage = [&](const std::string& bytes) {
        seen.push_back("first:" + bytes);
        if (bytes == "2") ws->OnMessage = second;
    };
    for (const char* m : {"1", "2", "3", "4", "5", "6"}) server.SendRaw(m);
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Waits without pumping until all six are queued, so that a single dispatch call meets the
    // whole batch.
    while (ws->QueuedMessageCount() < 6 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_EQ(ws->QueuedMessageCount(), 6u);
    ws->DispatchMessageQueue();
    EXPECT_EQ(seen, (std::vector<std::string>{"first:1", "first:2", "second:3", "second:4"}));
    EXPECT_FALSE(ws->OnMessage);

    // A handler set again receives what comes next.
    ws->OnMessage = [&](const std::string& bytes) { seen.push_back("third:" + bytes); };
    server.SendRaw("7");
    // "5" and "6" were dropped, not kept for the next handler: `seen` grows from four entries to
    // five, and the fifth is "7".
    ASSERT_TRUE(PumpUntil(*ws, [&] { return seen.size() == 5; }));
    EXPECT_EQ(seen.back(), "third:7");
}

namespace {

// The open TCP connections of this process that have `port` at one end, with TCP_NODELAY's value
// on each.
std::vector<int> NoDelayOfConnectionsOn(uint16_t port) {
    std::vector<int> values;
    std::error_code ec;
    // Lists the process's open descriptors through Linux's /proc. With `ec` a failure to open the
    // directory gives an empty loop instead of an exception.
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd", ec)) {
        int fd = 0;
        try {
            fd = std::stoi(entry.path().filename().string());
        } catch (const std::exception&) {
            continue;
        }
        sockaddr_in self{}, peer{};
        socklen_t selfSize = sizeof self, peerSize = sizeof peer;
        // getsockname fails for descriptors that are no sockets, such as files and pipes; the
        // family check leaves out sockets that are not IPv4.
        if (getsockname(fd, reinterpret_cast<sockaddr*>(&self), &selfSize) != 0 || self.sin_family != AF_INET) continue;
        if (getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;  // the listener
        // Client and server run in this process, so one connection shows up twice: the server's
        // end has `port` as its own, the client's end as its peer's. Both are stored in network
        // byte order.
        if (ntohs(self.sin_port) != port && ntohs(peer.sin_port) != port) continue;
        int value = -1;
        socklen_t size = sizeof value;
        if (getsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &value, &size) == 0) values.push_back(value);
    }
    return values;
}

}  // namespace

// A push written right after an answer leaves at once, not after the peer's delayed
// acknowledgement of the answer: both ends of the connection turn the small-segment delay off.
TEST_F(WssTest, BothEndsOfAConnectionSendSmallFramesAtOnce) {
    for (const bool tls : {false, true}) {
        SCOPED_TRACE(tls ? "wss" : "ws");
        events.clear();
        auto server = tls ? std::make_unique<sandbox::WsServer>(pki.local) : std::make_unique<sandbox::WsServer>();
        auto ws = Open(std::string(tls ? "wss" : "ws") + "://127.0.0.1:" + std::to_string(server->Port()) + "/ws");
        if (tls) ws->SetExtraCaPem(pki.caPem);
        ws->Connect();
        ASSERT_TRUE(PumpUntil(*ws, [&] { return !events.empty(); }));
        ASSERT_EQ(events, (std::vector<std::string>{"open"}));
        // Requires exactly two entries, each with the option on. Descriptor order does not matter,
        // since both values must be 1.
        EXPECT_EQ(NoDelayOfConnectionsOn(server->Port()), (std::vector<int>{1, 1}));
        ws->Close();
        ASSERT_TRUE(WaitClosed(*ws));
    }
}
