/*
 * Checks how element operations are gathered into batches: crop updates are folded while they
 * wait, and a batch leaves on another behaviour, past 1023 bytes or on Flush. Small helpers build
 * the requests and a sink keeps what is sent. The later tests give the same operations to batchers
 * side by side, through Add, AddCompleted and AddHarvest, and compare sizes, orders and bytes with
 * plain message folding. The merger comes from a static registry shared by all batchers, so a test
 * that swaps it puts CropUpdateMerger back at the end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "game/homeland/ElementOperateBatcher.h"
#include "proto/general_proto_msg.pb.h"

namespace homeland_test {
namespace {

using request::ElementOperateReq;

// Builds a crop update for one element, with take as the slot counts of its influence map. The
// after state is always state + 1, and each request yields one of item 701, so the merged 701
// count tells how many requests went into an entry.
ElementOperateReq Crop(int32_t actor, int32_t eleId, int32_t state, std::vector<std::pair<int32_t, int32_t>> take,
                       bool fill = false) {
    ElementOperateReq r;
    r.set_behavior(public_::ElementOperateCropUpdate);
    r.set_operatefromid(actor);
    r.set_landid(1001);
    r.set_isfill(fill);
    auto& info = (*r.mutable_operatemap())[eleId];
    info.set_eleid(eleId);
    info.set_state(state);
    info.set_afterstate(state + 1);
    for (auto [slot, n] : take) (*info.mutable_influencemap())[slot] = n;
    (*r.mutable_outputmap())[701] = 1;
    return r;
}

// The smallest request of another behaviour. It uses actor 106 like most crop updates, so what
// sets it apart is the behaviour and not the actor.
ElementOperateReq Upgrade(int32_t eleId) {
    ElementOperateReq r;
    r.set_behavior(public_::ElementOperateUpgrade);
    r.set_operatefromid(106);
    (*r.mutable_operatemap())[eleId].set_eleid(eleId);
    return r;
}

// Keeps the batches a batcher sends, parsed back into messages. The sink holds a pointer to the
// recorder, so the recorder must be declared before the batcher and must not move while the
// batcher lives.
struct Recorder {
    std::vector<request::ElementOperateBatchReq> sent;
    ElementOperateBatcher::Sink Sink() {
        return [this](ws_proto::Req req) {
            EXPECT_EQ(req.sendmsgreq().event(), "element.operate.batch.v2");
            request::ElementOperateBatchReq b;
            EXPECT_TRUE(b.ParseFromString(req.sendmsgreq().data()));
            sent.push_back(b);
        };
    }
};

TEST(BatcherTest, MergesRunsOfCropUpdatesAndSendsOnOtherBehaviours) {
    // sentBatches counts what has left by itself and pendingEntries what still waits; no case
    // calls Flush. In the fill case the fill opens a second entry and the third request joins that
    // one, which gives 2 entries. In the zero case slot 0 goes 1 - 1 and slot 3 goes -200 + 200,
    // so values change their encoded length while their keys stay.
    struct Case {
        const char* name;
        std::vector<ElementOperateReq> adds;
        size_t sentBatches;
        int pendingEntries;
    } cases[] = {
        {"one crop update waits", {Crop(106, 5, 2, {{0, 2}})}, 0, 1},
        {"same actor and state merge", {Crop(106, 5, 2, {{0, 2}}), Crop(106, 5, 2, {{0, 1}, {1, 4}}), Crop(106, 6, 1, {})}, 0, 1},
        {"another state appends", {Crop(106, 5, 2, {{0, 2}}), Crop(106, 5, 3, {{0, 1}})}, 0, 2},
        {"another actor appends", {Crop(106, 5, 2, {{0, 2}}), Crop(107, 5, 2, {{0, 1}})}, 0, 2},
        {"a fill appends, later ones merge into it", {Crop(106, 5, 2, {}), Crop(106, 5, 2, {}, true), Crop(106, 5, 2, {})}, 0, 2},
        {"sums reaching zero keep the size exact", {Crop(106, 5, 2, {{0, 1}}), Crop(106, 5, 2, {{0, -1}, {3, -200}}), Crop(106, 5, 2, {{3, 200}})}, 0, 1},
        {"another behaviour sends all", {Crop(106, 5, 2, {}), Crop(107, 5, 2, {}), Upgrade(7)}, 1, 0},
    };
    for (const auto& c : cases) {
        Recorder rec;
        ElementOperateBatcher batcher(rec.Sink());
        for (const auto& r : c.adds) {
            batcher.Add(r, {});
            // Compared after every add and not once at the end, so a wrong byte count shows at the
            // request that caused it.
            EXPECT_EQ(batcher.TrackedSize(), batcher.Batch().ByteSizeLong()) << c.name;
        }
        EXPECT_EQ(rec.sent.size(), c.sentBatches) << c.name;
        EXPECT_EQ(batcher.Batch().batchlist_size(), c.pendingEntries) << c.name;
    }
}

TEST(BatcherTest, APendingCropUpdateIsSentAsItsProtobufEncoding) {
    // Every field of an element entry, negative and zero counts, a fill and repeated merges.
    auto full = Crop(106, 5, 2, {{0, 2}, {7, -3}}, true);
    // A reference into the request's map, so the setters below change full itself.
    auto& info = (*full.mutable_operatemap())[5];
    info.set_groupid(-4);
    info.set_skinid(300);
    info.set_slotindex(2);
    info.set_recipeid(77);
    // Beyond 32 bits, so a count narrowed on the way would show in the bytes.
    info.set_recipecnt(1LL << 40);
    info.add_occupant(-1);
    info.add_occupant(200);
    (*info.mutable_investmap())[201] = 10;
    (*info.mutable_outputmap())[-9] = 0;
    (*full.mutable_outputmap())[0] = -5;
    // Merged into full, slot 7 becomes -3 + 3 = 0 and slot 1 is new. The lines below also take
    // element 5's after state back to 0 and bring in element 900, which full does not have.
    auto more = Crop(106, 5, 2, {{7, 3}, {1, 1}});
    (*more.mutable_operatemap())[5].set_afterstate(0);
    (*more.mutable_operatemap())[900].set_eleid(900);
    // The runs cover one request alone, one merge, merges that add both a higher and a lower
    // element id to a waiting entry, and a batch that starts empty after an upgrade has just left.
    std::vector<std::vector<ElementOperateReq>> runs = {
        {full}, {full, more}, {Crop(106, 5, 2, {}), more, Crop(106, 3, 1, {{0, 1}})}, {Upgrade(8), full, more}};
    for (size_t run = 0; run < runs.size(); ++run) {
        std::vector<std::string> sent;
        ElementOperateBatcher batcher([&](ws_proto::Req req) { sent.push_back(req.sendmsgreq().data()); });
        for (const auto& r : runs[run]) batcher.Add(r, {});
        // Taken before Flush, which empties the pending batch.
        const std::string expected = ElementOperateBatcher::Encode(batcher.Batch());
        EXPECT_EQ(batcher.TrackedSize(), expected.size()) << run;
        batcher.Flush();
        ASSERT_FALSE(sent.empty()) << run;
        // Looks at the last message sent, because in the run that begins with an upgrade an
        // earlier batch is already in the list.
        EXPECT_EQ(sent.back(), expected) << run;
    }
}

TEST(BatcherTest, AMergedEntrySumsItsMapsAndTakesTheLastAfterState) {
    Recorder rec;
    ElementOperateBatcher batcher(rec.Sink());
    auto a = Crop(106, 5, 2, {{0, 2}});
    auto b = Crop(106, 5, 2, {{0, 1}, {1, 4}});
    (*b.mutable_operatemap())[5].set_afterstate(9);
    (*b.mutable_operatemap())[5].set_groupid(44);  // the first entry's other fields stay
    auto c = Crop(106, 8, 1, {{0, 1}});
    batcher.Add(a, {5});
    batcher.Add(b, {5, 5, 404});  // a repeated or unknown id in the order changes nothing
    batcher.Add(c, {8});
    ASSERT_EQ(batcher.Batch().batchlist_size(), 1);
    // All three requests have the same actor and end in one entry. Slot 0 of element 5 is 2 + 1 =
    // 3, slot 1 is 4, and item 701 is 1 + 1 + 1 = 3.
    const auto& merged = batcher.Batch().batchlist(0);
    const auto& info = merged.operatemap().at(5);
    EXPECT_EQ(info.influencemap().at(0), 3);
    EXPECT_EQ(info.influencemap().at(1), 4);
    EXPECT_EQ(info.afterstate(), 9);
    EXPECT_EQ(info.groupid(), 0);
    EXPECT_EQ(info.state(), 2);
    EXPECT_EQ(merged.operatemap().at(8).influencemap().at(0), 1);
    EXPECT_EQ(merged.outputmap().at(701), 3);
    // The order keeps ids as they first appear and only those the entry holds: {5}, then {5, 5,
    // 404}, then {8} give {5, 8}.
    EXPECT_EQ(batcher.Orders()[0], (std::vector<int32_t>{5, 8}));

    batcher.Add(Upgrade(7), {7});
    ASSERT_EQ(rec.sent.size(), 1u);
    // The upgrade does not overtake what waits: it is placed behind the merged crop entry and both
    // leave in one batch.
    ASSERT_EQ(rec.sent[0].batchlist_size(), 2);
    EXPECT_EQ(rec.sent[0].batchlist(0).behavior(), public_::ElementOperateCropUpdate);
    EXPECT_EQ(rec.sent[0].batchlist(1).behavior(), public_::ElementOperateUpgrade);
    batcher.Flush();  // empty: nothing
    EXPECT_EQ(rec.sent.size(), 1u);
    EXPECT_EQ(batcher.TrackedSize(), 0u);
}

TEST(BatcherTest, ABatchOf1023BytesStaysAndTheCrossingRequestGoesOutWithIt) {
    // Pad one entry with packed occupants until the batch is exactly 1023 bytes.
    auto padded = Crop(106, 5, 2, {});
    auto& info = (*padded.mutable_operatemap())[5];
    request::ElementOperateBatchReq probe;
    // A packed occupant of value 1 normally adds one byte. A length prefix that grows at the same
    // moment adds another and could step over the target, so the exact size is asserted after the
    // loop.
    while (true) {
        probe.clear_batchlist();
        *probe.add_batchlist() = padded;
        if (probe.ByteSizeLong() >= 1023) break;
        info.add_occupant(1);
    }
    ASSERT_EQ(probe.ByteSizeLong(), 1023u);
    Recorder rec;
    ElementOperateBatcher batcher(rec.Sink());
    batcher.Add(padded, {5});
    // The limit is passed, not reached: 1023 bytes still wait.
    EXPECT_TRUE(rec.sent.empty());
    EXPECT_EQ(batcher.TrackedSize(), 1023u);
    // A different actor rules out a merge, so the size grows by a whole new entry. That entry
    // leaves with the batch it pushed over the limit and nothing stays pending.
    batcher.Add(Crop(107, 6, 1, {}), {6});  // another actor: crosses the limit
    ASSERT_EQ(rec.sent.size(), 1u);
    EXPECT_EQ(rec.sent[0].batchlist_size(), 2);
    EXPECT_EQ(batcher.Batch().batchlist_size(), 0);

    // A merge that grows the pending entry past the limit sends too.
    Recorder rec2;
    ElementOperateBatcher grow(rec2.Sink());
    // The same request without its padding, so the entry starts small and has to grow through
    // merges alone.
    auto small = padded;
    (*small.mutable_operatemap())[5].clear_occupant();
    grow.Add(small, {5});
    // Each round adds one more slot to element 5 of the same entry. The bound of 400 ends the loop
    // if no batch ever leaves, and the assertion after it then fails.
    for (int32_t slot = 0; rec2.sent.empty() && slot < 400; ++slot) {
        grow.Add(Crop(106, 5, 2, {{slot, 1}}), {5});
        if (rec2.sent.empty()) {
            ASSERT_EQ(grow.TrackedSize(), grow.Batch().ByteSizeLong());
        }
    }
    ASSERT_EQ(rec2.sent.size(), 1u);
    EXPECT_GT(rec2.sent[0].ByteSizeLong(), 1023u);
    // Still a single entry, so it was the merges and not an append that crossed the limit.
    EXPECT_EQ(rec2.sent[0].batchlist_size(), 1);
}

TEST(BatcherTest, BatchesEncodeWithSortedKeys) {
    ElementOperateReq r = Crop(106, 30, 1, {});
    // Ids are put in unsorted, 30, 20, 10, 40, because a protobuf map promises no iteration order
    // of its own.
    for (int32_t id : {20, 10, 40}) (*r.mutable_operatemap())[id].set_eleid(id);
    request::ElementOperateBatchReq batch;
    *batch.add_batchlist() = r;
    const std::string a = ElementOperateBatcher::Encode(batch);
    request::ElementOperateBatchReq copy;
    ASSERT_TRUE(copy.ParseFromString(a));
    // The parsed copy may hold its maps in a different internal order, so equal bytes show that
    // the encoding depends on the content alone.
    EXPECT_EQ(ElementOperateBatcher::Encode(copy), a);
    // The map entries appear in key order: the first element id encoded is 10.
    const auto at = a.find(std::string("\x1a", 1));
    ASSERT_NE(at, std::string::npos);
    // A map entry is written as its tag, a length, the key's tag and then the key, which puts the
    // key three bytes after the entry's start.
    EXPECT_EQ(static_cast<unsigned char>(a[at + 3]), 10);
}

// A request with its completion added equals the completed request added, whatever merger the
// registry holds for crop updates and whatever waits before it.
TEST(BatcherTest, ACompletionIsAddedAsTheCompletedRequestWouldBe) {
    // Refuses to fold, so with it registered crop updates stay separate entries.
    class Never final : public IElementOperateMerger {
    public:
        bool TryFold(ElementOperateReq&, std::vector<int32_t>&, const ElementOperateReq&, const std::vector<int32_t>&) override {
            return false;
        }
    };
    // One operation in two halves: the request with its order, and the completion that arrives
    // with it, as after states by element and output counts.
    struct Step {
        ElementOperateReq req;
        std::vector<int32_t> order;
        std::vector<std::pair<int32_t, int32_t>> after;
        std::map<int32_t, int64_t> outputs;
    };
    // Adds a second element, ele + 1, in the same state, so an order can leave out, repeat or turn
    // round the ids of the map.
    auto crop = [](int32_t ele, int32_t state, std::vector<int32_t> order, std::vector<std::pair<int32_t, int32_t>> after,
                   std::map<int32_t, int64_t> outputs) {
        ElementOperateReq r = Crop(106, ele, state, {{0, 1}});
        (*r.mutable_operatemap())[ele + 1].set_state(state);
        return Step{r, std::move(order), std::move(after), std::move(outputs)};
    };
    const std::vector<Step> steps = {
        crop(5, 2, {5, 6}, {{5, 1}, {6, 2}}, {{701, 3}}),
        crop(5, 2, {6, 5}, {{6, 1}}, {{701, -1}, {702, 4}}),
        crop(5, 3, {5}, {}, {}),                       // another state: a new entry; an order missing an id
        crop(9, 3, {9, 9, 10, 44}, {{9, 7}}, {{1, 1}}),  // an id named twice and one not in the map
        {Upgrade(7), {7}, {}, {}},
        crop(5, 2, {5, 6}, {{5, 1}}, {{701, 1}}),
        // One element each: folded into a held one, added after, added before, another state.
        {Crop(106, 5, 2, {{0, 2}}), {5}, {{5, 4}}, {{701, 2}}},
        {Crop(106, 8, 2, {{1, 1}}), {8}, {}, {{703, 1}}},
        {Crop(106, 3, 2, {}), {3}, {{3, 9}}, {}},
        {Crop(106, 6, 3, {{0, 1}}), {6}, {}, {}},
    };
    const struct {
        const char* name;
        std::shared_ptr<IElementOperateMerger> merger;
    } registries[] = {{"the crop merger", std::make_shared<CropUpdateMerger>()}, {"no merger", nullptr}, {"a merger that never folds", std::make_shared<Never>()}};
    for (const auto& reg : registries) {
        // Registered before the three batchers are built and left alone until the next round, so
        // all of them work under the same merger.
        ElementOperateMergerRegistry::Register(public_::ElementOperateCropUpdate, reg.merger);
        // Also with the entries resolved, where the order names each id of the map once.
        Recorder viaCompletion, viaRequest, viaEntries;
        ElementOperateBatcher a(viaCompletion.Sink()), b(viaRequest.Sink()), c(viaEntries.Sink());
        for (const auto& step : steps) {
            // The completion holds only pointers, so these vectors must stay alive until the last
            // AddCompleted of the step.
            const std::vector<std::pair<int32_t, int64_t>> outputs(step.outputs.begin(), step.outputs.end());
            const ElementOperateBatcher::CropCompletion completion{&step.after, &outputs};
            a.AddCompleted(step.req, step.order, completion);
            ElementOperateReq completed;
            // Complete writes the finished request as a plain message. Adding that through Add is
            // the yardstick for the other two ways.
            ElementOperateBatcher::Complete(step.req, completion, completed);
            b.Add(completed, step.order);
            std::vector<ElementOperateBatcher::CropEntry> entries;
            for (int32_t id : step.order) {
                auto it = step.req.operatemap().find(id);
                // Stops at the first id the map lacks. The list may then be too short, and the
                // count check below turns it down.
                if (it == step.req.operatemap().end()) break;
                auto after = std::find_if(step.after.begin(), step.after.end(), [id](const auto& e) { return e.first == id; });
                // The entry points into the step's own request. Its after state is the
                // completion's if that names the element, otherwise the request's.
                entries.push_back({id, &it->second, after != step.after.end() ? after->second : it->second.afterstate()});
            }
            std::vector<int32_t> ids = step.order;
            std::sort(ids.begin(), ids.end());
            // Resolved entries are handed over only if the order names each element once. For {9,
            // 9, 10, 44} there are 3 entries against 2 elements. Two entries that were both 9
            // would pass the count, and the search for equal neighbours catches those.
            const bool exact = entries.size() == static_cast<size_t>(step.req.operatemap_size()) &&
                               std::adjacent_find(ids.begin(), ids.end()) == ids.end();
            ElementOperateBatcher::CropCompletion resolved = completion;
            if (exact) resolved.entries = &entries;
            c.AddCompleted(step.req, step.order, resolved);
            EXPECT_EQ(ElementOperateBatcher::Encode(a.Batch()), ElementOperateBatcher::Encode(b.Batch())) << reg.name;
            EXPECT_EQ(ElementOperateBatcher::Encode(c.Batch()), ElementOperateBatcher::Encode(b.Batch())) << reg.name;
            EXPECT_EQ(a.TrackedSize(), b.TrackedSize()) << reg.name;
            EXPECT_EQ(c.TrackedSize(), b.TrackedSize()) << reg.name;
            // Batch bytes do not show the order lists, so these are compared on their own.
            EXPECT_EQ(c.Orders(), b.Orders()) << reg.name;
        }
        a.Flush();
        b.Flush();
        c.Flush();
        // Fatal, because the loop indexes all three lists by the first one's length.
        ASSERT_EQ(viaCompletion.sent.size(), viaRequest.sent.size()) << reg.name;
        ASSERT_EQ(viaEntries.sent.size(), viaRequest.sent.size()) << reg.name;
        for (size_t i = 0; i < viaCompletion.sent.size(); ++i) {
            EXPECT_EQ(ElementOperateBatcher::Encode(viaCompletion.sent[i]), ElementOperateBatcher::Encode(viaRequest.sent[i])) << reg.name;
            EXPECT_EQ(ElementOperateBatcher::Encode(viaEntries.sent[i]), ElementOperateBatcher::Encode(viaRequest.sent[i])) << reg.name;
        }
    }
    // The last round left a merger that never folds in the registry, where later tests would meet
    // it.
    ElementOperateMergerRegistry::Register(public_::ElementOperateCropUpdate, std::make_shared<CropUpdateMerger>());
}


// The batcher's own encoding of pending crop updates against folding protobuf messages with the
// crop merger and encoding them deterministically, over random runs of operations.
TEST(BatcherTest, RandomRunsEncodeAsFoldedMessagesWould) {
    // Folds exactly as CropUpdateMerger does but is not that type, so a batcher that treats the
    // crop merger specially cannot recognise it and has to fold whole messages.
    class Reference final : public IElementOperateMerger {  // the merger, seen through another type
    public:
        bool TryFold(ElementOperateReq& previous, std::vector<int32_t>& previousOrder, const ElementOperateReq& next,
                     const std::vector<int32_t>& nextOrder) override {
            return merger.TryFold(previous, previousOrder, next, nextOrder);
        }
        CropUpdateMerger merger;
    };
    const auto crop = std::make_shared<CropUpdateMerger>();
    const auto reference = std::make_shared<Reference>();
    for (uint32_t seed = 1; seed <= 150; ++seed) {
        std::mt19937 rng(seed);
        // Repeating a value in the list raises its odds: {1, 2, 2, 2} gives 2 three times out of
        // four.
        auto pick = [&](std::initializer_list<int64_t> values) { return values.begin()[rng() % values.size()]; };
        auto chance = [&](int percent) { return static_cast<int>(rng() % 100) < percent; };
        // 127 and 128 lie on either side of the step from a one-byte to a two-byte varint, and the
        // negative and extreme values reach the longer encodings.
        const std::initializer_list<int64_t> ints = {0, 0, 1, 2, 127, 128, -1, 1 << 20, INT32_MAX, INT32_MIN};
        auto fillMap = [&](auto& map, int percentMany) {
            // percentMany is the chance of 2 to 4 insertions; otherwise there is one or none. Keys
            // can repeat and then overwrite, so the map may end up smaller than n.
            const int n = chance(percentMany) ? 2 + static_cast<int>(rng() % 3) : static_cast<int>(rng() % 2);
            for (int i = 0; i < n; ++i) map[static_cast<int32_t>(pick({0, 1, 7, 300, -9}))] = static_cast<int32_t>(pick(ints));
        };
        std::vector<std::string> fast, slow;
        ElementOperateBatcher a([&](ws_proto::Req req) { fast.push_back(req.sendmsgreq().data()); });
        ElementOperateBatcher b([&](ws_proto::Req req) { slow.push_back(req.sendmsgreq().data()); });
        for (int step = 0; step < 60; ++step) {
            ElementOperateReq r;
            r.set_behavior(chance(8) ? public_::ElementOperateUpgrade : public_::ElementOperateCropUpdate);
            r.set_operatefromid(chance(85) ? 106 : 107);
            r.set_landid(static_cast<int32_t>(pick({1001, 0, -2})));
            r.set_isfill(chance(5));
            std::vector<int32_t> order;
            // Four requests in five have a single element; the rest have 0 to 3, so empty requests
            // occur as well.
            const int elements = chance(80) ? 1 : static_cast<int>(rng() % 4);
            for (int e = 0; e < elements; ++e) {
                const auto id = static_cast<int32_t>(pick({1, 2, 3, 4, 5, 6, 200, -3, 1 << 22}));
                // The same id may be drawn twice within a request. The map then keeps one element
                // while the order names it twice, as in the deliberate repeat below.
                auto& info = (*r.mutable_operatemap())[id];
                // One time in ten the eleid field is drawn separately, so it may differ from the
                // map key and cannot be taken from it.
                info.set_eleid(chance(90) ? id : static_cast<int32_t>(pick(ints)));
                info.set_state(static_cast<int32_t>(pick({1, 2, 2, 2})));
                info.set_afterstate(static_cast<int32_t>(pick({0, 1, 2, 3})));
                if (chance(10)) info.set_groupid(static_cast<int32_t>(pick(ints)));
                if (chance(10)) info.set_skinid(static_cast<int32_t>(pick(ints)));
                if (chance(10)) info.set_slotindex(static_cast<int32_t>(pick(ints)));
                if (chance(10)) info.set_recipeid(static_cast<int32_t>(pick(ints)));
                if (chance(10)) info.set_recipecnt(pick({1, -1, int64_t{1} << 40}));
                if (chance(10)) info.add_occupant(static_cast<int32_t>(pick(ints)));
                if (chance(80)) fillMap(*info.mutable_influencemap(), 15);
                if (chance(15)) fillMap(*info.mutable_investmap(), 30);
                if (chance(15)) fillMap(*info.mutable_outputmap(), 30);
                order.push_back(id);
            }
            if (chance(10) && !order.empty()) order.push_back(order.front());  // an id named twice
            if (chance(5)) order.push_back(99);                                 // one not in the map
            fillMap(*r.mutable_outputmap(), 20);
            std::vector<std::pair<int32_t, int32_t>> after;
            if (chance(50))
                for (const auto& [id, info] : r.operatemap()) after.emplace_back(id, static_cast<int32_t>(pick({0, 1, 2})));
            // Map iteration gives the pairs in no fixed order, and the lower_bound search further
            // down needs them sorted by id.
            std::sort(after.begin(), after.end());
            std::map<int32_t, int64_t> outputMap;
            for (const auto& [k, v] : r.outputmap()) outputMap[k] = v + pick({0, 1, 5});
            const std::vector<std::pair<int32_t, int64_t>> outputs(outputMap.begin(), outputMap.end());
            ElementOperateBatcher::CropCompletion completion{&after, &outputs};
            std::vector<ElementOperateBatcher::CropEntry> entries;
            std::vector<int32_t> ids = order;
            std::sort(ids.begin(), ids.end());
            // True only if the order is a rearrangement of the map's keys: same count, no id twice
            // and no unknown id.
            const bool exact = ids.size() == static_cast<size_t>(r.operatemap_size()) &&
                               std::adjacent_find(ids.begin(), ids.end()) == ids.end() &&
                               std::all_of(order.begin(), order.end(), [&](int32_t id) { return r.operatemap().count(id) > 0; });
            // Some exact requests still go without entries, so both forms of completion are met in
            // one run.
            if (exact && chance(70)) {
                for (int32_t id : order) {
                    // INT32_MIN is the smallest second value, so the search lands on the pair for
                    // this id if there is one, whatever its state.
                    auto found = std::lower_bound(after.begin(), after.end(), std::make_pair(id, INT32_MIN));
                    const auto& info = r.operatemap().at(id);
                    entries.push_back({id, &info, found != after.end() && found->first == id ? found->second : info.afterstate()});
                }
                completion.entries = &entries;
            }
            ElementOperateReq completed;
            ElementOperateBatcher::Complete(r, completion, completed);
            // The merger is switched before each batcher's turn, because both read the one
            // registry. Batcher a runs with the real crop merger and b with the reference.
            ElementOperateMergerRegistry::Register(public_::ElementOperateCropUpdate, crop);
            // Both ways into a must have the same effect, so they are mixed at random while b
            // always gets the completed message.
            if (chance(70))
                a.AddCompleted(r, order, completion);
            else
                a.Add(completed, order);
            ElementOperateMergerRegistry::Register(public_::ElementOperateCropUpdate, reference);
            b.Add(completed, order);
            // Both are flushed at the same step, otherwise their pending batches would differ from
            // then on.
            if (chance(5)) a.Flush(), b.Flush();
            ASSERT_EQ(a.TrackedSize(), b.TrackedSize()) << "seed " << seed << " step " << step;
            ASSERT_EQ(ElementOperateBatcher::Encode(a.Batch()), ElementOperateBatcher::Encode(b.Batch())) << "seed " << seed << " step " << step;
            ASSERT_EQ(a.Orders(), b.Orders()) << "seed " << seed << " step " << step;
            // Comparing the sent lists each step also catches a batch that leaves one request too
            // early or too late.
            ASSERT_EQ(fast, slow) << "seed " << seed << " step " << step;
        }
        a.Flush();
        b.Flush();
        ASSERT_EQ(fast, slow) << "seed " << seed;
    }
    ElementOperateMergerRegistry::Register(public_::ElementOperateCropUpdate, crop);
}

// Passes of one-element harvests through the resolved-entries path and the harvest path, in the
// id orders a player's walk gives, against folding the completed protobuf messages with the crop
// merger.
TEST(BatcherTest, HarvestPassesInAnyIdOrderSendWhatFoldedMessagesWould) {
    class Reference final : public IElementOperateMerger {  // the merger, seen through another type
    public:
        bool TryFold(ElementOperateReq& previous, std::vector<int32_t>& previousOrder, const ElementOperateReq& next,
                     const std::vector<int32_t>& nextOrder) override {
            return merger.TryFold(previous, previousOrder, next, nextOrder);
        }
        CropUpdateMerger merger;
    };
    // 80 elements from 1000 to 1079, enough to pass the size limit once.
    std::vector<int32_t> longPass;  // crosses 1023 bytes part way
    for (int32_t id = 1000; id < 1080; ++id) longPass.push_back(id);
    std::vector<int32_t> longWrap;  // starts half way, crosses 1023 bytes after the wrap
    // Runs from 1040 to 1079 and then wraps: 1080 becomes 1000 and 1119 becomes 1039.
    for (int32_t id = 1040; id < 1120; ++id) longWrap.push_back(id < 1080 ? id : id - 80);
    const struct {
        const char* name;
        std::vector<int32_t> ids;
        int32_t twoKeys = 0;  // this element also takes slot 1: not written as raw bytes
    } cases[] = {
        {"rising", {1, 2, 3, 4}},
        {"falling", {4, 3, 2, 1}},
        {"a pass that wraps", {3, 4, 1, 2}},
        {"a wrapped pass reaching an element of the first", {5, 6, 7, 1, 2, 6, 3, 8}},
        {"a wrapped pass going back below its own", {5, 6, 1, 2, 0, 3, 7}},
        {"a pass that wraps twice", {5, 6, 3, 4, 1, 2}},
        {"a wrapped pass harvesting its own element again", {5, 6, 1, 2, 2, 3}},
        {"a wrapped pass running past the first", {5, 6, 1, 2, 7, 8}},
        {"a wrapped pass between the first's elements", {3, 5, 1, 4, 6, 5}},
        {"a wrap onto an element with two slots", {3, 4, 1, 2}, 1},
        {"a wrapped pass's second element with two slots", {3, 4, 1, 2}, 2},
        {"a pass that wraps onto its first element", {3, 4, 3, 5}},
        {"a long pass that wraps", longWrap},
        {"an element harvested again", {1, 2, 3, 2, 4}},
        {"an element with two slots between", {1, 2, 3}, 2},
        {"ids of every varint size", {-3, 5, 200, 1 << 22}},
        {"a pass longer than a batch", longPass},
    };
    const auto crop = std::make_shared<CropUpdateMerger>();
    const auto reference = std::make_shared<Reference>();
    for (const auto& c : cases) {
        // Reading the batch and sending it unread may take different paths to the bytes, so each
        // case runs once with the read and once without.
        for (const bool viewed : {false, true}) {  // the pending batch read back before it leaves, or not
            std::vector<std::string> fast, slow, harvested;
            ElementOperateBatcher a([&](ws_proto::Req req) { fast.push_back(req.sendmsgreq().data()); });
            ElementOperateBatcher b([&](ws_proto::Req req) { slow.push_back(req.sendmsgreq().data()); });
            ElementOperateBatcher h([&](ws_proto::Req req) { harvested.push_back(req.sendmsgreq().data()); });
            for (int32_t id : c.ids) {
                ElementOperateReq r = Crop(106, id, 2, {{0, 1}});
                if (id == c.twoKeys) (*(*r.mutable_operatemap())[id].mutable_influencemap())[1] = 1;
                const std::vector<int32_t> order{id};
                // The completed total for item 701. It has to equal the sum of the two single
                // drops given to AddHarvest below.
                const std::vector<std::pair<int32_t, int64_t>> outputs{{701, 2}};
                // Points into r, so it is good only within this round. The 1 is the element's
                // after state, unlike the 3 that Crop wrote into the request.
                const std::vector<ElementOperateBatcher::CropEntry> entries{{id, &r.operatemap().at(id), 1}};
                // No list of after states is set here; they come from the entries alone.
                ElementOperateBatcher::CropCompletion completion;
                completion.outputs = &outputs;
                completion.entries = &entries;
                ElementOperateReq completed;
                ElementOperateBatcher::Complete(r, completion, completed);
                ElementOperateMergerRegistry::Register(public_::ElementOperateCropUpdate, crop);
                a.AddCompleted(r, order, completion);
                h.AddHarvest(r, order, entries[0], {{701, 1}, {701, 1}});  // one key twice: summed
                ElementOperateMergerRegistry::Register(public_::ElementOperateCropUpdate, reference);
                b.Add(completed, order);
                // Sizes are compared after each element, so a failure names the id at which the
                // paths part.
                ASSERT_EQ(a.TrackedSize(), b.TrackedSize()) << c.name << ", element " << id;
                ASSERT_EQ(h.TrackedSize(), b.TrackedSize()) << c.name << ", element " << id;
            }
            EXPECT_EQ(a.Orders(), b.Orders()) << c.name;
            EXPECT_EQ(h.Orders(), b.Orders()) << c.name;
            if (viewed) {
                EXPECT_EQ(ElementOperateBatcher::Encode(a.Batch()), ElementOperateBatcher::Encode(b.Batch())) << c.name;
                EXPECT_EQ(ElementOperateBatcher::Encode(h.Batch()), ElementOperateBatcher::Encode(b.Batch())) << c.name;
            }
            a.Flush();
            b.Flush();
            h.Flush();
            EXPECT_EQ(fast, slow) << c.name;
            EXPECT_EQ(harvested, slow) << c.name;
            // The two passes of 80 ids send one batch on crossing the limit and the rest on Flush.
            // The others have at most 8 ids and send only on Flush.
            EXPECT_EQ(fast.size(), c.ids.size() > 40 ? 2u : 1u) << c.name;
        }
    }
    ElementOperateMergerRegistry::Register(public_::ElementOperateCropUpdate, crop);
}

}  // namespace
}  // namespace homeland_test
