#pragma once
// Two KCP engines over an in-memory lossy link on virtual time.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <random>
#include <vector>

#include "network/kcp/core/KCP.h"

namespace kcptest {

using Vantor::Framework::Network::Kcp::Core::KCP;

struct LinkOptions {
    double loss = 0;        // chance a datagram is dropped
    double duplicate = 0;   // chance a datagram is delivered twice
    uint32_t delay = 5;     // one-way delay, ms
    uint32_t jitter = 0;    // extra random delay up to this many ms (reorders datagrams)
    uint32_t seed = 1;
};

class Direction {
public:
    Direction(const LinkOptions& o, uint32_t seed) : options_(o), rng_(seed) {}

    void Push(const uint8_t* data, int length, uint32_t now) {
        ++sent;
        if (Chance(options_.loss)) return;
        int copies = Chance(options_.duplicate) ? 2 : 1;
        for (int i = 0; i < copies; ++i) {
            uint32_t extra = options_.jitter ? uint32_t(rng_() % (options_.jitter + 1)) : 0;
            inflight_.push_back({now + options_.delay + extra, std::vector<uint8_t>(data, data + length)});
        }
    }

    // Hands every datagram due at `now` to `into`.
    void Deliver(uint32_t now, KCP& into) {
        auto due = [now](const Item& it) { return int32_t(now - it.at) >= 0; };
        std::vector<Item> ready;
        for (auto it = inflight_.begin(); it != inflight_.end();) {
            if (due(*it)) {
                ready.push_back(std::move(*it));
                it = inflight_.erase(it);
            } else {
                ++it;
            }
        }
        std::stable_sort(ready.begin(), ready.end(), [](const Item& a, const Item& b) { return int32_t(a.at - b.at) < 0; });
        for (auto& d : ready) into.Input(d.bytes, true, true);
    }

    int sent = 0;

private:
    struct Item {
        uint32_t at;
        std::vector<uint8_t> bytes;
    };
    bool Chance(double p) { return p > 0 && std::uniform_real_distribution<double>(0, 1)(rng_) < p; }

    LinkOptions options_;
    std::mt19937 rng_;
    std::vector<Item> inflight_;
};

// The game's tuning: no-delay 1, interval 10, fast resend 2, no congestion window,
// windows 1024/1024, MTU 1400.
inline void GameTuning(KCP& k) {
    k.NoDelay(1, 10, 2, 1);
    k.WndSize(1024, 1024);
    k.SetMtu(1400);
}

class Pair {
public:
    explicit Pair(const LinkOptions& o, uint32_t conv = 0x11223344)
        : ab_(o, o.seed * 2 + 1), ba_(o, o.seed * 2 + 2) {
        a = std::make_unique<KCP>(conv, [this](const uint8_t* d, int n) { ab_.Push(d, n, now); });
        b = std::make_unique<KCP>(conv, [this](const uint8_t* d, int n) { ba_.Push(d, n, now); });
    }

    // One millisecond of virtual time.
    void Step() {
        ab_.Deliver(now, *b);
        ba_.Deliver(now, *a);
        a->Update(now);
        b->Update(now);
        ++now;
    }

    uint32_t now = 1000;
    std::unique_ptr<KCP> a, b;
    Direction ab_, ba_;
};

}  // namespace kcptest
