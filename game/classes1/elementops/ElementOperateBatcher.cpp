/*
 * Packs element operations into batches, folding a request into the batch's last entry when the
 * merger for its behaviour agrees. Add looks up the merger, tries the fold, appends the request if
 * that fails, and keeps a running count of the encoded size. Flush encodes the batch, starts a new
 * one and hands the request on. The sizes and the id orders mirror the batch, so they must change
 * together with it. The merger table is shared by all batchers.
 */
#include "game/classes1/elementops/ElementOperateBatcher.h"

#include <algorithm>
#include <unordered_set>

#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>

#include "game/classes3/services/EventRequestFactory.h"
#include "game/classes3/services/RequestSender.h"

// --- merger registry ----------------------------------------------------------------------------

std::map<public_::ElementOperate, std::shared_ptr<IElementOperateMerger>>& ElementOperateMergerRegistry::Table() {
    // Built at the first call, so the crop update merger is present before anything is registered.
    static std::map<public_::ElementOperate, std::shared_ptr<IElementOperateMerger>> table{
        {public_::ElementOperateCropUpdate, std::make_shared<CropUpdateMerger>()}};
    return table;
}

void ElementOperateMergerRegistry::Register(public_::ElementOperate behaviour, std::shared_ptr<IElementOperateMerger> merger) {
    if (merger)
        Table()[behaviour] = std::move(merger);
    else
        Table().erase(behaviour);
}

void ElementOperateMergerRegistry::Unregister(public_::ElementOperate behaviour) { Table().erase(behaviour); }

// The merger handed out is borrowed from the table; replacing or erasing its entry can destroy it.
bool ElementOperateMergerRegistry::TryGetMerger(public_::ElementOperate behaviour, IElementOperateMerger*& merger) {
    auto& table = Table();
    auto it = table.find(behaviour);
    merger = it == table.end() ? nullptr : it->second.get();
    return merger != nullptr;
}

// --- crop update merger -------------------------------------------------------------------------

void CropUpdateMerger::SumInto(google::protobuf::Map<int32_t, int64_t>& target,
                               const google::protobuf::Map<int32_t, int64_t>& source) {
    // A missing key starts at 0: {1: 5} with {1: 2, 3: 4} folded in becomes {1: 7, 3: 4}.
    for (const auto& [k, v] : source) target[k] += v;
}

void CropUpdateMerger::SumInto(google::protobuf::Map<int32_t, int32_t>& target,
                               const google::protobuf::Map<int32_t, int32_t>& source) {
    for (const auto& [k, v] : source) target[k] += v;
}

namespace {
using google::protobuf::internal::WireFormatLite;
// Tag, length and body: a body of 200 bytes takes 1 + 2 + 200 = 203. The single tag byte holds for
// field numbers up to 15.
size_t Framed(size_t body) { return 1 + google::protobuf::io::CodedOutputStream::VarintSize64(body) + body; }
// One encoded entry of a map field (tag, length, key field, value field); map entries always
// carry both fields.
size_t InfoEntrySize(int32_t id, const request::OperateElementInfo& info) {
    return Framed(1 + WireFormatLite::Int32Size(id) + Framed(info.ByteSizeLong()));
}
// Key 3 with value 300 has a body of 1 + 1 + 1 + 2 = 5 bytes and takes 7 framed.
size_t CountEntrySize(int32_t key, int64_t value) {
    return Framed(1 + WireFormatLite::Int32Size(key) + 1 + WireFormatLite::Int64Size(value));
}
}  // namespace

bool CropUpdateMerger::TryFold(request::ElementOperateReq& previous, std::vector<int32_t>& previousOrder,
                               const request::ElementOperateReq& next, const std::vector<int32_t>& nextOrder) {
    return TryFold(previous, previousOrder, next, nextOrder, nullptr);
}

