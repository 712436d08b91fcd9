// Pushes routed per second: 100,000 recorded push frames of one topic, in order and shuffled
// within windows of 100, through the whole receive path (Resp parse, reliable layer, dispatcher,
// controller, no-op handlers), against the reliable layer alone on the same frames (parse plus
// OnReceivedData with an empty callback). Reports allocations per frame.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "BenchSupport.h"
#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Player.h"
#include "protocol/codec/MessageCodec.h"
#include "social/controller/SocialController.h"
#include "social/sdk/SocialMsgReceiver.h"

namespace {

using namespace Com::Vantor::SocialSdk;
constexpr int kFrames = 100000;

// Builds the input as serialised bytes, so that parsing belongs to what both benchmarks measure.
// Sequence ids run from 1 to kFrames without gaps or duplicates, and shuffling changes only their
// order.
std::vector<std::string> Frames(bool shuffled) {
    std::vector<std::string> frames;
    frames.reserve(kFrames);
    for (int i = 1; i <= kFrames; ++i) {
        social_sdk_ws::Resp resp;
        resp.set_identifier(2001);
        auto* d = resp.mutable_pushdata();
        d->set_event("im.msg.receive");
        d->set_topic(social_sdk_ws::Topic_Chat);
        d->set_seqid(uint32_t(i));
        d->set_data(std::string(48, 'm'));
        frames.push_back(resp.SerializeAsString());
    }
    if (shuffled) {
        // The fixed seed gives the same shuffled order on each run with a given standard library,
        // which keeps results comparable.
        std::mt19937 rng(7);
        // The window at 200 covers indexes 200 to 299, that is ids 201 to 300, so no frame lands
        // more than 99 places from its turn. The std::min keeps the last window inside the vector.
        for (size_t at = 0; at < frames.size(); at += 100)
            std::shuffle(frames.begin() + long(at), frames.begin() + long(std::min(frames.size(), at + 100)), rng);
    }
    return frames;
}

// The first call builds both lists, whichever one is asked for. The benchmarks call it before they
// read the allocation counter, so recording is not charged to them.
const std::vector<std::string>& Recorded(bool shuffled) {
    static const auto ordered = Frames(false);
    static const auto mixed = Frames(true);
    return shuffled ? mixed : ordered;
}

engine::Player& ThePlayer() {
    static engine::Player player(std::make_shared<engine::ManualClock>());
    return player;
}

void BM_ReliableOnly(benchmark::State& state) {
    engine::Log::SetConsole(false);
    // Called only to have the player constructed before counting and timing start; the result is
    // not needed.
    ThePlayer();
    const auto& frames = Recorded(state.range(0) != 0);
    long since = bench::Allocations();
    for (auto _ : state) {
        // A new layer per pass, because the ids start at 1 again and a used layer would still hold
        // the state of the previous pass.
        SocialReliableMsg layer(std::make_shared<SocialReliableMsgSdkImpl>());
        for (const std::string& f : frames) {
            auto resp = std::make_shared<social_sdk_ws::Resp>();
            protocol::ParseLenient(*resp, f);
            layer.OnReceivedData(resp);
        }
        benchmark::DoNotOptimize(layer.GetTopic(3)->Local);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    bench::SetAllocationCounter(state, "allocs/frame", since, kFrames);
}

void BM_Routed(benchmark::State& state) {
    engine::Log::SetConsole(false);
    ThePlayer();
    const auto& frames = Recorded(state.range(0) != 0);
    SocialController& controller = SocialController::Instance();
    controller.OnInit();
    // The handlers belong to the shared controller, and the library may call this function several
    // times, so registration is repeated on the same objects. It stays outside the timed loop.
    for (PushHandler* h : std::initializer_list<PushHandler*>{controller.group.get(), controller.ChatNotify_.get(),
                                                              controller.ConvHandler.get(), controller.Translate.get()})
        h->RegisterEvent("im.msg.receive", [](const social_sdk_ws::GeneralMsgData&) {});
    long since = bench::Allocations();
    for (auto _ : state) {
        SocialMsgReceiver receiver(std::make_shared<SocialReliableMsgSdkImpl>());
        receiver.SetDeliver([&](const std::shared_ptr<const social_sdk_ws::GeneralMsgData>& msg) {
            controller.SocialSdkMsgDispatcher_->PublishReceiveMsg(*msg);
        });
        // The receiver takes the raw bytes and parses them itself, which matches the explicit
        // ParseLenient call in BM_ReliableOnly.
        for (const std::string& f : frames) receiver.OnMessageCallback(f);
        benchmark::DoNotOptimize(receiver.Reliable().GetTopic(3)->Local);
    }
    state.SetItemsProcessed(state.iterations() * kFrames);
    bench::SetAllocationCounter(state, "allocs/frame", since, kFrames);
}

// Argument 0 replays in order and 1 shuffled. It also becomes the name suffix, as in
// "BM_Routed/1", that main uses to look up results.
BENCHMARK(BM_ReliableOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Routed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    bench::RatioReporter reporter(36);
    return bench::RunWithRatios(argc, argv, reporter, [](const bench::RatioReporter& r) {
        r.PrintRatio("routed / reliable only, in order", "BM_Routed/0", "BM_ReliableOnly/0", 1.3);
        r.PrintRatio("routed / reliable only, shuffled", "BM_Routed/1", "BM_ReliableOnly/1", 1.3);
    });
}
