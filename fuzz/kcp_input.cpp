// Arbitrary datagrams into the KCP engine's Input, and arbitrary messages through the session's
// op parsing. Input: byte 0 picks the engine settings, then chunks of [length byte][datagram].
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/Exceptions.h"
#include "network/kcp/KcpClient.h"
#include "network/kcp/core/ByteBuffer.h"
#include "network/kcp/core/KCP.h"

using Vantor::Framework::Network::Kcp::KcpClient;
using Vantor::Framework::Network::Kcp::Core::ByteBuffer;
using Vantor::Framework::Network::Kcp::Core::KCP;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) return 0;
    const uint8_t mode = data[0];
    uint32_t conv;
    std::memcpy(&conv, data + 1, 4);  // segments with this id pass the conversation check
    data += 5;
    size -= 5;

    std::vector<uint8_t> sent;
    KCP kcp(conv, [&sent](const uint8_t* d, int n) { sent.assign(d, d + n); });
    if (mode & 1) {
        kcp.NoDelay(1, 10, 2, 1);
        kcp.WndSize(1024, 1024);
        kcp.SetMtu(1400);
    }
    kcp.SetStreamMode(mode & 2);
    const uint8_t hello[] = {1, 2, 3};
    kcp.Send(hello);

    std::vector<uint8_t> out(1 << 16);
    uint32_t now = 1000;
    size_t at = 0;
    while (at < size) {
        size_t len = data[at++];
        if (mode & 4) len = len * 8;
        if (len > size - at) len = size - at;
        kcp.Input(data + at, 0, int(len), (mode & 8) == 0, (mode & 16) != 0);
        at += len;
        kcp.Update(now += 7);
        while (kcp.PeekSize() >= 0) {
            int n = kcp.Recv(out.data(), 0, int(out.size()));
            if (n < 0) break;
            // Whole messages go through the session's parsing.
            auto buffer = ByteBuffer::Allocate(std::span<const uint8_t>(out.data(), size_t(n)), true);
            try {
                auto m = KcpClient::ParseMessage(*buffer, 3);
                (void)m;
            } catch (const engine::Exception&) {
            }
            ByteBuffer::ClearObj(std::move(buffer));
        }
        (void)kcp.Check(now);
    }

    // The raw bytes as one session message as well.
    ByteBuffer raw(0);
    raw.WriteBytes(std::span<const uint8_t>(data, size));
    try {
        auto m = KcpClient::ParseMessage(raw, mode % 8);
        (void)m;
    } catch (const engine::Exception&) {
    }
    return 0;
}