bool CropUpdateMerger::TryFold(request::ElementOperateReq& previous, std::vector<int32_t>& previousOrder,
                               const request::ElementOperateReq& next, const std::vector<int32_t>& nextOrder,
                               int64_t* sizeDelta) {
    if (previous.behavior() != next.behavior() || previous.operatefromid() != next.operatefromid() || next.isfill())
        return false;
    const auto& prevMap = previous.operatemap();
    // All states are compared before anything is changed, so a refused fold leaves the previous
    // request and its order as they were. An id the previous request lacks does not prevent the
    // fold.
    for (const auto& [id, info] : next.operatemap()) {
        auto found = prevMap.find(id);
        if (found != prevMap.end() && found->second.state() != info.state()) return false;
    }
    int64_t delta = 0;
    auto& target = *previous.mutable_operatemap();
    auto fold = [&](int32_t id, const request::OperateElementInfo& info) {
        auto found = target.find(id);
        if (found == target.end()) {
            target[id] = info;
            // The order grows with the map, so it keeps naming the ids that folds bring in.
            previousOrder.push_back(id);
            if (sizeDelta) delta += static_cast<int64_t>(InfoEntrySize(id, info));
            return;
        }
        auto& prev = found->second;
        // The old size comes off before the sums and the new one goes on after them, because a sum
        // can need a longer varint: 100 + 100 = 200 takes two bytes instead of one.
        if (sizeDelta) delta -= static_cast<int64_t>(InfoEntrySize(id, prev));
        SumInto(*prev.mutable_investmap(), info.investmap());
        SumInto(*prev.mutable_influencemap(), info.influencemap());
        SumInto(*prev.mutable_outputmap(), info.outputmap());
        // Amounts add up, but the after state is simply replaced by the later one.
        prev.set_afterstate(info.afterstate());
        if (sizeDelta) delta += static_cast<int64_t>(InfoEntrySize(id, prev));
    };
    // The next request's own order first, then any id its order missed (key order).
    std::unordered_set<int32_t> done;  // an order may name an id twice: it is folded once
    for (int32_t id : nextOrder) {
        auto it = next.operatemap().find(id);
        if (it == next.operatemap().end()) continue;
        // A single id cannot repeat, so the set is left unused in that case.
        if (nextOrder.size() > 1 && !done.insert(id).second) continue;
        fold(id, it->second);
    }
    if (nextOrder.size() != static_cast<size_t>(next.operatemap_size())) {
        std::vector<int32_t> given = nextOrder, rest;
        std::sort(given.begin(), given.end());
        for (const auto& [id, info] : next.operatemap())
            if (!std::binary_search(given.begin(), given.end(), id)) rest.push_back(id);
        // A protobuf map has no fixed iteration order; sorting makes the resulting order
        // repeatable.
        std::sort(rest.begin(), rest.end());
        for (int32_t id : rest) fold(id, next.operatemap().at(id));
    }
    auto& outputs = *previous.mutable_outputmap();
    for (const auto& [key, value] : next.outputmap()) {
        auto found = outputs.find(key);
        if (found == outputs.end()) {
            outputs[key] = value;
            if (sizeDelta) delta += static_cast<int64_t>(CountEntrySize(key, value));
            continue;
        }
        if (sizeDelta) delta -= static_cast<int64_t>(CountEntrySize(key, found->second));
        found->second += value;
        if (sizeDelta) delta += static_cast<int64_t>(CountEntrySize(key, found->second));
    }
    // Written only on success. It covers the operate map and the output map, the two fields a fold
    // changes.
    if (sizeDelta) *sizeDelta = delta;
    return true;
}

// --- batcher ------------------------------------------------------------------------------------

namespace {
// Size of the arena's first block, which is allocated once and used again after each reset.
constexpr size_t kArenaBlock = 64 * 1024;
}

// The arena works inside block_ and the batch lives in the arena, so block_ must outlive the arena
// and the arena the batch.
ElementOperateBatcher::ElementOperateBatcher(Sink sink)
    : sink_(std::move(sink)),
      block_(std::make_unique<char[]>(kArenaBlock)),
      arena_(std::make_unique<google::protobuf::Arena>(block_.get(), kArenaBlock)),
      batch_(google::protobuf::Arena::CreateMessage<request::ElementOperateBatchReq>(arena_.get())) {}

void ElementOperateBatcher::ResetBatch() {
    batch_ = nullptr;
    // This destroys the batch message, so every pointer or reference into it ends here and a new
    // batch is created at once.
    arena_->Reset();
    batch_ = google::protobuf::Arena::CreateMessage<request::ElementOperateBatchReq>(arena_.get());
    for (auto& order : orders_) {
        order.clear();
        // Emptied order lists keep their capacity here, and Add takes them back instead of
        // allocating.
        spareOrders_.push_back(std::move(order));
    }
    orders_.clear();
    size_ = 0;
    lastBody_ = 0;
    lastFramed_ = 0;
}

std::string ElementOperateBatcher::Encode(const google::protobuf::MessageLite& message) {
    std::string bytes;
    message.ByteSizeLong();  // caches the sizes the encoder reads
    {
        // The coded stream gives back its unused buffer space when destroyed, so this scope must
        // end before the bytes are returned.
        google::protobuf::io::StringOutputStream stream(&bytes);
        google::protobuf::io::CodedOutputStream out(&stream);
        // Writes map entries in key order, so equal batches encode alike whatever their maps'
        // iteration order.
        out.SetSerializationDeterministic(true);
        message.SerializeWithCachedSizes(&out);
    }
    return bytes;
}

void ElementOperateBatcher::Add(const request::ElementOperateReq& request, const std::vector<int32_t>& order) {
    IElementOperateMerger* merger = nullptr;
    const bool mergeable = ElementOperateMergerRegistry::TryGetMerger(request.behavior(), merger);
    bool folded = false;
    // Only the last entry is tried, which keeps the requests in sequence: in A, B, A the second A
    // is never folded into the first across B.
    if (mergeable && batch_->batchlist_size() > 0) {
        auto& last = *batch_->mutable_batchlist(batch_->batchlist_size() - 1);
        if (auto* crop = dynamic_cast<CropUpdateMerger*>(merger)) {
            // The entry's new size from what the fold changed, not a recount of the entry.
            int64_t delta = 0;
            folded = crop->TryFold(last, orders_.back(), request, order, &delta);
            if (folded) {
                // The change is signed because a sum can also shrink an entry: 200 plus -100 is
                // 100, one varint byte fewer.
                lastBody_ = static_cast<size_t>(static_cast<int64_t>(lastBody_) + delta);
                size_ -= lastFramed_;
                // The frame is worked out again because the length prefix can grow too: a body
                // going from 120 to 130 bytes goes from 122 to 133 framed.
                lastFramed_ = Framed(lastBody_);
                size_ += lastFramed_;
            }
        } else {
            folded = merger->TryFold(last, orders_.back(), request, order);
            if (folded) {
                size_ -= lastFramed_;
                // Other mergers do not report what they changed, so the whole entry is measured
                // again.
                lastBody_ = last.ByteSizeLong();
                lastFramed_ = Framed(lastBody_);
                size_ += lastFramed_;
            }
        }
    }
    if (!folded) {
        *batch_->add_batchlist() = request;
        std::vector<int32_t> kept;
        if (!spareOrders_.empty()) {
            kept = std::move(spareOrders_.back());
            spareOrders_.pop_back();
        }
        kept.assign(order.begin(), order.end());
        orders_.push_back(std::move(kept));
        lastBody_ = request.ByteSizeLong();
        lastFramed_ = Framed(lastBody_);
        size_ += lastFramed_;
    }
    // The check follows the add, so a batch may pass MaxBatchBytes by what its last request added.
    // A behaviour without a merger is sent at once, behind everything queued before it.
    if (size_ > MaxBatchBytes || !mergeable) Flush();
}

void ElementOperateBatcher::Flush() {
    if (batch_->batchlist_size() == 0) return;
    if (onFlush) onFlush(*batch_);
    ws_proto::Req req = EventRequestFactory::CreateFromBytes("element.operate.batch.v2", Encode(*batch_));
    // The batch is encoded before the reset destroys it, and reset before the request is handed
    // over, so a sink that calls Add already works on the new batch.
    ResetBatch();
    if (sink_)
        sink_(std::move(req));
    else
        RequestSender::Instance().Enqueue(std::move(req));
}
